#pragma once
// What the model tests share: the address a scanned frame carries, and a fixture that
// gives every test a fresh model over the start-up image and puts the program-wide
// state back however the test ended (the whole suite runs in one process).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "model/Bytes.h"
#include "model/ChannelLink.h"
#include "model/CommandFrames.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/ModelNotify.h"

namespace modeltest {

using Bytes = std::vector<uint8_t>;

// What a scan result addresses: block type, channel, slot (for the poll: 9, 3, 0).
struct Address {
    int type;
    int channel;
    int slot;
    bool operator==(const Address&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Address& a)
{
    return os << "{" << a.type << "," << a.channel << "," << a.slot << "}";
}

inline Address AddressOf(const CSendData& d)
{
    const uint8_t* f = d.GetData();
    return {f[kFrameBlockType], f[kFrameChannel], f[kFrameSlot]};
}

constexpr Address kPoll{9, 3, 0};
constexpr Address kDelayField{9, 64, 0};

class ModelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_bOnline = 0;
        g_bDelayFieldPending = 0;
        InitDefaultData();
        model = std::make_unique<CKTV_Data>();
    }
    void TearDown() override
    {
        model.reset();
        g_bOnline = 0;
        g_bDelayFieldPending = 0;
        ResetLinkGroups();
        SetModelMessageHandler({});
        InitDefaultData();
    }

    // Scans until the poll, at most `limit` frames.
    std::vector<Address> ScanAll(int limit = 200)
    {
        std::vector<Address> seen;
        for (int i = 0; i < limit; ++i) {
            auto d = model->GetNextChangedCommand();
            EXPECT_TRUE(d);
            if (!d)
                break;
            const Address a = AddressOf(*d);
            if (a == kPoll)
                break;
            seen.push_back(a);
        }
        return seen;
    }

    static Bytes Image() { return Bytes(g_DeviceImage, g_DeviceImage + kImageSize); }

    std::unique_ptr<CKTV_Data> model;
};

} // namespace modeltest
