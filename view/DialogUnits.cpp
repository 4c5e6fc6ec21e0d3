/*
 * Pairs base units with a matching font for the two template kinds, each built on first use and
 * then shared.
 */
#include "view/DialogUnits.h"

#include "controls/ControlFonts.h"
#include "view/WindowLook.h"

namespace {
// In pixels: (10 * 96 + 36) / 72 gives 13.
constexpr int kTemplatePoints = 10;
} // namespace

CDialogUnits::CDialogUnits(dlu::CBaseUnits base, const QFont& font) : m_base(base), m_font(font) {}

const CDialogUnits& CDialogUnits::Arial10()
{
    static const CDialogUnits units(dlu::ArialBaseUnits(kTemplatePoints),
                                    ArialFont(dlu::PointsToPixels(kTemplatePoints)));
    return units;
}

const CDialogUnits& CDialogUnits::System10()
{
    static const CDialogUnits units(dlu::kSystemBaseUnits, ArialCellFont(dlu::kSystemCellHeight, QFont::Bold));
    return units;
}

QFont CDialogUnits::Font(bool chinese) const
{
    // Changes a copy, so the shared object keeps its Latin font.
    QFont f = m_font;
    if (chinese)
        f.setFamilies({QString::fromLatin1(kCjkFamily), QString::fromLatin1(kLatinFamily)});
    return f;
}
