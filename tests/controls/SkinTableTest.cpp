/*
 * Walks the whole skin table and loads each image, so that a wrong size, a doubled id or an image
 * that does not load shows up here and not in a window. A second pass checks the thumbs pixel by
 * pixel, because drawing leaves out only the exact key colour.
 */
#include <gtest/gtest.h>

#include <set>

#include "controls/SkinIds.h"
#include "controls/SkinTable.h"

namespace {

// Every skin the windows name is compiled in, at the size the table gives.
TEST(SkinTable, EverySkinLoadsAtItsSize)
{
    std::set<int> ids;
    for (const SkinInfo* s = SkinTableBegin(); s != SkinTableEnd(); ++s) {
        EXPECT_TRUE(ids.insert(s->id).second) << "duplicate id " << s->id;
        const QImage img = LoadSkinImage(s->id);
        ASSERT_FALSE(img.isNull()) << s->id << " " << s->file;
        EXPECT_EQ(img.width(), s->width) << s->id;
        EXPECT_EQ(img.height(), s->height) << s->id;
        if (s->kind == SkinKind::Thumb || s->kind == SkinKind::ThumbActive) {
            // The alpha bits are forced on, so that only red, green and blue are compared.
            EXPECT_EQ(img.pixel(0, 0) | 0xFF000000u, kSkinKeyColour) << s->id;
        }
    }
    EXPECT_EQ(FindSkin(281)->width, 58);
    EXPECT_EQ(FindSkin(358)->height, 25);
    EXPECT_EQ(FindSkin(284)->width, kMainWidth);
    EXPECT_EQ(FindSkin(285)->height, kMainHeight);
    EXPECT_EQ(FindSkin(12345), nullptr);
    EXPECT_TRUE(LoadSkinImage(12345).isNull());
}

// The faders' thumbs must not bleed the key colour at their edges.
TEST(SkinTable, ThumbsHaveNoMixedKeyPixels)
{
    for (int id : {358, 282, 218, 219}) {
        const QImage img = LoadSkinImage(id);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y) | 0xFF000000u;
                // Catches colours close to the key: 210, 40, 205 would fail, since it is not
                // masked out and would show as a pink edge.
                const bool magentaish = qRed(p) > 200 && qBlue(p) > 200 && qGreen(p) < 80;
                ASSERT_TRUE(p == kSkinKeyColour || !magentaish) << id << " at " << x << "," << y;
            }
    }
}

} // namespace
