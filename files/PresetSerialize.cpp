/*
 * Turns the device tables into the three byte-image file formats and back. One routine per format
 * serves both directions and asks the archive which way to go; the load and save wrappers pass
 * that routine to a shared helper that does the disk work. Both image formats load through a
 * CPresetImages copy, while the mode file goes through local variables straight into the delay
 * table. Fields have no tags, so the store and load branches of a routine must keep the same order
 * and sizes.
 */
#include "files/PresetSerialize.h"

#include <cstring>
#include <memory>
#include <vector>

#include "files/PresetImages.h"
#include "model/DeviceImage.h"
#include "platform/SafeFile.h"

namespace {

// The music input block's switch byte is set in every image just before a store.
void StoreImage(CByteArchive& ar, uint8_t* image)
{
    // The byte is set in the caller's array, so saving also changes the live or stored image in
    // memory, not just the file.
    image[kOffMusicSwitch] = 1;
    ar.Write(image, kImageSize);
}

// Reads the magic and checks that exactly `payload` bytes follow it. Nothing is taken.
FileStatus CheckHead(CByteArchive& ar, std::string_view magic, std::size_t payload)
{
    std::string read;
    if (!ar.ReadString(read))
        return FileStatus::WrongSize;
    if (read != magic)
        return FileStatus::WrongMagic;
    // Reading the string has consumed the magic, so only the payload is left: a 2201-byte preset
    // file must have 2184 bytes here, and one byte more or less is refused.
    if (ar.Remaining() != payload)
        return FileStatus::WrongSize;
    return FileStatus::Ok;
}

FileStatus LoadFile(const std::string& path, FileStatus (*serialize)(CByteArchive&))
{
    std::vector<uint8_t> bytes;
    const FileStatus read = ReadPresetFileBytes(path, bytes);
    if (read != FileStatus::Ok)
        return read;
    // An archive built from bytes loads; the one built empty in SaveFile stores.
    CByteArchive ar(std::move(bytes));
    return serialize(ar);
}

FileStatus SaveFile(const std::string& path, FileStatus (*serialize)(CByteArchive&))
{
    CByteArchive ar;
    const FileStatus stored = serialize(ar);
    // Leaving here keeps a refused store, such as a mode file with a bad position, from touching
    // the file on disk.
    if (stored != FileStatus::Ok)
        return stored;
    return WritePresetFileBytes(path, ar.Bytes());
}

} // namespace

FileStatus SerializePreset(CByteArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(std::string(g_strMagicPreset));
        StoreImage(ar, g_DeviceImage);
        return FileStatus::Ok;
    }
    const FileStatus head = CheckHead(ar, g_strMagicPreset, kImageSize);
    if (head != FileStatus::Ok)
        return head;
    auto stage = std::make_unique<CPresetImages>();
    // Commit writes back all four tables, but this file holds only the live image. Without the
    // capture the groups, system area and delay table would be overwritten with the zeros of the
    // new object.
    stage->Capture();
    ar.Read(stage->live, kImageSize);
    stage->Commit();
    return FileStatus::Ok;
}

FileStatus SerializeAllPresets(CByteArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(std::string(g_strMagicAllPresets));
        for (auto& image : g_GroupImages)
            StoreImage(ar, image);
        StoreImage(ar, g_DeviceImage);
        ar.Write(g_DelayField, kDelayFieldSize);
        return FileStatus::Ok;
    }
    // 45931 less 17 leaves 45914 bytes: 21 images of 2184 and the 50-byte delay table.
    const FileStatus head = CheckHead(ar, g_strMagicAllPresets, kAllPresetsFileSize - kMagicFieldSize);
    if (head != FileStatus::Ok)
        return head;
    auto stage = std::make_unique<CPresetImages>();
    stage->Capture();
    for (auto& image : stage->groups)
        ar.Read(image, kImageSize);
    ar.Read(stage->live, kImageSize);
    ar.Read(stage->delay, kDelayFieldSize);
    stage->Commit();
    return FileStatus::Ok;
}

FileStatus SerializeModeFile(CByteArchive& ar)
{
    if (ar.IsStoring()) {
        const uint8_t position = g_DelayField[kDelayCurrentPosition];
        // The position selects the row to store, so it is checked before it is used as an index.
        if (position > kMaxListeningPosition)
            return FileStatus::BadPosition;
        ar.WriteString(std::string(g_strMagicModeFile));
        ar.WriteByte(position);
        ar.Write(g_DelayField + DelayOffset(position, 0), kModeRowSize);
        return FileStatus::Ok;
    }
    const FileStatus head = CheckHead(ar, g_strMagicModeFile, kModeFileSize - kMagicFieldSize);
    if (head != FileStatus::Ok)
        return head;
    uint8_t position = 0;
    uint8_t row[kModeRowSize];
    ar.ReadByte(position);
    ar.Read(row, kModeRowSize);
    // Position and row are still in locals here, so a refusal leaves the delay table as it was.
    if (position > kMaxListeningPosition)
        return FileStatus::BadPosition;
    // The file's position goes to the last-loaded byte; the command makes it current.
    g_DelayField[kDelayLoadedPosition] = position;
    std::memcpy(g_DelayField + DelayOffset(position, 0), row, kModeRowSize);
    // This limits the current position already in memory; the one from the file has passed its own
    // check above.
    LimitListeningPosition(g_DelayField);
    return FileStatus::Ok;
}

FileStatus LoadPresetFile(const std::string& path) { return LoadFile(path, SerializePreset); }
FileStatus LoadAllPresetsFile(const std::string& path) { return LoadFile(path, SerializeAllPresets); }
FileStatus LoadModeFile(const std::string& path) { return LoadFile(path, SerializeModeFile); }
FileStatus SavePresetFile(const std::string& path) { return SaveFile(path, SerializePreset); }
FileStatus SaveAllPresetsFile(const std::string& path) { return SaveFile(path, SerializeAllPresets); }
FileStatus SaveModeFile(const std::string& path) { return SaveFile(path, SerializeModeFile); }

FileStatus ReadPresetFileBytes(const std::string& path, std::vector<uint8_t>& out)
{
    switch (ReadWholeFile(path, kMaxPresetFileSize, out)) {
    case SafeFileError::None: return FileStatus::Ok;
    case SafeFileError::CannotOpen: return FileStatus::CannotOpen;
    case SafeFileError::TooLarge: return FileStatus::TooLarge;
    default: return FileStatus::CannotRead;
    }
}

FileStatus WritePresetFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return WriteFileSafely(path, bytes) == SafeFileError::None ? FileStatus::Ok : FileStatus::CannotWrite;
}
