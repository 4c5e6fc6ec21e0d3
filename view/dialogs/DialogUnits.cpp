#include "view/dialogs/DialogUnits.h"

#include <QFontMetrics>

#include "app/AppGlobals.h"
#include "controls/ControlFonts.h"

namespace {
// A template's point size at the fixed 96 dots per inch, rounded as the dialog manager does.
constexpr int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

// Rounds half away from zero, as the system's MulDiv.
int MulDiv(int value, int numerator, int denominator)
{
    const long long p = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(p >= 0 ? (p + half) / denominator : (p - half) / denominator);
}

constexpr int kTemplatePoints = 10;
// The System font is the bold 16-pixel cell font of the old screen drivers.
constexpr int kSystemCellHeight = 16;
} // namespace

CDialogUnits::CDialogUnits(const QFont& templateFont) : m_font(templateFont)
{
    const QFontMetrics fm(templateFont);
    const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_nBaseX = (letters / 26 + 1) / 2;
    m_nBaseY = fm.height();
}

const CDialogUnits& CDialogUnits::Arial10()
{
    static const CDialogUnits units(ArialFont(PointsToPixels(kTemplatePoints)));
    return units;
}

const CDialogUnits& CDialogUnits::System10()
{
    static const CDialogUnits units(ArialCellFont(kSystemCellHeight, QFont::Bold));
    return units;
}

QFont CDialogUnits::Font(bool chinese) const
{
    QFont f = m_font;
    if (chinese)
        f.setFamilies({QString::fromLatin1(kCjkFamily), QString::fromLatin1(kLatinFamily)});
    return f;
}

int CDialogUnits::X(int units) const { return MulDiv(units, m_nBaseX, 4); }
int CDialogUnits::Y(int units) const { return MulDiv(units, m_nBaseY, 8); }

QRect CDialogUnits::Rect(int x, int y, int cx, int cy) const
{
    // Both corners are converted, so that neighbouring controls meet as in the template.
    return QRect(QPoint(X(x), Y(y)), QPoint(X(x + cx) - 1, Y(y + cy) - 1));
}

QSize CDialogUnits::Size(int cx, int cy) const { return QSize(X(cx), Y(cy)); }
