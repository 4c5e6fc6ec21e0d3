// Dialog units: the compile-time base units must be those of the font that draws the
// texts, or every converted layout is off.
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "controls/ControlFonts.h"
#include "view/output/OutputDlg.h"

namespace {

dlu::CBaseUnits MeasuredBaseUnits(int points)
{
    QFont f = ArialFont(dlu::PointsToPixels(points));
    f.setFamilies({QStringLiteral("Liberation Sans")});
    const QFontMetrics fm(f);
    const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return dlu::FromMetrics(letters, fm.ascent() + fm.descent());
}

TEST(OutputPageUnits, CompiledBaseUnitsMatchTheInstalledFont)
{
    for (int points : {7, 8, 10}) {
        SCOPED_TRACE(points);
        EXPECT_EQ(dlu::ArialBaseUnits(points), MeasuredBaseUnits(points));
    }
}

TEST(OutputPageUnits, TemplateSizesInPixels)
{
    static_assert(kOutputPageUnits == dlu::CBaseUnits{5, 10});
    EXPECT_EQ(kOutputPageTemplateSize, QSize(1255, 419));
    EXPECT_EQ(kOutputPageShownSize, QSize(1018, 150));
    // Edges are converted, not widths: 30 units from 22 ends where 52 does.
    EXPECT_EQ(dlu::Rect(22, 10, 30, 8, kOutputPageUnits).right() + 1, dlu::X(52, kOutputPageUnits));
    EXPECT_EQ(dlu::MulDiv(-5, 1, 2), -3);
}

} // namespace
