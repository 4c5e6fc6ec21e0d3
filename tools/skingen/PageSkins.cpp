// The output page's background: the band strip's panel with its row captions and a
// shaded column behind every other band, drawn where the page's controls sit (the same
// dialog-unit table the page is built from).

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "controls/SkinIds.h"
#include "view/output/BandLayout.h"
#include "view/DialogUnits.h"
#include "view/output/OutputPageSize.h"
#include "tools/skingen/PageSkins.h"

namespace {

using namespace band_layout;

const QColor kCaption(0x8c, 0x97, 0xab);
const QColor kEdge(0x34, 0x3e, 0x55);

QFont CaptionFont(bool chinese)
{
    QFont f(chinese ? QStringLiteral("Noto Sans CJK SC") : QStringLiteral("Liberation Sans"));
    // The rows are ten pixels apart: Chinese captions stay light to stay legible.
    f.setPixelSize(9);
    f.setBold(!chinese);
    return f;
}

QRect RowRect(const Row& row, int columnX)
{
    return dlu::Rect(columnX, row.y, row.w, row.h, kOutputPageUnits);
}

} // namespace

void DrawOutputPageBack(QImage& img, const SkinInfo& s)
{
    const bool chinese = s.lang == SkinLang::Chinese;
    img.fill(QColor(0x10, 0x14, 0x1c));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel(0.5, 0.5, kOutputPageShownSize.width() - 1, kOutputPageShownSize.height() - 1);
    QLinearGradient g(panel.topLeft(), panel.bottomLeft());
    g.setColorAt(0, QColor(0x22, 0x29, 0x38));
    g.setColorAt(1, QColor(0x1a, 0x20, 0x2c));
    p.setPen(QPen(kEdge, 1));
    p.setBrush(g);
    p.drawRoundedRect(panel, 6, 6);

    // A lighter column behind every other band, from its number to its bypass button.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 10));
    const int top = dlu::Y(kNumber.y, kOutputPageUnits) - 6;
    const int bottom = kOutputPageShownSize.height() - 3;
    for (int b = 0; b < kBands; b += 2) {
        const int left = dlu::X(kNumberX[static_cast<size_t>(b)], kOutputPageUnits) - 2;
        const int right = b + 1 < kBands ? dlu::X(kNumberX[static_cast<size_t>(b + 1)], kOutputPageUnits) - 3
                                         : kOutputPageShownSize.width() - 4;
        p.drawRect(QRect(left, top, right - left, bottom - top));
    }

    // The rows: a hairline under each edit row and its caption on the left.
    struct Caption {
        const Row* row;
        const char* english;
        const char* chinese;
    };
    const Caption captions[] = {
        {&kNumber, "BAND", "频段"}, {&kFrequency, "Hz", "频率"}, {&kQ, "Q", "Q值"},
        {&kGain, "dB", "增益"},     {&kBypass, "BYP", "直通"},
    };
    p.setFont(CaptionFont(chinese));
    const int captionRight = dlu::X(kEditX[0], kOutputPageUnits) - 3;
    for (const Caption& c : captions) {
        QRect r = RowRect(*c.row, 0);
        r.setLeft(5);
        r.setRight(captionRight);
        if (c.row == &kNumber)
            r.setTop(r.top() - 4);
        p.setPen(kCaption);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(chinese ? c.chinese : c.english));
        if (c.row == &kFrequency || c.row == &kQ || c.row == &kGain) {
            p.setPen(QColor(255, 255, 255, 16));
            p.drawLine(captionRight, r.bottom() + 2, kOutputPageShownSize.width() - 6, r.bottom() + 2);
        }
    }
}
