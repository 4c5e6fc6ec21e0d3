#pragma once
// Whole-file reading with a size cap, and saving that never destroys the old file:
// the new contents go to a temporary file in the same folder, are flushed to the
// disk, and the temporary file is then renamed over the old one. A failure at any
// step leaves the old file as it was and removes the temporary file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class SafeFileError {
    None,
    CannotOpen,    // the file does not exist or may not be opened
    CannotRead,    // reading failed, or the path is not a regular file
    TooLarge,      // larger than the cap; nothing was read
    CannotCreate,  // the temporary file could not be created
    CannotWrite,   // writing or flushing the temporary file failed
    CannotReplace, // the temporary file could not be renamed over the target
};

// Reads the whole file at `path` into `out`, refusing it before reading when it is
// larger than `maxSize` bytes. `out` is changed only on success.
SafeFileError ReadWholeFile(const std::string& path, std::size_t maxSize, std::vector<uint8_t>& out);

// Replaces (or creates) the file at `path` with `size` bytes. An existing file keeps
// its permissions; a new one gets the usual permissions under the process's umask.
// A symbolic link stays a link: its target is replaced, beside the target.
SafeFileError WriteFileSafely(const std::string& path, const void* data, std::size_t size);
inline SafeFileError WriteFileSafely(const std::string& path, const std::vector<uint8_t>& data)
{
    return WriteFileSafely(path, data.data(), data.size());
}
