#pragma once
// The byte-image preset file (.qzds: the live image), the all-presets file (.qzda:
// the 20 stored group images, the live image and the delay table) and the mode file
// (.trvb: one listening position and its six delays). Each file starts with its magic
// in the archive's short string form: a length byte 0x10, then the 16 characters.
//
// The Serialize routines work in the direction of their archive. Loading checks the
// magic, the exact size and (mode file) the position before it takes a byte, so a
// refused file changes nothing. The model is not touched: the document loads the
// model from the live image after a successful load, and stores the model into the
// live image before it stores a preset or all-presets file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileStatus.h"
#include "model/DeviceImage.h"
#include "platform/ByteArchive.h"

inline constexpr std::string_view g_strMagicPreset = "qzds-PNQZ-AV1.00";
inline constexpr std::string_view g_strMagicAllPresets = "qzdA-PNQZ-AV1.00";
inline constexpr std::string_view g_strMagicModeFile = "qzdc-PNQZ-AV1.00";

inline constexpr int kMagicFieldSize = 17; // length byte and 16 characters
inline constexpr int kPresetFileSize = kMagicFieldSize + kImageSize;                           // 2201
inline constexpr int kAllPresetsFileSize = kMagicFieldSize + (kGroupCount + 1) * kImageSize + kDelayFieldSize; // 45931
inline constexpr int kModeRowSize = 2 * kOutputChannels;
inline constexpr int kModeFileSize = kMagicFieldSize + 1 + kModeRowSize;                        // 30

// Archive routines of the document.
FileStatus SerializePreset(CByteArchive& ar);
FileStatus SerializeAllPresets(CByteArchive& ar);
FileStatus SerializeModeFile(CByteArchive& ar);

// Whole-file forms for the file commands: read the file (refusing one larger than
// kMaxPresetFileSize before reading) and load it, or store and save it safely.
FileStatus LoadPresetFile(const std::string& path);
FileStatus LoadAllPresetsFile(const std::string& path);
FileStatus LoadModeFile(const std::string& path);
FileStatus SavePresetFile(const std::string& path);
FileStatus SaveAllPresetsFile(const std::string& path);
FileStatus SaveModeFile(const std::string& path);

// The file-layer reading of a file into memory, shared with the exchange file.
FileStatus ReadPresetFileBytes(const std::string& path, std::vector<uint8_t>& out);
FileStatus WritePresetFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
