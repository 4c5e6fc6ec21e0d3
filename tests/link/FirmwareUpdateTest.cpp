// The firmware update against the simulator: the state machine cycle by cycle over
// the in-process HID device, then the whole road through the connection object and
// its worker thread, with resend faults, failures and refused files.

#include <optional>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "link/DeviceLink.h"
#include "link/FirmwareUpdate.h"
#include "link/HidTransport.h"
#include "link/KTVCommand.h"
#include "model/CommandFrames.h"
#include "model/Globals.h"
#include "platform/Settings.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimHidDevice.h"
#include "tools/devsim/DevSimPty.h"
#include "tools/devsim/DevSimTcpServer.h"
#include "tests/link/LinkTestSupport.h"

using namespace devsim;

namespace {

class RecordingNotify : public ILinkNotify {
public:
    void PostLinkNotice(const LinkNotice& notice) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_notices.push_back(notice);
        }
        m_wake.notify_all();
    }
    std::vector<LinkNotice> All() const
    {
        std::lock_guard lock(m_mutex);
        return m_notices;
    }
    int Count(int message) const
    {
        std::lock_guard lock(m_mutex);
        int n = 0;
        for (const auto& x : m_notices)
            n += LinkMessageOf(x) == message;
        return n;
    }
    bool HasStatus(FirmwareStatusText text) const
    {
        std::lock_guard lock(m_mutex);
        for (const auto& x : m_notices)
            if (const auto* status = std::get_if<LinkEvent::FirmwareStatus>(&x); status && status->text == text)
                return true;
        return false;
    }
    std::optional<LinkAlert> LastAlert() const
    {
        std::lock_guard lock(m_mutex);
        for (auto x = m_notices.rbegin(); x != m_notices.rend(); ++x)
            if (const auto* alert = std::get_if<LinkEvent::Alert>(&*x))
                return alert->alert;
        return std::nullopt;
    }
    // The link's timers join the notices once they are due.
    void PostLinkNoticeAfter(int ms, const LinkNotice& notice) override
    {
        std::lock_guard lock(m_mutex);
        m_timers.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(ms), notice});
    }
    // Takes the next notice, waiting up to ms.
    std::optional<LinkNotice> Next(size_t& cursor, int ms)
    {
        std::unique_lock lock(m_mutex);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            for (auto t = m_timers.begin(); t != m_timers.end();) {
                if (t->first <= now) {
                    m_notices.push_back(t->second);
                    t = m_timers.erase(t);
                } else {
                    ++t;
                }
            }
            if (cursor < m_notices.size())
                return m_notices[cursor++];
            if (now >= end)
                return std::nullopt;
            m_wake.wait_until(lock, std::min(end, now + std::chrono::milliseconds(5)));
        }
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<LinkNotice> m_notices;
    std::vector<std::pair<std::chrono::steady_clock::time_point, LinkNotice>> m_timers;
};

// Short waits where only a failure waits them out; a wide margin where the device
// must have done something in time (the restart after step 54: the simulator is back
// after kRebootMs, the program looks after afterEnterMs), so a slow machine changes
// nothing. The in-process device queues every reply before the write returns, so
// reply waits never race a healthy device.
constexpr int kRebootMs = 10;
constexpr int kNeverBackMs = 600000;
constexpr int kWaitMs = 30000; // for conditions that hold at once on an idle machine

using linktest::QuickFirmwareTimings;

uint8_t XorOf(const uint8_t* p, size_t n)
{
    uint8_t x = 0;
    for (size_t i = 0; i < n; ++i)
        x ^= p[i];
    return x;
}

// The step-57 byte worked out from the file itself: 0x12, then every microcontroller
// image byte from its fifth on.
uint8_t ChecksumOfFile(const std::vector<uint8_t>& file)
{
    const size_t image = file.size() >= 0x40004 ? 0x40008 : 4;
    if (file.size() <= image + 4)
        return 0x12;
    return static_cast<uint8_t>(0x12 ^ XorOf(file.data() + image + 4, file.size() - image - 4));
}

std::vector<std::string>& TempFiles()
{
    static std::vector<std::string> files;
    return files;
}

// Removes the files a test wrote when it ends.
class TempFileCleanup : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const std::string& path : TempFiles())
            std::remove(path.c_str());
        TempFiles().clear();
    }
};

const bool g_tempFileCleanup = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TempFileCleanup);
    return true;
}();

// A path of this process and test alone: CTest runs the tests of this file in
// parallel processes, and a shared name would let one test load another's file.
std::string TempPath(const std::string& name)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return ::testing::TempDir() + "r4m_" + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" +
           test->name() + "_" + name;
}

std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = TempPath(name);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    TempFiles().push_back(path);
    return path;
}

// The firmware cycle's view of the link, built from the real HID transport and link
// driver over the simulator, so the state machine runs here without the worker.
class HarnessPort : public IFirmwarePort {
public:
    HarnessPort(std::shared_ptr<CHidDeviceAccess> access, CKTVCommand& command, RecordingNotify& notify)
        : m_transport(std::move(access)), m_command(command), m_notify(notify)
    {
    }
    CHidTransport& Hid() { return m_transport; }
    CTransport* Transport() override { return &m_transport; }
    CKTVCommand& Command() override { return m_command; }
    bool IsUsbOpen() const override { return true; }
    bool Reopen() override { return m_transport.Reopen() == TransportStatus::Ok; }
    void PostFailure() override
    {
        ++failures;
        PostLink(&m_notify, LinkEvent::ConnectionLost{TRANSPORT_USB_HID, 0});
    }
    void SetFirmwareStep(int step) override { lastStep = step; }
    bool ShouldStop() const override { return stop.load(); }
    ILinkNotify* Notify() const override { return &m_notify; }

    std::atomic<int> failures{0};
    std::atomic<int> lastStep{0};
    std::atomic<bool> stop{false};

private:
    CHidTransport m_transport;
    CKTVCommand& m_command;
    RecordingNotify& m_notify;
};

class FirmwareMachine : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitFrameTemplate();
        sim.SetRebootMs(kRebootMs);
        link.SetNotify(&notify);
        link.Command().SetTransportKind(TRANSPORT_USB_HID);
        update.SetTimings(QuickFirmwareTimings());
        ASSERT_EQ(port.Hid().Open(), TransportStatus::Ok);
    }

    // Loads a file and runs cycles until the machine stops.
    FirmwareState Run(const std::vector<uint8_t>& file, int limitMs = 120000)
    {
        update.SetFirmwarePath(WriteTempFile("fw_machine.bin", file));
        EXPECT_EQ(update.LoadFirmwareFile(), FirmwareFileError::None);
        EXPECT_TRUE(update.Arm(link.Command()));
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < until) {
            const FirmwareState s = update.State();
            if (s == FirmwareState::Done || s == FirmwareState::Failed)
                break;
            const auto start = std::chrono::steady_clock::now();
            update.RunCycle(port);
            lastCycle = std::chrono::steady_clock::now() - start;
        }
        return update.State();
    }

    void ExpectDeviceGot(const std::vector<uint8_t>& file)
    {
        FirmwareFileError error;
        const auto image = CFirmwareImage::Parse(file, error);
        ASSERT_TRUE(image);
        const CDevSimFirmware fw = sim.Firmware();
        EXPECT_TRUE(fw.done);
        EXPECT_GE(fw.handshakeReports, 1); // how many fit in the time depends on the scheduler
        EXPECT_EQ(fw.enterCount, 1);
        EXPECT_EQ(fw.checksum, ChecksumOfFile(file));
        if (image->HasDsp()) {
            EXPECT_TRUE(fw.dspErased);
            EXPECT_EQ(fw.dsp, image->Dsp());
            EXPECT_EQ(fw.dspPackets, image->DspPacketCount());
        }
        if (image->HasMcu()) {
            const auto& mcu = image->Mcu();
            EXPECT_EQ(fw.mcuStart, std::vector<uint8_t>(mcu.begin(), mcu.begin() + 4));
            ASSERT_GE(fw.mcu.size(), mcu.size() - 4);
            EXPECT_TRUE(std::equal(mcu.begin() + 4, mcu.end(), fw.mcu.begin()));
            EXPECT_EQ(fw.mcu.size() % 48, 0u);
            for (size_t i = mcu.size() - 4; i < fw.mcu.size(); ++i)
                EXPECT_EQ(fw.mcu[i], 0xFF) << "padding at " << i;
        } else {
            EXPECT_TRUE(fw.mcu.empty());
        }
        for (const CDevSimRequest& r : sim.Requests()) {
            EXPECT_EQ(r.link, 0) << "byte 10 of request " << r.index;
            EXPECT_EQ(r.group, 0);
            EXPECT_EQ(r.block, devsim::kBlockSystem);
        }
        for (const std::string& e : sim.Snapshot().protocolErrors)
            ADD_FAILURE() << e;
        // The progress bar ends exactly at its range, and both are the number of
        // packets the device acknowledged.
        const auto requests = sim.Requests();
        const int acks = static_cast<int>(std::count_if(requests.begin(), requests.end(), [](const CDevSimRequest& r) {
            return r.reply == devsim::kReplyAck;
        }));
        int range = -1;
        for (const LinkNotice& n : notify.All())
            if (const auto* r = std::get_if<LinkEvent::FirmwareRange>(&n))
                range = r->maximum;
        EXPECT_EQ(range, acks);
        EXPECT_EQ(link.Command().GetFirmwareProgress(), acks);
        EXPECT_EQ(link.Command().GetFirmwareProgress(), image->ReplyCount());
        EXPECT_EQ(notify.Count(WM_DEVICE_FIRMWARE_STEP), 1) << "step 57 only";
        EXPECT_EQ(port.failures.load(), 0);
    }

    CDevSim sim;
    std::shared_ptr<CDevSimHidDevice> hid = std::make_shared<CDevSimHidDevice>(sim);
    linktest::CLinkGlobalsGuard globals; // after the simulator: the installed access lets go of it first
    RecordingNotify notify;
    CDeviceLink link;
    CFirmwareUpdate update{link};
    HarnessPort port{hid, link.Command(), notify};
    std::chrono::steady_clock::duration lastCycle{};
};

} // namespace

TEST_F(FirmwareMachine, McuImageGoesOutStepByStep)
{
    const auto file = MakeFirmwareFile(false, 9996, 3);
    ASSERT_EQ(Run(file), FirmwareState::Done) << CFirmwareUpdate::StateName(update.State());
    ExpectDeviceGot(file);
    std::vector<int> expected = {54, 55};
    expected.insert(expected.end(), 209, 56);
    expected.push_back(57);
    EXPECT_EQ(sim.Firmware().steps, expected);
    EXPECT_TRUE(notify.HasStatus(FirmwareStatusText::ConnectedUsb));
    EXPECT_TRUE(notify.HasStatus(FirmwareStatusText::UpdateDone));
}

TEST_F(FirmwareMachine, DspAndMcuImageWithResendRequests)
{
    const auto file = MakeFirmwareFile(true, 2000, 5);
    // The device asks again for the erase, for a DSP packet in the middle, for the
    // first and the last microcontroller packets and for the end of the update.
    int dspSeen = 0;
    sim.ResendWhen([](const CDevSimRequest& r) { return r.item == kStepDspErase; });
    sim.ResendWhen([&dspSeen](const CDevSimRequest& r) { return r.item == kStepDspData && ++dspSeen == 700; });
    sim.ResendWhen([](const CDevSimRequest& r) { return r.item == kStepMcuStart; });
    sim.ResendWhen([](const CDevSimRequest& r) { return r.item == kStepEnd; });
    ASSERT_EQ(Run(file), FirmwareState::Done) << static_cast<int>(update.LastFailure());
    ExpectDeviceGot(file);
    // Every frame the device saw, resent ones included.
    const auto sent = [this](int step) {
        return sim.Inspect([step](const CDevSimState& s) { return s.CountRequests(kCommandWrite, devsim::kBlockSystem, step); });
    };
    EXPECT_EQ(sim.Firmware().steps.front(), 54);
    EXPECT_EQ(sent(54), 1) << "no second 54 after a DSP part";
    EXPECT_EQ(sent(58), 2);
    EXPECT_EQ(sent(59), 1490 + 1);
    EXPECT_EQ(sent(55), 2);
    EXPECT_EQ(sent(57), 2);
    EXPECT_TRUE(notify.HasStatus(FirmwareStatusText::Erasing));
}

TEST_F(FirmwareMachine, DspOnlyImageEndsWithTheSeedChecksum)
{
    const auto file = MakeFirmwareFile(true, 0, 9);
    ASSERT_EQ(Run(file), FirmwareState::Done);
    ExpectDeviceGot(file);
    EXPECT_EQ(sim.Firmware().steps.back(), 57);
    EXPECT_EQ(sim.Firmware().checksum, 0x12);
}

TEST_F(FirmwareMachine, ChecksumStartsAfreshAtEveryLoad)
{
    const auto first = MakeFirmwareFile(false, 500, 11);
    ASSERT_EQ(Run(first), FirmwareState::Done);
    sim.ClearLog();
    notify.All();
    const auto second = MakeFirmwareFile(false, 700, 12);
    ASSERT_EQ(Run(second), FirmwareState::Done);
    EXPECT_EQ(sim.Firmware().checksum, ChecksumOfFile(second));
    EXPECT_NE(ChecksumOfFile(first), ChecksumOfFile(second));
}

TEST_F(FirmwareMachine, FailuresAreReportedOnce)
{
    struct Case {
        const char* what;
        std::function<void(CDevSim&)> fault;
        FirmwareFailure failure;
    };
    const auto thirdMcuPacket = [](CDevSim& s) {
        auto seen = std::make_shared<int>(0);
        s.UnplugWhen([seen](const CDevSimRequest& r) { return r.item == kStepMcuData && ++*seen == 3; });
    };
    const Case cases[] = {
        {"silent device", [](CDevSim& s) { s.SetSilent(true); }, FirmwareFailure::ReplyTimeout},
        {"the same packet asked for again and again",
         [](CDevSim& s) { s.ResendWhen([](const CDevSimRequest& r) { return r.item == kStepMcuStart; }, 5); },
         FirmwareFailure::TooManyTries},
        {"device that does not come back after step 54", [](CDevSim& s) { s.SetRebootMs(kNeverBackMs); },
         FirmwareFailure::ReopenFailed},
        {"corrupted replies to one step",
         [](CDevSim& s) { s.CorruptWhen([](const CDevSimRequest& r) { return r.item == kStepMcuStart; }, 10); },
         FirmwareFailure::ReplyTimeout},
        {"device unplugged in the middle", thirdMcuPacket, FirmwareFailure::DeviceGone},
    };
    for (const Case& c : cases) {
        sim.ResetState();
        sim.SetRebootMs(kRebootMs);
        sim.Replug();
        port.Hid().Close();
        ASSERT_EQ(port.Hid().Open(), TransportStatus::Ok) << c.what;
        port.failures = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
            link.Command().ClearQueue();
        }
        c.fault(sim);
        EXPECT_EQ(Run(MakeFirmwareFile(false, 20000)), FirmwareState::Failed) << c.what;
        EXPECT_EQ(update.LastFailure(), c.failure) << c.what;
        EXPECT_EQ(port.failures.load(), 1) << c.what;
        EXPECT_FALSE(sim.Firmware().done) << c.what;
        // The worker runs on until the view stops it: it sends nothing more and
        // reports nothing more.
        const int frames = sim.RequestCount();
        for (int i = 0; i < 3; ++i)
            update.RunCycle(port);
        EXPECT_EQ(sim.RequestCount(), frames) << c.what;
        EXPECT_EQ(port.failures.load(), 1) << c.what;
    }
}

// A step the device does not answer fails after that step's own wait: 54 3 s, 55 8 s,
// 56 and 57 2 s, 58 (the erase) 30 s, 59 10 s, here scaled to a hundredth. Only the
// lower bound is checked; a slow machine makes a cycle longer, never shorter.
TEST_F(FirmwareMachine, EachStepWaitsItsOwnTimeForAReply)
{
    CFirmwareTimings t = QuickFirmwareTimings();
    t.replyWaitScale = 0.01;
    update.SetTimings(t);
    const struct {
        int step;
        int waitMs;
        bool dsp;
    } cases[] = {{54, 3000, false}, {55, 8000, false}, {56, 2000, false}, {57, 2000, false},
                 {58, 30000, true}, {59, 10000, true}};
    for (const auto& c : cases) {
        sim.ResetState();
        sim.SetRebootMs(kRebootMs);
        sim.Replug();
        port.Hid().Close();
        ASSERT_EQ(port.Hid().Open(), TransportStatus::Ok);
        {
            std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
            link.Command().ClearQueue();
        }
        sim.DropItem(c.step);
        ASSERT_EQ(Run(MakeFirmwareFile(c.dsp, 100)), FirmwareState::Failed) << c.step;
        EXPECT_EQ(update.LastFailure(), FirmwareFailure::ReplyTimeout) << c.step;
        EXPECT_EQ(port.lastStep.load(), c.step);
        EXPECT_GE(lastCycle, std::chrono::milliseconds(c.waitMs / 100)) << c.step;
    }
}

// Every packet byte for byte, computed here from the file and the frame layout: the
// raw handshake report, then each step's frame in its 65-byte report (report ID 0,
// the frame, zero fill), the checksum the XOR of command byte through payload.
TEST_F(FirmwareMachine, PacketsOnTheWire)
{
    hid->SetRecordReports(true);
    const auto file = MakeFirmwareFile(true, 4 + 2 * 48 + 5, 31); // start word, two full 56s, a short one
    ASSERT_EQ(Run(file), FirmwareState::Done);
    const auto reports = hid->WrittenReports();
    hid->SetRecordReports(false);

    auto frameReport = [](int step, std::vector<uint8_t> payload) {
        std::vector<uint8_t> frame = {0x5E, 0x5E, 0x5E, 0xEE, 0xA1, 0x01, 0x00, 0x09, static_cast<uint8_t>(step),
                                      0x00, 0x00, 0x00, static_cast<uint8_t>(payload.size()), 0x00};
        frame.insert(frame.end(), payload.begin(), payload.end());
        frame.push_back(XorOf(frame.data() + 4, frame.size() - 4));
        frame.push_back(0xAA);
        std::vector<uint8_t> report(65, 0);
        std::copy(frame.begin(), frame.end(), report.begin() + 1);
        return report;
    };
    std::vector<std::vector<uint8_t>> expected;
    std::vector<uint8_t> dsp(file.begin() + 4, file.begin() + 4 + 0xFFFF);
    const std::vector<uint8_t> mcu(file.begin() + 0x40008, file.end());
    expected.push_back(frameReport(54, std::vector<uint8_t>(16, 0)));
    expected.push_back(frameReport(58, std::vector<uint8_t>(16, 0)));
    for (uint32_t address = 0; address < dsp.size(); address += 44) {
        std::vector<uint8_t> payload = {static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8),
                                        static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 24)};
        const size_t count = std::min<size_t>(44, dsp.size() - address);
        payload.insert(payload.end(), dsp.begin() + address, dsp.begin() + address + count);
        payload.resize(48, 0x00); // the last one: 19 bytes, then zeros
        expected.push_back(frameReport(59, payload));
    }
    expected.push_back(frameReport(55, std::vector<uint8_t>(mcu.begin(), mcu.begin() + 4)));
    for (size_t at = 4; at < mcu.size(); at += 48) {
        std::vector<uint8_t> payload(mcu.begin() + at, mcu.begin() + std::min(at + 48, mcu.size()));
        payload.resize(48, 0xFF);
        expected.push_back(frameReport(56, payload));
    }
    expected.push_back(frameReport(57, {ChecksumOfFile(file)}));
    ASSERT_EQ(expected.size(), 2u + 1490u + 1u + 3u + 1u);
    EXPECT_EQ(expected[1 + 1490].at(1 + 14 + 4 + 19), 0x00);
    EXPECT_EQ(expected[1 + 1490].at(1 + 14 + 4 + 18), dsp.back());

    // The handshake reports come first; all of them are 32 pairs 'C', 0x11.
    size_t first = 0;
    while (first < reports.size() && reports[first].at(1) == 0x43) {
        ASSERT_EQ(reports[first].size(), 65u);
        EXPECT_EQ(reports[first][0], 0x00);
        for (int i = 1; i < 65; i += 2) {
            EXPECT_EQ(reports[first][i], 0x43);
            EXPECT_EQ(reports[first][i + 1], 0x11);
        }
        ++first;
    }
    EXPECT_GE(first, 1u);
    ASSERT_EQ(reports.size() - first, expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(reports[first + i], expected[i]) << "packet " << i << ", step " << int(expected[i][9]);
}

// ---------------------------------------------------------------------------
// The whole road: the dialog's Update, the connection object and its worker
// ---------------------------------------------------------------------------

class FirmwareOverLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitFrameTemplate();
        SetSettingsStore(nullptr);
        sim.SetRebootMs(kRebootMs);
        SetHidDeviceAccess(hid);
        hid->SetChangeSink(&link);
        link.SetNotify(&notify);
        link.SetTimings(linktest::QuickTimings());
        update.SetTimings(QuickFirmwareTimings());
    }
    void TearDown() override
    {
        link.StopIo(TRUE);
        link.CloseByTransport();
        hid->SetChangeSink(nullptr);
    }
    // Plays the GUI thread: hands every notice to the link until `done` holds.
    bool Pump(const std::function<bool(const LinkNotice&)>& done, int ms)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            auto notice = notify.Next(m_cursor, 50);
            if (!notice)
                continue;
            link.HandleNotice(*notice);
            if (done(*notice))
                return true;
        }
        return false;
    }

    // An update asked for while the link runs over `served` (the network or the serial
    // line) and no USB device is there: refused at once, and that link goes on.
    void ExpectRefusedWithoutUsb(CDevSim& served, const std::string& path)
    {
        const CFirmwareStartResult absent = update.OnUpdate(path);
        EXPECT_FALSE(absent.started);
        EXPECT_FALSE(update.IsLookingForDevice());
        ASSERT_TRUE(notify.LastAlert());
        EXPECT_EQ(notify.LastAlert()->kind, LinkAlertKind::ConnectFailed);
        EXPECT_EQ(notify.LastAlert()->transport, TRANSPORT_USB_HID);
        EXPECT_FALSE(link.IsFirmwareMode());
        const int polls = served.Snapshot().levelPolls;
        EXPECT_TRUE(served.WaitFor([polls](const CDevSimState& s) { return s.levelPolls >= polls + 2; }, kWaitMs))
            << "the working link goes on";
        EXPECT_TRUE(link.IsConnected());
        EXPECT_EQ(notify.Count(WM_DEVICE_FAILURE), 0);
    }

    CDevSim sim;
    std::shared_ptr<CDevSimHidDevice> hid = std::make_shared<CDevSimHidDevice>(sim);
    linktest::CLinkGlobalsGuard globals; // after the simulator: the installed access lets go of it first
    RecordingNotify notify;
    CDeviceLink link;
    CFirmwareUpdate update{link};
    size_t m_cursor = 0;
};

TEST_F(FirmwareOverLink, FullUpdateOfBothImageKinds)
{
    for (const bool withDsp : {false, true}) {
        SCOPED_TRACE(withDsp ? "WDSP with WMCU" : "WMCU");
        sim.ClearLog();
        sim.ResendFrames({3, 40}); // two packets on the way are asked for again
        const auto file = MakeFirmwareFile(withDsp, 5000, withDsp ? 21 : 22);
        const std::string path = WriteTempFile("fw_link.bin", file);
        const CFirmwareStartResult start = update.OnUpdate(path);
        ASSERT_TRUE(start.started);
        EXPECT_TRUE(link.IsFirmwareMode());
        // Update pressed again while it runs starts nothing.
        EXPECT_FALSE(update.OnUpdate(path).started);

        ASSERT_TRUE(Pump([](const LinkNotice& n) {
                             const auto* step = std::get_if<LinkEvent::FirmwareStepDone>(&n);
                             return step && step->step == 57;
                         },
                         120000));
        EXPECT_FALSE(link.IsFirmwareMode());
        EXPECT_FALSE(link.IsConnected());
        ASSERT_TRUE(notify.LastAlert());
        EXPECT_EQ(notify.LastAlert()->kind, LinkAlertKind::UpdateDone);
        EXPECT_EQ(notify.Count(WM_DEVICE_FAILURE), 0);

        FirmwareFileError error;
        const auto image = CFirmwareImage::Parse(file, error);
        const CDevSimFirmware fw = sim.Firmware();
        EXPECT_TRUE(fw.done);
        EXPECT_EQ(fw.checksum, ChecksumOfFile(file));
        if (withDsp) {
            EXPECT_EQ(fw.dsp, image->Dsp());
        }
        EXPECT_TRUE(std::equal(image->Mcu().begin() + 4, image->Mcu().end(), fw.mcu.begin()));
        EXPECT_EQ(link.Command().GetFirmwareProgress(), image->ReplyCount());
        EXPECT_GE(sim.Snapshot().plugCycles, 1) << "the device restarted after step 54";
        for (const std::string& e : sim.Snapshot().protocolErrors)
            ADD_FAILURE() << e;
    }
}

TEST_F(FirmwareOverLink, BadFilesAreRefusedBeforeAnythingIsSent)
{
    // A connected device must stay connected and untouched.
    link.ConnectByTransport();
    ASSERT_TRUE(sim.WaitFor([](const CDevSimState& s) { return s.CountRequests(kCommandRead, devsim::kBlockSystem, 4) > 0; },
                            kWaitMs));
    const int before = sim.RequestCount();

    auto bad = MakeFirmwareFile(false, 400);
    bad[0] = 'X';
    const std::string badMagic = WriteTempFile("fw_bad_magic.bin", bad);
    const std::string truncated = WriteTempFile("fw_truncated.bin", {'W', 'M', 'C', 'U', 1, 2});
    const std::string missing = TempPath("no_such_firmware.bin");
    struct Case {
        std::string path;
        FirmwareFileError error;
    } cases[] = {
        {badMagic, FirmwareFileError::BadMagic},
        {truncated, FirmwareFileError::Inconsistent},
        {missing, FirmwareFileError::OpenFailed},
    };
    for (const Case& c : cases) {
        const CFirmwareStartResult r = update.OnUpdate(c.path);
        EXPECT_FALSE(r.started) << c.path;
        EXPECT_EQ(r.fileError, c.error) << c.path;
        EXPECT_EQ(r.pathText, c.path) << "the user's text stays in the edit";
        EXPECT_EQ(update.GetFirmwarePath(), c.path);
        ASSERT_TRUE(notify.LastAlert()) << c.path;
        EXPECT_EQ(notify.LastAlert()->kind, LinkAlertKind::FirmwareFileBad) << c.path;
        EXPECT_EQ(notify.LastAlert()->fileError, c.error) << c.path;
        EXPECT_FALSE(link.IsFirmwareMode());
    }
    EXPECT_TRUE(link.IsConnected());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto requests = sim.Requests();
    for (size_t i = static_cast<size_t>(before); i < requests.size(); ++i)
        EXPECT_FALSE(requests[i].IsSystem() && requests[i].item >= 54 && requests[i].item <= 60);
    EXPECT_EQ(sim.Firmware().handshakeReports, 0);
    EXPECT_EQ(sim.Firmware().enterCount, 0);
}

TEST_F(FirmwareOverLink, CancelStopsTheUpdateAndSaysSo)
{
    sim.SetReplyDelayMs(30);
    const std::string path = WriteTempFile("fw_cancel.bin", MakeFirmwareFile(true, 100));
    ASSERT_TRUE(update.OnUpdate(path).started);
    ASSERT_TRUE(sim.WaitFor([](const CDevSimState& s) { return s.firmware.dspPackets >= 3; }, kWaitMs));
    update.OnCancel();
    EXPECT_FALSE(link.IsFirmwareMode());
    EXPECT_FALSE(link.HasIoThread());
    EXPECT_EQ(update.LastFailure(), FirmwareFailure::Cancelled);
    ASSERT_TRUE(notify.LastAlert());
    EXPECT_EQ(notify.LastAlert()->kind, LinkAlertKind::UpdateFailed);
    EXPECT_EQ(notify.LastAlert()->reason, FirmwareFailure::Cancelled);
    EXPECT_EQ(notify.Count(WM_DEVICE_FAILURE), 0) << "a cancel is not a link failure";
    EXPECT_FALSE(sim.Firmware().done);
}

// Over the network the update looks for the USB device before it lets the working
// link go: with none there it says so at once and the link goes on; with one there
// the link is closed and the update runs over USB.
TEST_F(FirmwareOverLink, OverTheNetworkTheUsbDeviceIsLookedForBeforeTheLinkCloses)
{
    CDevSim wifi; // the device as its Wi-Fi module serves it
    CDevSimTcpServer tcp(wifi);
    ASSERT_TRUE(tcp.Start(0));
    g_strDeviceHost = "127.0.0.1";
    g_nDevicePort = tcp.Port();
    g_nTransport = TRANSPORT_NETWORK;
    sim.Unplug(); // no USB cable
    ASSERT_TRUE(link.ConnectByTransport());
    ASSERT_TRUE(Pump([](const LinkNotice&) { return g_bOnline.load() == 1; }, kWaitMs));
    const std::string path = WriteTempFile("fw_network.bin", MakeFirmwareFile(false, 400));

    ExpectRefusedWithoutUsb(wifi, path);

    sim.Replug();
    ASSERT_TRUE(update.OnUpdate(path).started);
    EXPECT_TRUE(link.IsFirmwareMode());
    EXPECT_TRUE(sim.WaitFor([](const CDevSimState& s) { return s.firmware.handshakeReports > 0; }, kWaitMs));
    EXPECT_TRUE(wifi.Firmware().steps.empty()) << "nothing of the update went over the network";
    update.OnCancel();
}

TEST_F(FirmwareOverLink, OverTheSerialLineWithoutAUsbDeviceTheLineGoesOn)
{
    CDevSim line; // the device on its serial port
    CDevSimPty pty(line);
    ASSERT_TRUE(pty.Start());
    g_strComPort = pty.SlavePath();
    g_nTransport = TRANSPORT_COM_PORT;
    sim.Unplug();
    ASSERT_TRUE(link.ConnectByTransport());
    ASSERT_TRUE(Pump([](const LinkNotice&) { return g_bOnline.load() == 1; }, kWaitMs));
    ExpectRefusedWithoutUsb(line, WriteTempFile("fw_serial.bin", MakeFirmwareFile(false, 400)));
    EXPECT_TRUE(line.Firmware().steps.empty());
}

TEST(FirmwareSettings, PathAndFolderLiveUnderTheDspMcuKey)
{
    linktest::CLinkGlobalsGuard globals;
    SetSettingsStore(nullptr);
    CDeviceLink link;
    {
        CFirmwareUpdate update(link);
        update.SetFirmwarePath("/media/stick/r4m.bin");
        update.LoadFirmwarePath(); // key missing: created from the current values
        EXPECT_EQ(ReadSetting(kFirmwareSettingsKey, kFirmwareNameValue), "/media/stick/r4m.bin");
        update.SelectFirmwareFile("/home/user/fw/new.bin", "/home/user/Documents/DataFile");
        EXPECT_EQ(ReadSetting(kFirmwareSettingsKey, kFirmwareNameValue), "/home/user/fw/new.bin");
        EXPECT_EQ(ReadSetting(kFirmwareSettingsKey, kFirmwarePathValue), "/home/user/Documents/DataFile/*.bin");
        // No presets' folder anywhere: the working directory's, as before.
        update.SelectFirmwareFile("/home/user/fw/new.bin", "");
        EXPECT_EQ(ReadSetting(kFirmwareSettingsKey, kFirmwarePathValue),
                  (std::filesystem::current_path() / "DataFile" / "*.bin").string());
    }
    CFirmwareUpdate again(link);
    again.LoadFirmwarePath();
    EXPECT_EQ(again.GetFirmwarePath(), "/home/user/fw/new.bin");
}
