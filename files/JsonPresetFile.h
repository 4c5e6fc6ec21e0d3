#pragma once
// The JSON exchange file (.lumx): a single preset (the live image's music input block
// and six output blocks, the system bytes and the delay table) or a complete set (the
// same plus the music and output blocks of the 20 stored groups), with the company,
// client and data-info metadata. The text is cJSON's formatted print, scrambled by a
// position-dependent XOR over blocks of kJsonScrambleBlockLength bytes.
//
// Reading checks the whole file (identity, kind, every key and type) before it takes
// anything, and takes it into a working copy that is committed in one step: a refused
// file changes neither the metadata nor any image, the system area or the delay table.
// Neither direction touches the model: the caller stores the model into the live
// image before a single write and reloads the model after a read.
//
// "cur_password_data" carries system-area bytes 0..7 that the device reads back at
// every connection; they are written and read like the other arrays and never shown.
//
// Metadata texts are bytes in the program's code page (GBK for the Chinese texts);
// they go into and come out of the JSON strings unchanged.

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "files/FileStatus.h"

struct cJSON;
struct CPresetImages;

// One constant for writing and reading.
inline constexpr int kJsonScrambleBlockLength = 1024;

inline constexpr int kCompanyFieldCount = 9;
inline constexpr int kDataInfoFieldCount = 19;
inline constexpr int kJsonZeroArrayLength = 16;
inline constexpr int kJsonSystemArrayLength = 8;
inline constexpr int kJsonDataEntries = 21; // current settings and groups 1..20

// Indices of the company and client blocks, in key order.
enum CompanyField {
    kCompanyBrand,
    kCompanyBriefingEn,
    kCompanyBriefingZh,
    kCompanyContacts,
    kCompanyName,
    kCompanyQq,
    kCompanyTel,
    kCompanyWeb,
    kCompanyWeixin,
};
extern const char* const g_CompanyKeys[kCompanyFieldCount];

using CCompanyBlock = std::array<std::string, kCompanyFieldCount>;

struct CDataInfo {
    std::string androidVersion;
    std::string carBrand;
    std::string carType;
    std::string effBriefing;
    int encryptionBool = 0; // type of the value read: 0 false, 1 true
    int encryptionByte = 0;
    std::string groupName;
    int groupNum = 0;
    int headData = 0;
    std::string iosVersion;
    std::string jsonVersion;
    std::string machineType;
    std::string mcuVersion;
    std::string pcVersion;
    std::string uploadTime;
    std::string userInfo;
    std::string userMailbox;
    std::string userName;
    std::string userTel;

    bool operator==(const CDataInfo&) const = default;
};

// Everything a file carries besides the images: replaced as a whole by an accepted file.
struct CJsonMetadata {
    CCompanyBlock company;
    CCompanyBlock client;
    CDataInfo info;
    std::string fileKind;

    bool operator==(const CJsonMetadata&) const = default;
};

inline constexpr const char* kJsonKindSingle = "single";
inline constexpr const char* kJsonKindComplete = "complete";

class CJsonPresetFile {
public:
    using Clock = std::tm (*)();

    CJsonPresetFile();

    // Whole files. A write replaces the file safely; the old one stays on failure.
    FileStatus WriteSingle(const std::string& path);
    FileStatus WriteComplete(const std::string& path);
    FileStatus ReadSingle(const std::string& path);
    FileStatus ReadComplete(const std::string& path);

    // The file bytes without a file: print, scramble / unscramble, parse and take.
    std::vector<uint8_t> MakeSingle();
    std::vector<uint8_t> MakeComplete();
    FileStatus TakeSingle(const uint8_t* data, std::size_t size);
    FileStatus TakeComplete(const uint8_t* data, std::size_t size);

    // Trees; the caller frees them with cJSON_Delete. Each sets the upload time.
    cJSON* BuildSingle();
    cJSON* BuildComplete();

    // Scrambles and unscrambles (the XOR is its own inverse).
    static void Scramble(uint8_t* data, std::size_t size, int blockLength = kJsonScrambleBlockLength);

    const CJsonMetadata& Metadata() const { return m_meta; }
    CJsonMetadata& Metadata() { return m_meta; }
    const std::string& FileKind() const { return m_meta.fileKind; }
    // The metadata of a new record.
    static CJsonMetadata DefaultMetadata();

    // The local time for the upload time; tests give a fixed one.
    void SetClock(Clock clock);

private:
    cJSON* BuildCurrentEntry();
    cJSON* BuildGroupEntry(int group);
    void AddMetadata(cJSON* root);
    void StampUploadTime();

    // Each checks the whole tree, then takes it into a working copy and commits it.
    FileStatus ParseSingle(const cJSON* root);
    FileStatus ParseComplete(const cJSON* root);
    // Take an entry that has been checked.
    static void ParseCurrentEntry(const cJSON* entry, CPresetImages& stage);
    static void ParseGroupEntry(const cJSON* entry, int group, CPresetImages& stage);
    FileStatus Take(const uint8_t* data, std::size_t size, bool complete);

    CJsonMetadata m_meta;
    int m_nScrambleBlockLength;
    std::array<int, kJsonZeroArrayLength> m_EffGroupName{};
    std::array<int, kJsonZeroArrayLength> m_OutLed{};
    std::array<int, kJsonZeroArrayLength> m_SystemGroupName{};
    Clock m_clock;
};
