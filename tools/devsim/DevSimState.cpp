// The simulated device's state: its factory content (a sane image, named groups,
// system defaults, identification), the setters tests seed it with, and the
// inspection members that hand it out under the simulator's lock.
#include "tools/devsim/DevSim.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace devsim {

namespace {

// Third-octave centres in Hz, rising. Output band b takes entry b, while the input and effect
// bands take every second entry from a later start, so DefaultImage relies on both order and
// length.
constexpr int kIsoCentres[31] = {20,   25,   32,   40,   50,   63,   80,    100,   125,   160,  200,
                                 250,  315,  400,  500,  630,  800,  1000,  1250,  1600,  2000, 2500,
                                 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
constexpr int kOutputBands = 31;
constexpr int kInputBands = 9;
constexpr int kEffectBands = 8;
constexpr int kZeroDbGainCode = 600;
constexpr int kDefaultQCode = 20;

// System area factory values (offset, value).
constexpr std::pair<int, uint8_t> kSystemDefaults[] = {
    {15, 100}, {16, 10}, {17, 90}, {18, 40}, {19, 100}, {20, 40}, {21, 90}, {22, 40},
};
constexpr int kDefaultCrossoverLimit = 500;
constexpr int kDefaultInputSource = 1;
constexpr const char* kDefaultId = "MNQZ-AV1.05";
// Position of the digit 1 in kDefaultId: M is at 0, V at 6 and the digit at 7.
constexpr int kMajorVersionIndex = 7;
constexpr const char* kDefaultSerial = "SIM-000001";

// Stores the low 16 bits, low byte first: 600 is 0x0258 and becomes 0x58, 0x02. A value above
// 65535 loses its upper bits.
void PutU16(uint8_t* p, int v)
{
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

void PutBand(uint8_t* record, int frequency)
{
    PutU16(record, frequency);
    PutU16(record + 2, kZeroDbGainCode);
    PutU16(record + 4, kDefaultQCode);
    record[6] = 0;
    record[7] = 0;
}

// The whole field is cleared first and at most kNameSize - 1 bytes are copied, so a long name is
// cut and the last byte stays zero.
void PutName(uint8_t* field, const std::string& name)
{
    std::memset(field, 0, kNameSize);
    std::memcpy(field, name.data(), std::min<size_t>(name.size(), kNameSize - 1));
}

// img must have room for kImageSize bytes. Whatever the name and the bands do not cover stays zero
// from the memset, which therefore has to come first.
void DefaultImage(uint8_t* img, const std::string& name)
{
    std::memset(img, 0, kImageSize);
    PutName(img + kOffName, name);
    for (int c = 0; c < kOutputChannels; ++c)
        for (int b = 0; b < kOutputBands; ++b)
            PutBand(img + kOffOutput + kOutputSize * c + kSlotSize * b, kIsoCentres[b]);
    // Mic and music get the same nine bands: index 2 * b + 8 runs from 8 to 24, which is 125, 200,
    // 315 and so on up to 5000 Hz.
    for (int b = 0; b < kInputBands; ++b) {
        PutBand(img + kOffMic + kSlotSize * b, kIsoCentres[2 * b + 8]);
        PutBand(img + kOffMusic + kSlotSize * b, kIsoCentres[2 * b + 8]);
    }
    for (int b = 0; b < kEffectBands; ++b)
        PutBand(img + kOffEffect + kSlotSize * b, kIsoCentres[2 * b + 10]);
}

// Copies up to max bytes, and not past the field's N, over a zeroed field. With max one below N a
// terminating zero remains; with max equal to N, as for the serial, a full-length text has none.
template <size_t N>
void CopyText(std::array<uint8_t, N>& field, const std::string& text, size_t max)
{
    field.fill(0);
    std::memcpy(field.data(), text.data(), std::min({text.size(), max, N}));
}

} // namespace

// *size is written only when the pair is accepted, so test for -1 before using it. Output channel
// c starts c * kOutputSize after kOffOutput; the other blocks accept a single channel number each.
int CDevSimState::BlockOffset(int block, int channel, int* size)
{
    switch (block) {
    case kBlockMic:
        if (channel != 0)
            return -1;
        *size = kInputSize;
        return kOffMic;
    case kBlockMusic:
        if (channel != kMusicChannel)
            return -1;
        *size = kInputSize;
        return kOffMusic;
    case kBlockEffect:
        if (channel != 0)
            return -1;
        *size = kEffectSize;
        return kOffEffect;
    case kBlockOutput:
        if (channel < 0 || channel >= kOutputChannels)
            return -1;
        *size = kOutputSize;
        return kOffOutput + kOutputSize * channel;
    default:
        return -1;
    }
}

// strnlen stops at the first zero or at the field's end, so a text without a terminator is not
// read past the array.
std::string CDevSimState::IdString() const
{
    const auto* p = reinterpret_cast<const char*>(idText.data());
    return std::string(p, strnlen(p, idText.size()));
}

int CDevSimState::CountRequests(uint8_t command, int block, int item) const
{
    return static_cast<int>(std::count_if(requests.begin(), requests.end(), [&](const CDevSimRequest& r) {
        return r.valid && r.command == command && (block < 0 || r.block == block) && (item < 0 || r.item == item);
    }));
}

// Needs m_mutex held by the caller, as in ResetState. The frame index goes back to 0 along with
// the requests, so numbering starts afresh; plugCycles and levels are left alone here.
void CDevSim::ClearLogLocked()
{
    m_state.requests.clear();
    m_state.badFrames = 0;
    m_state.protocolErrors.clear();
    m_state.repliesSent = 0;
    m_state.levelPolls = 0;
    m_state.firmware = CDevSimFirmware{};
    m_nFrameIndex = 0;
}

void CDevSim::ResetState()
{
    {
        // The lock covers the whole rebuild, so a reader under the mutex cannot meet a half-filled
        // state. It is released before notify_all, so woken waiters can take the mutex.
        std::lock_guard lock(m_mutex);
        CDevSimState& s = m_state;
        DefaultImage(s.image.data(), "SIM LIVE");
        for (int g = 0; g < kGroupCount; ++g)
            DefaultImage(s.groups[g].data(), "SIM GROUP " + std::to_string(g + 1));
        for (int e = 0; e < kEffectGroupCount; ++e) {
            auto& rec = s.effectGroups[e];
            rec.fill(0);
            PutName(rec.data(), "SIM EFFECT " + std::to_string(e + kEffectGroupFirst));
            for (int b = 0; b < kEffectBands; ++b)
                PutBand(rec.data() + kNameSize + kSlotSize * b, kIsoCentres[2 * b + 10]);
        }
        s.systemArea.fill(0);
        for (auto [offset, value] : kSystemDefaults)
            s.systemArea[offset] = value;
        s.systemArea[kSysInputSource] = kDefaultInputSource;
        PutU16(&s.systemArea[kSysCrossoverLimit], kDefaultCrossoverLimit);
        s.delayField.fill(0);
        s.systemText.fill(' ');
        CopyText(s.idText, kDefaultId, kIdTextSize - 1);
        CopyText(s.serial, kDefaultSerial, kSerialSize);
        s.address = 1;
        s.viewMode = 1;
        s.needsFirmware = false;
        s.levels.fill(0);
        ClearLogLocked();
        ResetFaultsLocked();
    }
    m_changed.notify_all();
}

// ---- Content -------------------------------------------------------------------------

void CDevSim::SetImage(const uint8_t* image)
{
    Change([&] { std::memcpy(m_state.image.data(), image, kImageSize); });
}

// Groups are numbered from 1, so group 1 lands in groups[0]. Numbers outside 1..kGroupCount are
// ignored; image must hold kImageSize bytes.
void CDevSim::SetGroupImage(int group, const uint8_t* image)
{
    if (group < 1 || group > kGroupCount)
        return;
    Change([&] { std::memcpy(m_state.groups[group - 1].data(), image, kImageSize); });
}

void CDevSim::SetEffectGroup(int group, const uint8_t* record)
{
    if (group < kEffectGroupFirst || group >= kEffectGroupFirst + kEffectGroupCount)
        return;
    Change([&] { std::memcpy(m_state.effectGroups[group - kEffectGroupFirst].data(), record, kEffectGroupSize); });
}

void CDevSim::SetSystemArea(const uint8_t* area)
{
    Change([&] { std::memcpy(m_state.systemArea.data(), area, kSystemAreaSize); });
}

void CDevSim::SetDelayField(const uint8_t* field)
{
    Change([&] { std::memcpy(m_state.delayField.data(), field, kDelayFieldSize); });
}

// Shorter text is padded with spaces, longer text is cut, and no terminating zero is stored.
void CDevSim::SetSystemText(const std::string& text)
{
    Change([&] {
        m_state.systemText.fill(' ');
        std::memcpy(m_state.systemText.data(), text.data(), std::min<size_t>(text.size(), kSystemTextSize));
    });
}

void CDevSim::SetIdText(const std::string& text)
{
    Change([&] { CopyText(m_state.idText, text, kIdTextSize - 1); });
}

// '2' turns the default text into MNQZ-AV2.05. The byte is set whatever the text is, so after an
// id text shorter than seven characters IdString ends before reaching it.
void CDevSim::SetMajorVersion(char digit)
{
    Change([&] { m_state.idText[kMajorVersionIndex] = static_cast<uint8_t>(digit); });
}

void CDevSim::SetSerial(const std::string& text)
{
    Change([&] { CopyText(m_state.serial, text, kSerialSize); });
}

void CDevSim::SetViewMode(int mode)
{
    Change([&] { m_state.viewMode = static_cast<uint8_t>(mode); });
}

void CDevSim::SetNeedsFirmware(bool needs)
{
    Change([&] { m_state.needsFirmware = needs; });
}

// ---- Inspection ---------------------------------------------------------------------

CDevSimState CDevSim::Snapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

// pred is tested at once and again after notifications. It runs with m_mutex held, so it should
// look only at the state it is given. The result is its last answer: false means it still did not
// hold at the timeout.
bool CDevSim::WaitFor(const DevSimPredicate& pred, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return pred(m_state); });
}

// Counts from the last clearing of the log, not from this call, and bad frames count too. With two
// requests already logged, a count of 2 returns true at once.
bool CDevSim::WaitForRequests(int count, int timeoutMs) const
{
    return WaitFor([count](const CDevSimState& s) { return static_cast<int>(s.requests.size()) >= count; },
                   timeoutMs);
}

int CDevSim::RequestCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_state.requests.size());
}

std::vector<CDevSimRequest> CDevSim::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_state.requests;
}

CDevSimFirmware CDevSim::Firmware() const
{
    std::lock_guard lock(m_mutex);
    return m_state.firmware;
}

void CDevSim::ClearLog()
{
    Change([&] { ClearLogLocked(); });
}

} // namespace devsim
