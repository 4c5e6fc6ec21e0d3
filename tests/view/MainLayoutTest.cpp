// The main form's layout table: every control once, every shown control inside the
// window and on a panel (or the title bar), and no two shown controls on top of each
// other. A slip in the table would hide a control under another.
#include <gtest/gtest.h>

#include <set>

#include "view/MainIds.h"
#include "view/MainLayout.h"

namespace {

bool Inside(const LayoutRect& inner, const LayoutRect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

bool Overlap(const LayoutRect& a, const LayoutRect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(MainLayout, EveryShownControlSitsAloneOnAPanel)
{
    std::set<int> ids;
    std::vector<LayoutEntry> shown;
    for (const LayoutEntry& e : MainLayout()) {
        EXPECT_TRUE(ids.insert(e.id).second) << "id " << e.id << " twice";
        if (!e.hidden)
            shown.push_back(e);
    }
    const LayoutRect titleBar{0, 0, kLayoutWidth, kTitleBarHeight};
    for (const LayoutEntry& e : shown) {
        if (e.role == CtrlRole::Tab || e.role == CtrlRole::Graph)
            continue; // the page and the graph are panels of their own
        bool placed = Inside(e.rect, titleBar);
        for (const LayoutPanel& p : MainPanels())
            placed = placed || Inside(e.rect, p.rect);
        EXPECT_TRUE(placed) << "control " << e.id << " lies off every panel";
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(Overlap(shown[i].rect, shown[j].rect)) << shown[i].id << " covers " << shown[j].id;
}

TEST(MainLayout, StripsRepeatOneDescriptionPerChannel)
{
    for (int id : {IDC_CH_SELECT, IDC_CH_GAIN_SLIDER, IDC_DELAY_EDIT}) {
        const std::optional<LayoutEntry> first = FindLayout(id);
        const std::optional<LayoutEntry> sixth = FindLayout(id + 5);
        ASSERT_TRUE(first && sixth) << id;
        EXPECT_EQ(sixth->rect.x - first->rect.x, 5 * kStripPitch) << id;
        EXPECT_EQ(sixth->rect.y, first->rect.y) << id;
    }
    EXPECT_EQ(FindLayout(IDC_CH_SELECT + 2)->skins[0], 325u) << "the channel's own face";
    EXPECT_FALSE(FindLayout(IDC_CH_SELECT + 6)) << "six channels only";
    EXPECT_TRUE(FindLayout(IDC_LINK_ALL)->hidden);
    EXPECT_TRUE(FindLayout(IDC_CH_GAIN_SPIN)->hidden);
}

} // namespace
