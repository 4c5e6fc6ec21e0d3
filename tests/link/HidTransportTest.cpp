// The HID transport against a fake device access: the search, exclusive
// open, report placement, time-outs and unplugging.
#include "link/HidTransport.h"

#include <gtest/gtest.h>

#include "tests/link/LinkTestSupport.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Exercises CHidTransport without hardware: FakeAccess replaces the device search and hands out
// FakeHandle objects, and both work on one shared FakeState. A test lists some devices, calls
// Open, then queues input reports or sets the unplugged flag in that state and checks what the
// transport returns. The state's mutex covers the handle calls, because one test reads from a
// second thread while the flag changes. The two closing tests go through the globally installed
// access instead, the last of them with hidapi itself.
struct FakeState {
    std::mutex lock;
    std::deque<std::vector<uint8_t>> input;  // data bytes as hidapi returns them (no report ID)
    std::vector<std::vector<uint8_t>> written;
    bool unplugged = false;
    // Starts at -1, a value that no test expects, so a check for 0 or 2000 also proves that a read
    // reached the handle.
    int lastTimeout = -1;
};

class FakeHandle : public CHidDeviceHandle {
public:
    explicit FakeHandle(std::shared_ptr<FakeState> state) : m_state(std::move(state)) {}
    int Write(const uint8_t* report, size_t length) override
    {
        std::lock_guard<std::mutex> lock(m_state->lock);
        if (m_state->unplugged)
            return -1;
        m_state->written.emplace_back(report, report + length);
        return static_cast<int>(length);
    }
    // Follows the results of hid_read_timeout: -1 for a failed device, 0 when nothing arrived,
    // otherwise the number of bytes. It does not wait: an empty queue gives 0 at once, whatever
    // timeoutMs says.
    int ReadTimeout(uint8_t* data, size_t length, int timeoutMs) override
    {
        std::lock_guard<std::mutex> lock(m_state->lock);
        m_state->lastTimeout = timeoutMs;
        if (m_state->unplugged)
            return -1;
        if (m_state->input.empty())
            return 0;
        std::vector<uint8_t> report = std::move(m_state->input.front());
        // The report leaves the queue whole even when length is smaller, so bytes that do not fit
        // are lost and cannot turn up in the next read.
        m_state->input.pop_front();
        const size_t count = std::min(length, report.size());
        std::memcpy(data, report.data(), count);
        return static_cast<int>(count);
    }

private:
    std::shared_ptr<FakeState> m_state;
};

class FakeAccess : public CHidDeviceAccess {
public:
    std::vector<HidDeviceInfo> devices;
    std::vector<std::string> busyPaths;
    std::vector<std::string> opened;
    // Created with the access, not with the handle, so a test can prepare and inspect it before
    // Open and after Close. Handles from a later Reopen share it too.
    std::shared_ptr<FakeState> state = std::make_shared<FakeState>();

    // Filters by vendor and product but not by version, which leaves the version check to the
    // transport. With all three sample devices listed, a search for 0x0483/0x5750 returns both
    // kOldVersion and kOurs.
    std::vector<HidDeviceInfo> Enumerate(uint16_t vendorId, uint16_t productId) override
    {
        std::vector<HidDeviceInfo> result;
        for (const HidDeviceInfo& device : devices)
            if (device.vendorId == vendorId && device.productId == productId)
                result.push_back(device);
        return result;
    }
    std::unique_ptr<CHidDeviceHandle> Open(const std::string& path, bool& busy) override
    {
        // busy is written on each call, so a value left over in the caller's variable cannot be
        // mistaken for the result. A null handle with busy set is what the transport has to report
        // as Busy and not as NotFound.
        busy = std::find(busyPaths.begin(), busyPaths.end(), path) != busyPaths.end();
        if (busy)
            return nullptr;
        opened.push_back(path);
        return std::make_unique<FakeHandle>(state);
    }
    // The fake announces no device changes; tests simulate unplugging through FakeState and by
    // editing the devices list.
    void SetChangeSink(CDeviceChangeSink*) override {}
};

// The samples overlap on purpose: kOtherVendor has the same last field as kOurs, and kOldVersion
// has the same vendor and product. Matching on either part alone would therefore pick a wrong
// interface.
const HidDeviceInfo kOtherVendor{"/dev/hidraw0", 0x046D, 0xC52B, 0x0200};
const HidDeviceInfo kOldVersion{"/dev/hidraw1", 0x0483, 0x5750, 0x0100};
const HidDeviceInfo kOurs{"/dev/hidraw2", 0x0483, 0x5750, 0x0200};

class HidTransportTest : public ::testing::Test {
protected:
    // Must stay declared before transport, because members are initialised in declaration order
    // and transport is built from this pointer.
    std::shared_ptr<FakeAccess> access = std::make_shared<FakeAccess>();
    CHidTransport transport{access};
};

} // namespace

TEST_F(HidTransportTest, OpensTheInterfaceWithOurVersionAndSkipsOthers)
{
    access->devices = {kOtherVendor, kOldVersion, kOurs};
    ASSERT_EQ(transport.Open(), TransportStatus::Ok);
    EXPECT_TRUE(transport.IsOpen());
    EXPECT_EQ(access->opened, std::vector<std::string>{kOurs.path});
    EXPECT_EQ(transport.DevicePath(), kOurs.path);
}

TEST_F(HidTransportTest, NoMatchingDeviceIsNotFound)
{
    access->devices = {kOtherVendor, kOldVersion};
    EXPECT_EQ(transport.Open(), TransportStatus::NotFound);
    EXPECT_FALSE(transport.IsOpen());
    EXPECT_TRUE(access->opened.empty());
    // The remembered path is the last interface examined.
    EXPECT_EQ(transport.DevicePath(), kOldVersion.path);
}

TEST_F(HidTransportTest, DeviceHeldByAnotherProgramIsBusy)
{
    access->devices = {kOurs};
    access->busyPaths = {kOurs.path};
    EXPECT_EQ(transport.Open(), TransportStatus::Busy);
    EXPECT_FALSE(transport.IsOpen());
}

TEST_F(HidTransportTest, WritesWholeReportsWithReportIdZero)
{
    access->devices = {kOurs};
    ASSERT_EQ(transport.Open(), TransportStatus::Ok);
    uint8_t report[kHidReportSize] = {};
    // The marks sit on the first and last data bytes, indexes 1 and 64. Index 0 holds the report
    // ID, which hidapi expects in front of the data even for a device without numbered reports.
    report[1] = 0x5E;
    report[64] = 0xAA;
    EXPECT_EQ(transport.Write(report, sizeof report, 20), TransportStatus::Ok);
    ASSERT_EQ(access->state->written.size(), 1u);
    EXPECT_EQ(access->state->written[0], std::vector<uint8_t>(report, report + kHidReportSize));
    // Anything but one whole report is refused rather than sent short.
    EXPECT_EQ(transport.Write(report, 64, 20), TransportStatus::Error);
    EXPECT_EQ(access->state->written.size(), 1u);
}

TEST_F(HidTransportTest, ReadPlacesDataBehindTheReportId)
{
    access->devices = {kOurs};
    ASSERT_EQ(transport.Open(), TransportStatus::Ok);
    // The data counts up from 1, so a copy shifted by one byte, or one that overwrote the report
    // ID, would show in the comparisons below.
    std::vector<uint8_t> data(kHidDataSize);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i + 1);
    access->state->input.push_back(data);
    access->state->input.push_back({0x5E, 0x5E}); // a short report is zero-filled

    uint8_t buffer[kHidReportSize + 10];
    // The 0xCC fill makes untouched bytes visible: the ID byte must become 0, and the first of the
    // ten spare bytes must still be 0xCC.
    std::memset(buffer, 0xCC, sizeof buffer);
    size_t received = 0;
    ASSERT_EQ(transport.Read(buffer, sizeof buffer, received, 2000), TransportStatus::Ok);
    EXPECT_EQ(received, kHidReportSize);
    EXPECT_EQ(access->state->lastTimeout, 2000);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(std::vector<uint8_t>(buffer + 1, buffer + kHidReportSize), data);
    EXPECT_EQ(buffer[kHidReportSize], 0xCC); // nothing past the report

    ASSERT_EQ(transport.Read(buffer, sizeof buffer, received, 2000), TransportStatus::Ok);
    EXPECT_EQ(buffer[1], 0x5E);
    EXPECT_EQ(buffer[2], 0x5E);
    for (size_t i = 3; i < kHidReportSize; ++i)
        ASSERT_EQ(buffer[i], 0) << i;

    // Too small a buffer for a whole report is refused.
    access->state->input.push_back(data);
    EXPECT_EQ(transport.Read(buffer, kHidReportSize - 1, received, 10), TransportStatus::Error);
}

TEST_F(HidTransportTest, SilenceIsATimeOut)
{
    access->devices = {kOurs};
    ASSERT_EQ(transport.Open(), TransportStatus::Ok);
    uint8_t buffer[kHidReportSize];
    // Starts at 1 so that the check for 0 shows Read resetting the count on a time-out.
    size_t received = 1;
    EXPECT_EQ(transport.Read(buffer, sizeof buffer, received, 30), TransportStatus::Timeout);
    EXPECT_EQ(received, 0u);
    EXPECT_FALSE(transport.IsGone());
}

TEST_F(HidTransportTest, PurgeDropsWaitingReportsWithoutWaiting)
{
    access->devices = {kOurs};
    ASSERT_EQ(transport.Open(), TransportStatus::Ok);
    // A late reply to the frame that timed out must not answer the next one.
    for (int i = 0; i < 3; ++i)
        access->state->input.push_back(std::vector<uint8_t>(kHidDataSize, 0x51));
    // Purge has to read until the queue is empty, and with a time-out of 0, which returns
    // immediately when nothing is waiting. One read would leave two of the three reports behind.
    transport.Purge();
    EXPECT_EQ(access->state->lastTimeout, 0);
    EXPECT_TRUE(access->state->input.empty());
    uint8_t buffer[kHidReportSize];
    size_t received = 0;
    EXPECT_EQ(transport.Read(buffer, sizeof buffer, received, 10), TransportStatus::Timeout);
    EXPECT_FALSE(transport.IsGone());
}

TEST_F(HidTransportTest, UnplugMakesReadsAndWritesReportGone)
{
    access->devices = {kOurs};
    ASSERT_EQ(transport.Open(), TransportStatus::Ok);
    // The worker reads on its own thread while the device is pulled out.
    std::thread worker([this] {
        uint8_t buffer[kHidReportSize];
        size_t received = 0;
        TransportStatus status;
        do
            status = transport.Read(buffer, sizeof buffer, received, 5);
        while (status == TransportStatus::Timeout);
        // The loop can end only with a status other than Timeout, and that has to be Gone: once
        // the flag is set, ReadTimeout returns -1 instead of 0.
        EXPECT_EQ(status, TransportStatus::Gone);
    });
    {
        std::lock_guard<std::mutex> lock(access->state->lock);
        access->state->unplugged = true;
    }
    // Joining first ensures the worker's last Read is over before IsGone and Write are called from
    // this thread.
    worker.join();
    EXPECT_TRUE(transport.IsGone());
    uint8_t report[kHidReportSize] = {};
    EXPECT_EQ(transport.Write(report, sizeof report, 20), TransportStatus::Gone);
    transport.Close();
    EXPECT_FALSE(transport.IsOpen());
}

TEST_F(HidTransportTest, ReopenFindsTheDeviceAgain)
{
    access->devices = {kOurs};
    ASSERT_EQ(transport.Open(), TransportStatus::Ok);
    // With the list empty, Reopen has to give up the old handle as well: IsOpen must turn false
    // although the first Open succeeded.
    access->devices = {};
    EXPECT_EQ(transport.Reopen(), TransportStatus::NotFound);
    EXPECT_FALSE(transport.IsOpen());
    access->devices = {kOtherVendor, kOurs};
    EXPECT_EQ(transport.Reopen(), TransportStatus::Ok);
    // One entry from the first Open and one from the successful Reopen; the failed attempt never
    // reached FakeAccess::Open.
    EXPECT_EQ(access->opened.size(), 2u);
}

TEST(HidDeviceAccessTest, InstalledAccessIsTheOneTransportsUse)
{
    auto fake = std::make_shared<FakeAccess>();
    fake->devices = {kOurs};
    // Constructed ahead of the access swap. Locals are destroyed in reverse order, so it outlives
    // the transport created below.
    linktest::CLinkGlobalsGuard globals;
    SetHidDeviceAccess(fake);
    std::unique_ptr<CTransport> transport = CreateTransport(TRANSPORT_USB_HID);
    EXPECT_EQ(transport->Open(), TransportStatus::Ok);
    EXPECT_EQ(transport->Describe(), kOurs.path);
}

TEST(HidDeviceAccessTest, RealAccessFindsNothingOnAMachineWithoutTheDevice)
{
    // Runs hidapi for real; this machine has no such device.
    linktest::CLinkGlobalsGuard globals;
    SetHidDeviceAccess(nullptr);
    CHidTransport transport;
    const TransportStatus status = transport.Open();
    // GTEST_SKIP returns from the test, so an attached device does not count as a failure. Other
    // results, Busy included, still reach the final check and fail it.
    if (status == TransportStatus::Ok)
        GTEST_SKIP() << "a real device is attached";
    EXPECT_EQ(status, TransportStatus::NotFound);
}
