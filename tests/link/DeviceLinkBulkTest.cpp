// Batches over the real link: storing and recalling device groups, the store flag of
// block reads, a group name that comes back whole, and the muted copy of a linked
// channel.

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "link/DeviceLink.h"
#include "link/HidTransport.h"
#include "link/Transport.h"
#include "tests/link/DeviceLinkFixture.h"

using namespace linktest;
using namespace linktest::device;
using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

TEST(DeviceLinkBulk, StorePresetIntoADeviceGroupEndsOnTheLastBlock)
{
    LinkFixture f(TRANSPORT_USB_HID);
    ASSERT_TRUE(f.ConnectOnline());
    {
        Lock lock(g_csSendQueue);
        g_DeviceImage[OutBlockOffset(5) + 40] = 0x5C;
    }
    f.sim.ClearLog();
    f.notify.Clear();
    f.link.SendPresetToDevice(3, TRUE);
    EXPECT_EQ(f.model.m_nStores, 1);
    ASSERT_TRUE(f.Pump([] { return g_bBulkTransfer.load() == 0; }));
    const auto state = f.sim.Snapshot();
    EXPECT_EQ(state.requests.size() - static_cast<size_t>(state.CountRequests(devsim::kCommandRead)), 8u);
    for (const auto& r : state.requests) {
        if (r.IsWrite()) {
            EXPECT_EQ(r.group, 3);
        }
    }
    EXPECT_EQ(state.groups[2][static_cast<size_t>(OutBlockOffset(5) + 40)], 0x5C);
    EXPECT_EQ(f.notify.Count(WM_DEVICE_BATCH_DONE), 1);
}

// A Chinese name stored in a device group is what the group list shows after the
// next connection: the group dialog puts the name's GBK bytes into the group's image
// and the live name and stores, and the full read after connecting reads every
// group's name back from the device.
TEST(DeviceLinkBulk, ChineseGroupNameComesBackWholeAfterAReconnect)
{
    const std::string bass = "\xB5\xCD\xD2\xF4"; // "低音" in GBK
    LinkFixture f(TRANSPORT_USB_HID);
    ASSERT_TRUE(f.ConnectOnline());
    {
        Lock lock(g_csSendQueue);
        uint8_t field[kNameSize] = {};
        std::memcpy(field, bass.data(), bass.size());
        std::memcpy(g_GroupImages[3] + kOffName, field, kNameSize);
        std::memcpy(g_DeviceImage + kOffName, field, kNameSize);
    }
    f.link.SendPresetToDevice(4, TRUE);
    ASSERT_TRUE(f.Pump([] { return g_bBulkTransfer.load() == 0; }));
    const auto stored = f.sim.Snapshot().groups[3];
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(stored.data() + kOffName), bass.size()), bass);

    f.link.OnConnectButton(); // connected: this disconnects
    {
        Lock lock(g_csSendQueue);
        std::memset(g_GroupImages[3] + kOffName, 0, kNameSize); // only the device may tell it now
    }
    ASSERT_TRUE(f.ConnectOnline());
    Lock lock(g_csSendQueue);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_GroupImages[3] + kOffName), 13),
              bass + std::string(13 - bass.size(), ' '));
}

TEST(DeviceLinkBulk, RecallOfADeviceGroupLoadsTheLiveSettings)
{
    LinkFixture f(TRANSPORT_USB_HID);
    ASSERT_TRUE(f.ConnectOnline());
    const int loads = f.model.Loads();
    f.link.ReadPresetFromDevice(4);
    EXPECT_EQ(g_bOnline.load(), 0);
    ASSERT_TRUE(f.Pump([] { return g_bOnline.load() == 1 && g_bBulkTransfer.load() == 0; }));
    EXPECT_EQ(f.model.Loads(), loads + 1);
    EXPECT_EQ(f.link.GetBatchCounter(), 6);
    const auto state = f.sim.Snapshot();
    Lock lock(g_csSendQueue);
    EXPECT_EQ(0, std::memcmp(g_DeviceImage + kOffOutBlock, state.groups[3].data() + kOffOutBlock, 6 * kOutBlockSize));
}

TEST(DeviceLinkBulk, BlockReadsCarryTheStoreFlagTheDeviceEchoes)
{
    // The byte on the wire: 'w' (0x77) where the reply is to land in a stored group image
    // or where group 0 is read into the live image; 0 where a group is recalled into the
    // live settings.
    LinkFixture f(TRANSPORT_USB_HID);
    ASSERT_TRUE(f.ConnectOnline());
    auto blockReads = [&f] {
        std::vector<std::pair<int, int>> groupAndSlot;
        for (const auto& r : f.sim.Requests())
            if (r.IsRead() && !r.IsSystem())
                groupAndSlot.emplace_back(r.group, r.slot);
        f.sim.ClearLog();
        return groupAndSlot;
    };
    using Reads = std::vector<std::pair<int, int>>;
    EXPECT_EQ(blockReads(), Reads(7, {0, 0x77}));

    f.link.ReadPresetFromDevice(4);
    ASSERT_TRUE(f.Pump([] { return g_bOnline.load() == 1 && g_bBulkTransfer.load() == 0; }));
    EXPECT_EQ(blockReads(), Reads(7, {4, 0}));

    f.link.SaveAllPresetsFromDevice();
    ASSERT_TRUE(f.Pump([&] { return f.notify.Count(WM_DEVICE_GROUPS_READ) == 1 && g_bBulkTransfer == 0; }));
    Reads expected;
    for (int g = 1; g <= kDeviceGroupCount; ++g)
        expected.insert(expected.end(), 7, {g, 0x77});
    EXPECT_EQ(blockReads(), expected);
}

TEST(DeviceLinkBulk, LinkedChannelCopyIsSentMutedAndEndsOnItsBlock)
{
    LinkFixture f(TRANSPORT_USB_HID);
    ASSERT_TRUE(f.ConnectOnline());
    f.sim.ClearLog();
    f.link.SetLinkButtons(false, false, true, false);
    f.link.SendChannelBlockMuted(2); // not the last of CH3/CH4: no batch
    EXPECT_EQ(g_bBulkTransfer.load(), 0);
    f.link.SendChannelBlockMuted(3);
    EXPECT_EQ(g_bBulkTransfer.load(), 1);
    ASSERT_TRUE(f.Pump([] { return g_bBulkTransfer.load() == 0; }));
    ASSERT_TRUE(f.sim.WaitFor(
        [](const devsim::CDevSimState& s) { return s.CountRequests(devsim::kCommandWrite, devsim::kBlockOutput, 3) == 3; },
        kPatienceMs));
    // Basic slot off, the block, the basic slot back on.
    std::vector<int> slots;
    for (const auto& r : f.sim.Requests())
        if (r.IsWrite() && r.item == 3)
            slots.push_back(r.payload.size() == 8 ? r.slot : -1);
    EXPECT_EQ(slots, (std::vector<int>{31, -1, 31}));
    EXPECT_TRUE(f.model.m_on[3]);
}

} // namespace
