#include "files/JsonPresetFile.h"

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "files/PresetImages.h"
#include "files/PresetSerialize.h"
#include "model/DeviceImage.h"

const char* const g_CompanyKeys[kCompanyFieldCount] = {
    "company_brand", "company_briefing_en", "company_briefing_zh", "company_contacts", "company_name",
    "company_qq",    "company_tel",         "company_web",         "company_weixin",
};

namespace {

// The identity that a file must carry to be ours; compared case-sensitively.
constexpr const char* kClientBrand = "20";
constexpr const char* kMachineType = "15";

constexpr const char* kKeyCompany = "bxw";
constexpr const char* kKeyClient = "client";
constexpr const char* kKeyDataInfo = "data_info";
constexpr const char* kKeyData = "data";
constexpr const char* kKeyFileType = "fileType";
constexpr const char* kKeyMusic = "music";
constexpr const char* kKeyOutput = "output";
constexpr const char* kKeySystem = "system";
constexpr const char* kKeyMachineType = "data_machine_type";

// Byte 288 of CH1's output block: the first byte of its channel-name slot, which a
// write sets to a space in the live image.
constexpr int kCh1NameByte = kOffOutBlock + 288;
constexpr uint8_t kSpace = 0x20;

// The arrays of the "system" object, in key order. Those with a source are system-area
// or delay-table bytes; the others are written as zeros and not read.
enum class SystemSource { Zeros, SystemArea, DelayField };
struct SystemArray {
    const char* key;
    SystemSource source;
    int offset;
    int length;
};
constexpr SystemArray kSystemArrays[] = {
    {"cur_password_data", SystemSource::SystemArea, 0, kJsonSystemArrayLength},
    {"eff_group_name", SystemSource::Zeros, 0, kJsonZeroArrayLength},
    {"out_led", SystemSource::Zeros, 0, kJsonZeroArrayLength},
    {"pc_source_set", SystemSource::SystemArea, 8, kJsonSystemArrayLength},
    {"sound_delay_field", SystemSource::DelayField, 0, kDelayFieldSize},
    {"system_data", SystemSource::SystemArea, 16, kJsonSystemArrayLength},
    {"system_group_name", SystemSource::Zeros, 0, kJsonZeroArrayLength},
    {"system_spk_type", SystemSource::Zeros, 0, kJsonZeroArrayLength},
};

// The data-info block in key order.
enum class InfoKind { Text, Bool, Number };
struct InfoField {
    const char* key;
    InfoKind kind;
    std::string CDataInfo::*text;
    int CDataInfo::*number;
};
constexpr InfoField kInfoFields[kDataInfoFieldCount] = {
    {"data_android_version", InfoKind::Text, &CDataInfo::androidVersion, nullptr},
    {"data_car_brand", InfoKind::Text, &CDataInfo::carBrand, nullptr},
    {"data_car_type", InfoKind::Text, &CDataInfo::carType, nullptr},
    {"data_eff_briefing", InfoKind::Text, &CDataInfo::effBriefing, nullptr},
    {"data_encryption_bool", InfoKind::Bool, nullptr, &CDataInfo::encryptionBool},
    {"data_encryption_byte", InfoKind::Number, nullptr, &CDataInfo::encryptionByte},
    {"data_group_name", InfoKind::Text, &CDataInfo::groupName, nullptr},
    {"data_group_num", InfoKind::Number, nullptr, &CDataInfo::groupNum},
    {"data_head_data", InfoKind::Number, nullptr, &CDataInfo::headData},
    {"data_ios_version", InfoKind::Text, &CDataInfo::iosVersion, nullptr},
    {"data_json_version", InfoKind::Text, &CDataInfo::jsonVersion, nullptr},
    {"data_machine_type", InfoKind::Text, &CDataInfo::machineType, nullptr},
    {"data_mcu_version", InfoKind::Text, &CDataInfo::mcuVersion, nullptr},
    {"data_pc_version", InfoKind::Text, &CDataInfo::pcVersion, nullptr},
    {"data_upload_time", InfoKind::Text, &CDataInfo::uploadTime, nullptr},
    {"data_user_info", InfoKind::Text, &CDataInfo::userInfo, nullptr},
    {"data_user_mailbox", InfoKind::Text, &CDataInfo::userMailbox, nullptr},
    {"data_user_name", InfoKind::Text, &CDataInfo::userName, nullptr},
    {"data_user_tel", InfoKind::Text, &CDataInfo::userTel, nullptr},
};

// Defaults of the company and client blocks. Where the original values were the
// maker's own data these are neutral values of the same kind: a description of this
// program, placeholder addresses and numbers. Chinese texts are GBK bytes.
const CCompanyBlock kDefaultCompany = {
    "BXW",
    "R4M-T: tuning software for six-channel car-audio DSPs.",
    // "R4M-T 六声道汽车音响 DSP 调音软件"
    "R4M-T \xC1\xF9\xC9\xF9\xB5\xC0\xC6\xFB\xB3\xB5\xD2\xF4\xCF\xEC"
    " DSP \xB5\xF7\xD2\xF4\xC8\xED\xBC\xFE",
    "Contact",
    "\xCA\xBE\xC0\xFD\xB9\xAB\xCB\xBE", // "示例公司", an example firm
    "0",
    "000-0000-0000",
    "http://www.example.com",
    "example",
};
const CCompanyBlock kDefaultClient = {
    "20",
    "QZ",
    "\xCA\xBE\xC0\xFD", // "示例"
    "000-0000-0000",
    "\xCA\xBE\xC0\xFD",
    "QQ",
    "000-0000-0000",
    "http://www.example.com",
    "WEIXIN",
};

CDataInfo DefaultDataInfo()
{
    CDataInfo info;
    info.androidVersion = "A1.00";
    info.carBrand = "2016-02-30";
    info.carType = "Sedan";
    info.effBriefing = "\xC4\xBE\xBC\xAA\xCB\xFB"; // "木吉他"
    info.encryptionBool = 0;
    info.encryptionByte = 0;
    info.groupName = "Share";
    info.groupNum = 0;
    info.headData = 94;
    info.iosVersion = "I1.00";
    info.jsonVersion = "JsonV1.00";
    info.machineType = kMachineType;
    info.mcuVersion = "MNQZ-AV1.00";
    info.pcVersion = "PNQZ-AV1.00";
    info.userInfo = "MC";
    info.userName = "User";
    info.userTel = "00000000000";
    return info;
}

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

struct JsonDeleter {
    void operator()(cJSON* item) const { cJSON_Delete(item); }
};
using JsonPtr = std::unique_ptr<cJSON, JsonDeleter>;

cJSON* ByteArray(const uint8_t* bytes, int count)
{
    cJSON* array = cJSON_CreateArray();
    for (int i = 0; i < count; ++i)
        cJSON_AddItemToArray(array, cJSON_CreateNumber(bytes[i]));
    return array;
}

cJSON* ZeroArray(int count)
{
    cJSON* array = cJSON_CreateArray();
    for (int i = 0; i < count; ++i)
        cJSON_AddItemToArray(array, cJSON_CreateNumber(0));
    return array;
}

// {"music": [[112 bytes]]}
cJSON* MusicObject(const uint8_t* image)
{
    cJSON* outer = cJSON_CreateArray();
    cJSON_AddItemToArray(outer, ByteArray(image + kOffMusicBlock, kInputBlockSize));
    cJSON* object = cJSON_CreateObject();
    cJSON_AddItemToObject(object, kKeyMusic, outer);
    return object;
}

// {"output": [[296 bytes] x 6]}
cJSON* OutputObject(const uint8_t* image)
{
    cJSON* outer = cJSON_CreateArray();
    for (int c = 0; c < kOutputChannels; ++c)
        cJSON_AddItemToArray(outer, ByteArray(image + OutBlockOffset(c), kOutBlockSize));
    cJSON* object = cJSON_CreateObject();
    cJSON_AddItemToObject(object, kKeyOutput, outer);
    return object;
}

cJSON* SystemObject()
{
    cJSON* object = cJSON_CreateObject();
    for (const SystemArray& a : kSystemArrays) {
        cJSON* array = nullptr;
        switch (a.source) {
        case SystemSource::Zeros: array = ZeroArray(a.length); break;
        case SystemSource::SystemArea: array = ByteArray(g_SystemArea + a.offset, a.length); break;
        case SystemSource::DelayField: array = ByteArray(g_DelayField + a.offset, a.length); break;
        }
        cJSON_AddItemToObject(object, a.key, array);
    }
    return object;
}

cJSON* CompanyObject(const CCompanyBlock& block)
{
    cJSON* object = cJSON_CreateObject();
    for (int i = 0; i < kCompanyFieldCount; ++i)
        cJSON_AddStringToObject(object, g_CompanyKeys[i], block[i].c_str());
    return object;
}

// ---- checking -------------------------------------------------------------------

// Looks up a key (ignoring letter case, as the format always has) and checks its type.
FileStatus Require(const cJSON* object, const char* key, cJSON_bool (*isType)(const cJSON*),
    const cJSON** found = nullptr)
{
    const cJSON* item = cJSON_GetObjectItem(object, key);
    if (item == nullptr)
        return FileStatus::MissingItem;
    if (!isType(item))
        return FileStatus::WrongType;
    if (found != nullptr)
        *found = item;
    return FileStatus::Ok;
}

#define R4M_CHECK(expr)                                                                         \
    do {                                                                                        \
        const FileStatus status_ = (expr);                                                      \
        if (status_ != FileStatus::Ok)                                                          \
            return status_;                                                                     \
    } while (false)

cJSON_bool IsAny(const cJSON*) { return 1; }

FileStatus CheckCompany(const cJSON* root, const char* key)
{
    const cJSON* block = nullptr;
    R4M_CHECK(Require(root, key, cJSON_IsObject, &block));
    for (const char* field : g_CompanyKeys)
        R4M_CHECK(Require(block, field, cJSON_IsString));
    return FileStatus::Ok;
}

FileStatus CheckMetadata(const cJSON* root, const char* kind)
{
    if (!cJSON_IsObject(root))
        return FileStatus::WrongType;
    R4M_CHECK(CheckCompany(root, kKeyCompany));
    R4M_CHECK(CheckCompany(root, kKeyClient));
    const cJSON* info = nullptr;
    R4M_CHECK(Require(root, kKeyDataInfo, cJSON_IsObject, &info));
    for (const InfoField& f : kInfoFields) {
        switch (f.kind) {
        case InfoKind::Text: R4M_CHECK(Require(info, f.key, cJSON_IsString)); break;
        case InfoKind::Number: R4M_CHECK(Require(info, f.key, cJSON_IsNumber)); break;
        case InfoKind::Bool: R4M_CHECK(Require(info, f.key, IsAny)); break;
        }
    }
    const cJSON* fileType = nullptr;
    R4M_CHECK(Require(root, kKeyFileType, cJSON_IsString, &fileType));

    const cJSON* client = cJSON_GetObjectItem(root, kKeyClient);
    if (std::strcmp(cJSON_GetObjectItem(client, g_CompanyKeys[kCompanyBrand])->valuestring, kClientBrand) != 0)
        return FileStatus::WrongIdentity;
    if (std::strcmp(cJSON_GetObjectItem(info, kKeyMachineType)->valuestring, kMachineType) != 0)
        return FileStatus::WrongIdentity;
    if (std::strcmp(fileType->valuestring, kind) != 0)
        return FileStatus::WrongKind;
    return FileStatus::Ok;
}

// `holder` has `key` as an object that holds an array under the same key: the blocks
// of music or output bytes. How many blocks it holds, and what they are, is not
// checked: the blocks that are there are taken and the others stay as they were.
FileStatus CheckBlocks(const cJSON* holder, const char* key)
{
    const cJSON* object = nullptr;
    R4M_CHECK(Require(holder, key, cJSON_IsObject, &object));
    R4M_CHECK(Require(object, key, cJSON_IsArray));
    return FileStatus::Ok;
}

FileStatus CheckGroupEntry(const cJSON* entry)
{
    if (!cJSON_IsObject(entry))
        return FileStatus::WrongType;
    R4M_CHECK(CheckBlocks(entry, kKeyMusic));
    R4M_CHECK(CheckBlocks(entry, kKeyOutput));
    return FileStatus::Ok;
}

FileStatus CheckCurrentEntry(const cJSON* entry)
{
    R4M_CHECK(CheckGroupEntry(entry));
    const cJSON* system = nullptr;
    R4M_CHECK(Require(entry, kKeySystem, cJSON_IsObject, &system));
    for (const SystemArray& a : kSystemArrays) {
        if (a.source != SystemSource::Zeros)
            R4M_CHECK(Require(system, a.key, cJSON_IsArray));
    }
    return FileStatus::Ok;
}

// ---- taking ---------------------------------------------------------------------

// Every number becomes the low 8 bits of its integer value, anything else 0; a
// shorter array fills only its first bytes. The values of a block are its elements as
// the library's array access sees them, so a block that is no array and no object has
// none and fills nothing.
void TakeBytes(const cJSON* block, uint8_t* dest, int capacity)
{
    if (block == nullptr)
        return;
    int i = 0;
    for (const cJSON* e = block->child; e != nullptr && i < capacity; e = e->next, ++i)
        dest[i] = cJSON_IsNumber(e) ? static_cast<uint8_t>(static_cast<unsigned>(e->valueint) & 0xFF) : 0;
}

const cJSON* Blocks(const cJSON* entry, const char* key)
{
    return cJSON_GetObjectItem(cJSON_GetObjectItem(entry, key), key);
}

// Only the first music block is used; output blocks 0..5 go to CH1..CH6 and further
// ones are ignored. A block that is missing leaves its part of the image as it was.
void TakeImageBlocks(const cJSON* entry, uint8_t* image)
{
    TakeBytes(Blocks(entry, kKeyMusic)->child, image + kOffMusicBlock, kInputBlockSize);
    const cJSON* channel = Blocks(entry, kKeyOutput)->child;
    for (int c = 0; c < kOutputChannels && channel != nullptr; ++c, channel = channel->next)
        TakeBytes(channel, image + OutBlockOffset(c), kOutBlockSize);
}

int LegacyTypeCode(const cJSON* item)
{
    // The numbering of the library's first versions, which the field always kept.
    if (cJSON_IsFalse(item)) return 0;
    if (cJSON_IsTrue(item)) return 1;
    if (cJSON_IsNull(item)) return 2;
    if (cJSON_IsNumber(item)) return 3;
    if (cJSON_IsString(item)) return 4;
    if (cJSON_IsArray(item)) return 5;
    return 6;
}

void TakeCompany(const cJSON* block, CCompanyBlock& dest)
{
    for (int i = 0; i < kCompanyFieldCount; ++i)
        dest[i] = cJSON_GetObjectItem(block, g_CompanyKeys[i])->valuestring;
}

CJsonMetadata TakeMetadata(const cJSON* root)
{
    CJsonMetadata meta;
    TakeCompany(cJSON_GetObjectItem(root, kKeyCompany), meta.company);
    TakeCompany(cJSON_GetObjectItem(root, kKeyClient), meta.client);
    const cJSON* info = cJSON_GetObjectItem(root, kKeyDataInfo);
    for (const InfoField& f : kInfoFields) {
        const cJSON* item = cJSON_GetObjectItem(info, f.key);
        switch (f.kind) {
        case InfoKind::Text: meta.info.*f.text = item->valuestring; break;
        case InfoKind::Number: meta.info.*f.number = item->valueint; break;
        case InfoKind::Bool: meta.info.*f.number = LegacyTypeCode(item); break;
        }
    }
    meta.fileKind = cJSON_GetObjectItem(root, kKeyFileType)->valuestring;
    return meta;
}

} // namespace

CJsonPresetFile::CJsonPresetFile()
    : m_meta(DefaultMetadata()), m_nScrambleBlockLength(kJsonScrambleBlockLength), m_clock(LocalNow)
{
}

void CJsonPresetFile::SetClock(Clock clock) { m_clock = clock != nullptr ? clock : LocalNow; }

CJsonMetadata CJsonPresetFile::DefaultMetadata()
{
    CJsonMetadata meta;
    meta.company = kDefaultCompany;
    meta.client = kDefaultClient;
    meta.info = DefaultDataInfo();
    meta.fileKind = kJsonKindSingle;
    return meta;
}

void CJsonPresetFile::Scramble(uint8_t* data, std::size_t size, int blockLength)
{
    const std::size_t block = blockLength > 0 ? static_cast<std::size_t>(blockLength) : 1;
    for (std::size_t i = 0; i < size; ++i)
        data[i] ^= static_cast<uint8_t>((i % block) & 0xFF);
}

void CJsonPresetFile::StampUploadTime()
{
    const std::tm t = m_clock();
    char text[64];
    std::snprintf(text, sizeof text, "%4d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
        t.tm_hour, t.tm_min, t.tm_sec);
    m_meta.info.uploadTime = text;
}

void CJsonPresetFile::AddMetadata(cJSON* root)
{
    cJSON_AddItemToObject(root, kKeyCompany, CompanyObject(m_meta.company));
    cJSON_AddItemToObject(root, kKeyClient, CompanyObject(m_meta.client));
    StampUploadTime();
    cJSON* info = cJSON_CreateObject();
    for (const InfoField& f : kInfoFields) {
        switch (f.kind) {
        case InfoKind::Text: cJSON_AddStringToObject(info, f.key, (m_meta.info.*f.text).c_str()); break;
        case InfoKind::Number: cJSON_AddNumberToObject(info, f.key, m_meta.info.*f.number); break;
        case InfoKind::Bool: cJSON_AddFalseToObject(info, f.key); break;
        }
    }
    cJSON_AddItemToObject(root, kKeyDataInfo, info);
}

cJSON* CJsonPresetFile::BuildCurrentEntry()
{
    cJSON* entry = cJSON_CreateObject();
    cJSON_AddItemToObject(entry, kKeyMusic, MusicObject(g_DeviceImage));
    g_DeviceImage[kCh1NameByte] = kSpace;
    cJSON_AddItemToObject(entry, kKeyOutput, OutputObject(g_DeviceImage));
    cJSON_AddItemToObject(entry, kKeySystem, SystemObject());
    return entry;
}

cJSON* CJsonPresetFile::BuildGroupEntry(int group)
{
    const uint8_t* image = g_GroupImages[group - 1];
    cJSON* entry = cJSON_CreateObject();
    cJSON_AddItemToObject(entry, kKeyMusic, MusicObject(image));
    cJSON_AddItemToObject(entry, kKeyOutput, OutputObject(image));
    return entry;
}

cJSON* CJsonPresetFile::BuildSingle()
{
    cJSON* root = cJSON_CreateObject();
    AddMetadata(root);
    cJSON_AddItemToObject(root, kKeyData, BuildCurrentEntry());
    cJSON_AddStringToObject(root, kKeyFileType, kJsonKindSingle);
    return root;
}

cJSON* CJsonPresetFile::BuildComplete()
{
    cJSON* root = cJSON_CreateObject();
    AddMetadata(root);
    cJSON_AddStringToObject(root, kKeyFileType, kJsonKindComplete);
    cJSON* data = cJSON_CreateArray();
    cJSON_AddItemToArray(data, BuildCurrentEntry());
    for (int group = 1; group <= kGroupCount; ++group)
        cJSON_AddItemToArray(data, BuildGroupEntry(group));
    cJSON_AddItemToObject(root, kKeyData, data);
    return root;
}

namespace {

std::vector<uint8_t> PrintScrambled(cJSON* tree, int blockLength)
{
    JsonPtr owner(tree);
    char* text = cJSON_Print(tree);
    if (text == nullptr)
        return {};
    std::vector<uint8_t> bytes(text, text + std::strlen(text));
    cJSON_free(text);
    CJsonPresetFile::Scramble(bytes.data(), bytes.size(), blockLength);
    return bytes;
}

} // namespace

std::vector<uint8_t> CJsonPresetFile::MakeSingle() { return PrintScrambled(BuildSingle(), m_nScrambleBlockLength); }

std::vector<uint8_t> CJsonPresetFile::MakeComplete()
{
    return PrintScrambled(BuildComplete(), m_nScrambleBlockLength);
}

FileStatus CJsonPresetFile::WriteSingle(const std::string& path)
{
    const std::vector<uint8_t> bytes = MakeSingle();
    if (bytes.empty())
        return FileStatus::CannotWrite;
    return WritePresetFileBytes(path, bytes);
}

FileStatus CJsonPresetFile::WriteComplete(const std::string& path)
{
    const std::vector<uint8_t> bytes = MakeComplete();
    if (bytes.empty())
        return FileStatus::CannotWrite;
    return WritePresetFileBytes(path, bytes);
}

FileStatus CJsonPresetFile::ReadSingle(const std::string& path)
{
    std::vector<uint8_t> bytes;
    R4M_CHECK(ReadPresetFileBytes(path, bytes));
    return TakeSingle(bytes.data(), bytes.size());
}

FileStatus CJsonPresetFile::ReadComplete(const std::string& path)
{
    std::vector<uint8_t> bytes;
    R4M_CHECK(ReadPresetFileBytes(path, bytes));
    return TakeComplete(bytes.data(), bytes.size());
}

FileStatus CJsonPresetFile::TakeSingle(const uint8_t* data, std::size_t size) { return Take(data, size, false); }

FileStatus CJsonPresetFile::TakeComplete(const uint8_t* data, std::size_t size) { return Take(data, size, true); }

FileStatus CJsonPresetFile::Take(const uint8_t* data, std::size_t size, bool complete)
{
    if (size > kMaxPresetFileSize)
        return FileStatus::TooLarge;
    std::vector<uint8_t> text(data, data + size);
    Scramble(text.data(), text.size(), m_nScrambleBlockLength);
    text.push_back(0);

    // The text ends at its first zero byte, and whatever follows the JSON value is
    // ignored, as files written by the device's other programs have always been read.
    JsonPtr root(cJSON_Parse(reinterpret_cast<const char*>(text.data())));
    if (!root)
        return FileStatus::NotJson;
    return complete ? ParseComplete(root.get()) : ParseSingle(root.get());
}

FileStatus CJsonPresetFile::ParseSingle(const cJSON* root)
{
    R4M_CHECK(CheckMetadata(root, kJsonKindSingle));
    const cJSON* data = nullptr;
    R4M_CHECK(Require(root, kKeyData, cJSON_IsObject, &data));
    R4M_CHECK(CheckCurrentEntry(data));

    auto stage = std::make_unique<CPresetImages>();
    stage->Capture();
    ParseCurrentEntry(data, *stage);
    CJsonMetadata meta = TakeMetadata(root);
    stage->Commit();
    m_meta = std::move(meta);
    return FileStatus::Ok;
}

FileStatus CJsonPresetFile::ParseComplete(const cJSON* root)
{
    R4M_CHECK(CheckMetadata(root, kJsonKindComplete));
    const cJSON* data = nullptr;
    R4M_CHECK(Require(root, kKeyData, cJSON_IsArray, &data));
    const cJSON* entry = data->child;
    if (entry == nullptr)
        return FileStatus::MissingItem;
    R4M_CHECK(CheckCurrentEntry(entry));
    // Groups whose entries are missing stay as they are; entries after group 20 are ignored.
    for (int group = 1; group <= kGroupCount && (entry = entry->next) != nullptr; ++group)
        R4M_CHECK(CheckGroupEntry(entry));

    auto stage = std::make_unique<CPresetImages>();
    stage->Capture();
    entry = data->child;
    ParseCurrentEntry(entry, *stage);
    for (int group = 1; group <= kGroupCount && (entry = entry->next) != nullptr; ++group)
        ParseGroupEntry(entry, group, *stage);
    CJsonMetadata meta = TakeMetadata(root);
    stage->Commit();
    m_meta = std::move(meta);
    return FileStatus::Ok;
}

void CJsonPresetFile::ParseCurrentEntry(const cJSON* entry, CPresetImages& stage)
{
    TakeImageBlocks(entry, stage.live);
    const cJSON* system = cJSON_GetObjectItem(entry, kKeySystem);
    for (const SystemArray& a : kSystemArrays) {
        const cJSON* array = cJSON_GetObjectItem(system, a.key);
        switch (a.source) {
        case SystemSource::Zeros: break;
        case SystemSource::SystemArea: TakeBytes(array, stage.system + a.offset, a.length); break;
        case SystemSource::DelayField: TakeBytes(array, stage.delay + a.offset, a.length); break;
        }
    }
}

void CJsonPresetFile::ParseGroupEntry(const cJSON* entry, int group, CPresetImages& stage)
{
    TakeImageBlocks(entry, stage.groups[group - 1]);
}
