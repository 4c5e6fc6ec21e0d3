#pragma once
// The result of reading or writing a preset or mode file. The file commands turn a
// failure into their own message; the kinds tell a test or a caller why.

#include <cstddef>

enum class FileStatus {
    Ok,
    CannotOpen,    // the file does not exist or may not be opened
    CannotRead,    // reading failed
    TooLarge,      // larger than any file of the format; refused before reading
    CannotWrite,   // the file could not be created, written or put in place
    WrongMagic,    // a byte-image or mode file of another format
    WrongSize,     // shorter or longer than the layout of its format
    BadPosition,   // a mode file names no listening position
    NotJson,       // the text does not parse
    MissingItem,   // a key or entry that the format needs is missing
    WrongType,     // a value is not of the kind that the format needs
    WrongIdentity, // the client brand or the machine type is not ours
    WrongKind,     // a complete file offered as a single one, or the reverse
};

// The largest file that any reader takes; a complete exchange file is about 200 KB.
inline constexpr std::size_t kMaxPresetFileSize = 4 * 1024 * 1024;

// A short English name of the status, for test output and diagnostics.
const char* FileStatusName(FileStatus status);
