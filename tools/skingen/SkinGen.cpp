// Skin generator: draws every bitmap of the skin table (controls/SkinIds.h) as a PNG file.
// The look is a dark hardware panel: graphite faces, teal for what is on, amber marks.
//   skingen <output folder>

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/SkinIds.h"
#include "controls/SliderGeometry.h"
#include "tools/skingen/DelaySkins.h"
#include "tools/skingen/PageSkins.h"
#include "view/MainLayout.h"

namespace {

// Most skins are RGB32 images without transparency, so the corners outside a rounded face are
// filled with kPanel and blend into a panel of that colour.
const QColor kPanel(0x1d, 0x23, 0x31);
const QColor kPanelDeep(0x14, 0x19, 0x23);
const QColor kPanelEdge(0x34, 0x3e, 0x55);
const QColor kText(0xe2, 0xe7, 0xef);
const QColor kTextDim(0x8c, 0x97, 0xab);
const QColor kTeal(0x12, 0xa4, 0xaa);
const QColor kTealDeep(0x0b, 0x6a, 0x70);
const QColor kAmber(0xf2, 0xb1, 0x34);

bool IsChinese(const SkinInfo& s) { return s.lang == SkinLang::Chinese; }

// Pixel sizes tie the text to the bitmap rather than to a screen resolution, and full hinting
// snaps the strokes to the pixel grid, which keeps captions of 8 to 15 pixels crisp.
QFont FaceFont(bool chinese, int pixelSize, bool bold = true)
{
    QFont f(chinese ? QStringLiteral("Noto Sans CJK SC") : QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// The test is by UTF-16 unit. 0x2E80 is where the CJK blocks begin; the units above it count as
// well, among them surrogates, so a rare ideograph outside the basic plane is also caught. An
// empty string gives false.
bool HasCjk(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x2E80)
            return true;
    return false;
}

// The font follows the characters of the text, not the skin's language: a Latin caption on a
// Chinese skin still gets the Latin face.
QFont TextFont(const QString& text, int pixelSize, bool bold = true)
{
    return FaceFont(HasCjk(text), pixelSize, bold);
}

// A labelled push face: graphite when off, teal when on; hover brightens the rim.
void DrawFace(QImage& img, const SkinInfo& s)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    img.fill(kPanel);
    // The half-pixel inset centres the one-pixel rim on the outermost pixels: a 60 wide image
    // gives 0.5 to 59.5, so the rim fills columns 0 and 59 without blurring.
    const QRectF r = QRectF(img.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // LitHover sets both flags, while Pressed sets neither, so a pressed face has the plain rim
    // and the sunken gradient.
    const bool lit = s.state == SkinState::Lit || s.state == SkinState::LitHover;
    const bool hover = s.state == SkinState::Hover || s.state == SkinState::LitHover;
    const bool pressed = s.state == SkinState::Pressed;
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (lit) {
        g.setColorAt(0, hover ? QColor(0x2c, 0xc4, 0xc9) : QColor(0x1b, 0xae, 0xb4));
        g.setColorAt(1, hover ? QColor(0x12, 0x7c, 0x82) : kTealDeep);
    } else if (pressed) {
        // The gradient is turned round, dark at the top, so that the face looks pushed in.
        g.setColorAt(0, QColor(0x1f, 0x25, 0x32));
        g.setColorAt(1, QColor(0x2c, 0x34, 0x45));
    } else {
        g.setColorAt(0, hover ? QColor(0x4c, 0x57, 0x6e) : QColor(0x3c, 0x45, 0x59));
        g.setColorAt(1, hover ? QColor(0x35, 0x3e, 0x52) : QColor(0x2a, 0x31, 0x41));
    }
    // Low faces get smaller corners: a 12 pixel image has r.height() 11 and radius 2.75, while a
    // 20 pixel one reaches the limit of 4.
    const qreal radius = std::min<qreal>(4.0, r.height() / 4);
    p.setPen(QPen(hover ? kTeal.lighter(130) : (lit ? kTeal.lighter(150) : QColor(0x55, 0x60, 0x78)), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    // A thin highlight along the top edge, as on a moulded key.
    if (!pressed) {
        p.setPen(QPen(QColor(255, 255, 255, lit ? 70 : 40), 1));
        p.drawLine(QPointF(r.left() + radius, r.top() + 1.5), QPointF(r.right() - radius, r.top() + 1.5));
    }
    const QString text = QString::fromUtf8(s.text);
    if (!text.isEmpty()) {
        // The size is about half the face's height within fixed limits: 24 pixels high gives 24 *
        // 52 / 100 = 12, and 40 gives 20, cut to 15. Chinese text gets a larger share and a higher
        // minimum, as its characters are denser: 24 high gives 13.
        int px = std::max(9, std::min(img.height() * 52 / 100, 15));
        if (HasCjk(text))
            px = std::max(10, std::min(img.height() * 58 / 100, 15));
        QFont f = TextFont(text, px);
        // Shrink long captions until they fit the face.
        while (px > 8 && QFontMetrics(f).horizontalAdvance(text) > img.width() - 8) {
            // The loop leaves four pixels free on each side. It ends at 8 pixels even if the
            // caption is still too wide, so a new long caption needs a look at the result.
            f.setPixelSize(--px);
        }
        p.setFont(f);
        QRectF tr = r;
        // The caption moves one pixel right and down along with the pressed key.
        if (pressed)
            tr.translate(1, 1);
        // The dark copy one pixel lower must be painted first; it serves as a shadow under the
        // real text.
        p.setPen(QColor(0, 0, 0, 110));
        p.drawText(tr.translated(0, 1), Qt::AlignCenter, text);
        p.setPen(lit ? QColor(255, 255, 255) : (hover ? QColor(255, 255, 255) : kText));
        p.drawText(tr, Qt::AlignCenter, text);
    }
}

void DrawLed(QImage& img, const SkinInfo& s)
{
    img.fill(kPanel);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The two-pixel inset keeps the 1.2 pixel outline inside the image.
    const QRectF r = QRectF(img.rect()).adjusted(2, 2, -2, -2);
    p.setPen(QPen(QColor(0x0c, 0x10, 0x17), 1.2));
    // The gradient's centre lies up and to the left of the lamp's, so the light seems to fall from
    // there. A 12 pixel image has r.width() 8 and a gradient radius of 5; beyond it the last
    // colour continues.
    QRadialGradient g(r.center() - QPointF(1.5, 1.5), r.width() / 1.6);
    if (s.state == SkinState::Lit) {
        g.setColorAt(0, QColor(0xff, 0xe3, 0x9a));
        g.setColorAt(0.6, kAmber);
        g.setColorAt(1, QColor(0xa8, 0x6a, 0x10));
    } else {
        g.setColorAt(0, s.state == SkinState::Hover ? QColor(0x6e, 0x7b, 0x95) : QColor(0x55, 0x5f, 0x74));
        g.setColorAt(1, QColor(0x26, 0x2c, 0x3a));
    }
    p.setBrush(g);
    p.drawEllipse(r);
}

void DrawArrow(QImage& img, const SkinInfo& s)
{
    // The push face is painted from a copy of the record, since s is const. DrawFace's painter has
    // ended when it returns; an image takes one painter at a time, so the one for the arrow is
    // opened after that.
    SkinInfo face = s;
    face.text = "";
    DrawFace(img, face);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal cx = img.width() / 2.0, cy = img.height() / 2.0;
    QPainterPath tri;
    // Both triangles are 8 wide and 5 high round the image's centre. Draw sends just the two arrow
    // kinds here, so the other branch is the arrow down.
    if (s.kind == SkinKind::ArrowUp) {
        tri.moveTo(cx - 4, cy + 2);
        tri.lineTo(cx + 4, cy + 2);
        tri.lineTo(cx, cy - 3);
    } else {
        tri.moveTo(cx - 4, cy - 2);
        tri.lineTo(cx + 4, cy - 2);
        tri.lineTo(cx, cy + 3);
    }
    tri.closeSubpath();
    p.fillPath(tri, s.state == SkinState::Hover ? kAmber : kText);
}

void DrawDropFace(QImage& img, const SkinInfo& s)
{
    img.fill(kPanel);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(img.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool hover = s.state == SkinState::Hover;
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, hover ? QColor(0x3f, 0x4d, 0x66) : QColor(0x33, 0x3e, 0x54));
    g.setColorAt(1, hover ? QColor(0x2c, 0x37, 0x4c) : QColor(0x24, 0x2d, 0x3f));
    // A stop set again at the same position replaces its colour, so these two lines override the
    // gradient chosen above.
    if (s.state == SkinState::Pressed) {
        g.setColorAt(0, kTealDeep);
        g.setColorAt(1, QColor(0x0a, 0x4f, 0x54));
    }
    p.setPen(QPen(hover ? kTeal : QColor(0x52, 0x5e, 0x77), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 3, 3);
    // The arrow lives in the right 20 pixels that the caption leaves free.
    const qreal ax = img.width() - 10.5, ay = img.height() / 2.0;
    p.setPen(QPen(QColor(0x52, 0x5e, 0x77), 1));
    // The divider and the arrow's centre are ten pixels apart: in a 100 pixel image they are at
    // 79.5 and 89.5. The half pixel keeps the line in one column.
    p.drawLine(QPointF(img.width() - 20.5, 4), QPointF(img.width() - 20.5, img.height() - 4));
    QPainterPath tri;
    tri.moveTo(ax - 4, ay - 2);
    tri.lineTo(ax + 4, ay - 2);
    tri.lineTo(ax, ay + 3);
    tri.closeSubpath();
    p.fillPath(tri, hover ? kAmber : kText);
}

// Light keys, unlike the dark push faces. No caption is painted here; s.text is not read.
void DrawKeyFace(QImage& img, const SkinInfo& s)
{
    img.fill(kPanel);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(img.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (s.state == SkinState::Lit) {
        g.setColorAt(0, QColor(0xf8, 0xcc, 0x6a));
        g.setColorAt(1, QColor(0xd9, 0x98, 0x22));
    } else if (s.state == SkinState::Hover) {
        g.setColorAt(0, QColor(0xe4, 0xea, 0xf1));
        g.setColorAt(1, QColor(0xbe, 0xc8, 0xd5));
    } else {
        g.setColorAt(0, QColor(0xc7, 0xcf, 0xda));
        g.setColorAt(1, QColor(0x9d, 0xa8, 0xb8));
    }
    p.setPen(QPen(QColor(0x10, 0x14, 0x1c), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 3, 3);
}

// Shares its name with a helper in DelaySkins.cpp; both are in unnamed namespaces, so they do not
// clash at link time. The push face goes first and the symbol over it.
void DrawSpeaker(QImage& img, const SkinInfo& s)
{
    SkinInfo face = s;
    face.text = "";
    DrawFace(img, face);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = s.state == SkinState::Lit || s.state == SkinState::LitHover;
    // Lit means white with sound waves; the other states get red ink and a cross, so the two can
    // be told apart by shape as well as by colour.
    const QColor ink = on ? QColor(255, 255, 255) : QColor(0xc8, 0x5a, 0x5a);
    const qreal cy = img.height() / 2.0, x0 = img.width() / 2.0 - 9;
    QPainterPath body;
    body.moveTo(x0, cy - 3);
    body.lineTo(x0 + 4, cy - 3);
    body.lineTo(x0 + 9, cy - 7);
    body.lineTo(x0 + 9, cy + 7);
    body.lineTo(x0 + 4, cy + 3);
    body.lineTo(x0, cy + 3);
    body.closeSubpath();
    p.fillPath(body, ink);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    if (on) {
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -50 and spanning 100 degrees opens the wave evenly to the right.
        p.drawArc(QRectF(x0 + 7, cy - 5, 8, 10), -50 * 16, 100 * 16);
        p.drawArc(QRectF(x0 + 8, cy - 8, 12, 16), -50 * 16, 100 * 16);
    } else {
        p.drawLine(QPointF(x0 + 12, cy - 4), QPointF(x0 + 19, cy + 4));
        p.drawLine(QPointF(x0 + 12, cy + 4), QPointF(x0 + 19, cy - 4));
    }
}

void DrawWindowIcon(QImage& img, const SkinInfo& s)
{
    // The text picks the symbol and is not painted: "close" gives the cross and a red hover, other
    // texts give the low bar and a grey hover.
    const bool close = QString::fromUtf8(s.text) == QLatin1String("close");
    const bool hover = s.state == SkinState::Hover;
    img.fill(kPanelDeep);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (hover) {
        p.setPen(Qt::NoPen);
        p.setBrush(close ? QColor(0xc4, 0x2b, 0x2b) : QColor(0x3a, 0x44, 0x5a));
        p.drawRoundedRect(QRectF(img.rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
    p.setPen(QPen(hover ? QColor(255, 255, 255) : kText, 1.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(img.width() / 2.0, img.height() / 2.0);
    if (close) {
        p.drawLine(c + QPointF(-4.5, -4.5), c + QPointF(4.5, 4.5));
        p.drawLine(c + QPointF(-4.5, 4.5), c + QPointF(4.5, -4.5));
    } else {
        p.drawLine(c + QPointF(-5, 3.5), c + QPointF(5, 3.5));
    }
}

// Ties a fader's dB marks to pixels. A value is (dB + offset) / scale, and the position along the
// travel counts the other way, valueTop - value, so the loudest mark is at the top.
struct FaderScale {
    SliderTravel travel;
    int grooveX;   // thumb centre column
    int valueTop;  // value at the top of the travel
    // scale is the dB of one value step; offset is what brings the lowest mark to value 0.
    double scale, offset;
    std::vector<int> marksDb;
};

// s.text names the variant, and a text other than the two tested gets the last scale. It must not
// be null, since a std::string is built from it.
FaderScale ScaleOf(const SkinInfo& s)
{
    const std::string variant = s.text;
    // In each variant the first mark has to come out at valueTop and the last at 0. Here 6 + 60 =
    // 66 and -60 + 60 = 0; for the band (20 + 20) / 0.1 = 400.
    if (variant == "input")
        return {{160, 25, 12, 12, 0, 66}, 37 + 6, 66, 1.0, 60.0, {6, 0, -10, -20, -30, -40, -50, -60}};
    if (variant == "band")
        return {{64, 22, 5, 1, 0, 400}, 7 + 5, 400, 0.1, 20.0, {20, 10, 0, -10, -20}};
    return {{130, 25, 5, 1, 0, 60}, 32 + 6, 60, 1.0, 60.0, {0, -10, -20, -30, -40, -50, -60}};
}

// Adding 0.5 before the cast rounds to the nearest step, which matters because 0.1 has no exact
// binary form. For the band, 10 dB gives 30 / 0.1 = 300 and position 400 - 300 = 100. The cast
// cuts towards zero, so db must not be below -offset.
int DbToPixel(const FaderScale& f, int db)
{
    const int value = static_cast<int>((db + f.offset) / f.scale + 0.5);
    return f.travel.PosToPixel(f.valueTop - value);
}

void DrawTrack(QImage& img, const SkinInfo& s)
{
    const FaderScale f = ScaleOf(s);
    const bool lit = s.kind == SkinKind::TrackActive;
    QPainter p(&img);
    QLinearGradient bg(0, 0, img.width(), 0);
    bg.setColorAt(0, kPanel);
    bg.setColorAt(1, QColor(0x19, 0x1f, 0x2b));
    p.fillRect(img.rect(), bg);
    p.setRenderHint(QPainter::Antialiasing);
    // Groove and ticks both go through PosToPixel, which keeps them in step when the travel
    // changes. The groove then runs three pixels past each end.
    const int top = f.travel.PosToPixel(f.travel.minimum);
    const int bottom = f.travel.PosToPixel(f.travel.maximum);
    const bool band = std::string(s.text) == "band";
    // Groove.
    const QRectF groove(f.grooveX - 2, top - 3, 4, bottom - top + 6);
    p.setPen(QPen(QColor(0x0a, 0x0d, 0x13), 1));
    p.setBrush(QColor(0x0f, 0x13, 0x1b));
    p.drawRoundedRect(groove, 2, 2);
    if (lit) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x12, 0xa4, 0xaa, 150));
        p.drawRoundedRect(groove.adjusted(1, 1, -1, -1), 1, 1);
    }
    // Scale: ticks at every mark, labels on the left where there is room.
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont font = FaceFont(false, band ? 7 : 9, false);
    p.setFont(font);
    for (int db : f.marksDb) {
        const int y = DbToPixel(f, db);
        const bool zero = db == 0;
        p.setPen(zero ? kAmber : kTextDim);
        // Band tracks get short ticks at both edges and no labels; the continue skips the label
        // code.
        if (band) {
            p.drawLine(1, y, 4, y);
            p.drawLine(img.width() - 4, y, img.width() - 2, y);
            continue;
        }
        // With grooveX 43 the ticks span 31 to 38 and 48 to 53, clear of the groove, and the
        // label's box is 29 wide, ending before the left tick.
        p.drawLine(f.grooveX - 12, y, f.grooveX - 5, y);
        p.drawLine(f.grooveX + 5, y, f.grooveX + 10, y);
        // QString::number writes the minus itself, but a plus has to be added: 6 becomes "+6" and
        // 0 stays "0".
        const QString label = db > 0 ? QStringLiteral("+%1").arg(db) : QString::number(db);
        p.setPen(zero ? kAmber : kText);
        p.drawText(QRect(0, y - 6, f.grooveX - 14, 12), Qt::AlignRight | Qt::AlignVCenter, label);
    }
}

// Thumbs are drawn without antialiasing so that no pixel mixes with the key colour.
void DrawThumb(QImage& img, const SkinInfo& s)
{
    const bool lit = s.kind == SkinKind::ThumbActive;
    // The key colour must fill the image before the cap is painted, since it shows wherever the
    // cap does not reach.
    img.fill(QColor::fromRgba(kSkinKeyColour));
    QPainter p(&img);
    const int w = img.width(), h = img.height();
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0xd9, 0xde, 0xe6));
    g.setColorAt(0.45, QColor(0x9a, 0xa3, 0xb1));
    g.setColorAt(0.55, QColor(0x7f, 0x88, 0x96));
    g.setColorAt(1, QColor(0xb8, 0xbf, 0xca));
    // Chamfered cap: the corners stay key-coloured.
    QPolygon cap;
    // The points name pixels, so the far edges are w - 1 and h - 1. Each slanted side skips one
    // pixel, and just the four corner pixels keep the key colour.
    cap << QPoint(1, 0) << QPoint(w - 2, 0) << QPoint(w - 1, 1) << QPoint(w - 1, h - 2)
        << QPoint(w - 2, h - 1) << QPoint(1, h - 1) << QPoint(0, h - 2) << QPoint(0, 1);
    p.setPen(QColor(0x1a, 0x1e, 0x26));
    p.setBrush(g);
    p.drawPolygon(cap);
    const int mid = h / 2;
    p.setPen(lit ? kTeal.lighter(120) : QColor(0x20, 0x24, 0x2c));
    p.drawLine(2, mid, w - 3, mid);
    if (lit)
        p.drawLine(2, mid - 1, w - 3, mid - 1);
    p.setPen(QColor(0x5a, 0x62, 0x70));
    // Grip ridges on both sides of the centre line; the test drops those that would touch the
    // cap's edge. A cap 12 high has mid 6: rows 3 and 9 are drawn, rows 0 and 12 are left out.
    for (int dy : {-6, -3, 3, 6})
        if (mid + dy > 1 && mid + dy < h - 2)
            p.drawLine(3, mid + dy, w - 4, mid + dy);
}

// Takes the painter's antialiasing as it stands; DrawPanel, called just before it, has turned that
// on.
void DrawScrew(QPainter& p, QPointF c)
{
    QRadialGradient g(c - QPointF(1, 1), 4);
    g.setColorAt(0, QColor(0x6a, 0x74, 0x87));
    g.setColorAt(1, QColor(0x22, 0x28, 0x35));
    p.setPen(QPen(QColor(0x0e, 0x12, 0x19), 1));
    p.setBrush(g);
    p.drawEllipse(c, 3.5, 3.5);
    p.setPen(QPen(QColor(0x12, 0x16, 0x1e), 1.2));
    p.drawLine(c + QPointF(-2, 2), c + QPointF(2, -2));
}

// Draws the frame, and a heading if caption is not empty. Antialiasing stays on afterwards, which
// callers that want sharp lines must undo.
void DrawPanel(QPainter& p, const QRectF& r, const QString& caption, bool chinese)
{
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x22, 0x29, 0x38));
    g.setColorAt(1, QColor(0x1a, 0x20, 0x2c));
    p.setPen(QPen(kPanelEdge, 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 6, 6);
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 5, 5);
    if (!caption.isEmpty()) {
        QFont f = FaceFont(chinese, chinese ? 12 : 11, true);
        if (!chinese)
            f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        p.setFont(f);
        const QString text = chinese ? caption : caption.toUpper();
        // Measured once the letter spacing is set, so that the width includes it.
        const int tw = QFontMetrics(f).horizontalAdvance(text);
        p.setPen(QPen(kTeal, 2));
        // At r.top() + 14 the dash is level with the middle of the caption's box, which runs from
        // 4 to 24.
        p.drawLine(QPointF(r.left() + 12, r.top() + 14), QPointF(r.left() + 18, r.top() + 14));
        p.setPen(kTextDim);
        p.drawText(QRectF(r.left() + 24, r.top() + 4, tw + 4, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

void DrawTitleBar(QPainter& p, int width, int height, bool chinese)
{
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, QColor(0x27, 0x2f, 0x40));
    g.setColorAt(1, QColor(0x16, 0x1b, 0x26));
    p.fillRect(QRect(0, 0, width, height), g);
    p.setPen(QPen(kTeal, 2));
    // A two-pixel pen centred on height - 1 covers the bar's last two rows and does not spill
    // below it.
    p.drawLine(0, height - 1, width, height - 1);
    p.setRenderHint(QPainter::Antialiasing);
    QFont brand = FaceFont(false, 20, true);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(brand);
    p.setPen(kText);
    p.drawText(QRect(16, 0, 200, height), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("R4M-T"));
    // The measured width places what follows: the amber divider 12 pixels after the name and the
    // subtitle 24 after. The string here must equal the one drawn above, or both would shift.
    const int bw = QFontMetrics(brand).horizontalAdvance(QStringLiteral("R4M-T"));
    p.setPen(QPen(kAmber, 2));
    p.drawLine(QPointF(16 + bw + 12, 12), QPointF(16 + bw + 12, height - 12));
    p.setFont(FaceFont(chinese, 13, false));
    p.setPen(kTextDim);
    p.drawText(QRect(16 + bw + 24, 0, 420, height), Qt::AlignLeft | Qt::AlignVCenter,
               chinese ? QStringLiteral("六通道数字音频处理器 · 调音") : QStringLiteral("Six-channel DSP tuning"));
}

// A recessed field under a numeric edit: the edit draws its white text over it.
void DrawWell(QPainter& p, const LayoutRect& r)
{
    p.setRenderHint(QPainter::Antialiasing);
    // An edit at x 100 and 40 wide gets a well from 98.5 to 141.5: a one-pixel rim with one dark
    // pixel between it and the edit.
    const QRectF f(r.x - 1.5, r.y - 1.5, r.w + 3, r.h + 3);
    p.setPen(QPen(QColor(0x0a, 0x0d, 0x13), 1));
    p.setBrush(QColor(0x0f, 0x13, 0x1b));
    p.drawRoundedRect(f, 3, 3);
    p.setPen(QPen(QColor(255, 255, 255, 22), 1));
    p.drawLine(QPointF(f.left() + 3, f.bottom() + 0.5), QPointF(f.right() - 3, f.bottom() + 0.5));
}

void DrawLabel(QPainter& p, const LayoutLabel& l, bool chinese)
{
    const QString text = QString::fromUtf8(chinese ? l.chinese : l.english);
    QFont f = FaceFont(chinese, chinese ? 12 : 11, l.heading);
    if (l.heading && !chinese)
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    p.setFont(f);
    const int align = l.align == LabelAlign::Centre ? Qt::AlignHCenter
                      : l.align == LabelAlign::Right ? Qt::AlignRight
                                                      : Qt::AlignLeft;
    const QRect r(l.rect.x, l.rect.y, l.rect.w, l.rect.h);
    // Headings carry an amber dash at the left edge of their rectangle, so their text starts 10
    // pixels in. The dash stays at the left whatever the label's alignment.
    if (l.heading) {
        p.setPen(QPen(kAmber, 2));
        p.drawLine(r.left(), r.center().y() + 1, r.left() + 4, r.center().y() + 1);
        p.setPen(kText);
        p.drawText(r.adjusted(10, 0, 0, 0), align | Qt::AlignVCenter, chinese ? text : text.toUpper());
        return;
    }
    p.setPen(kTextDim);
    p.drawText(r, align | Qt::AlignVCenter, text);
}

// Paints from back to front: ground, title bar, panels, wells, labels, rim. Panels are filled
// opaquely, so wells or labels painted earlier would vanish.
void DrawMainBack(QImage& img, const SkinInfo& s)
{
    const bool chinese = IsChinese(s);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, img.height());
    g.setColorAt(0, QColor(0x17, 0x1c, 0x27));
    g.setColorAt(1, QColor(0x10, 0x14, 0x1c));
    p.fillRect(img.rect(), g);
    // Fine brushed texture: faint horizontal lines.
    p.setPen(QColor(255, 255, 255, 6));
    for (int y = kTitleBarHeight; y < img.height(); y += 3)
        p.drawLine(0, y, img.width(), y);
    DrawTitleBar(p, img.width(), kTitleBarHeight, chinese);
    for (const LayoutPanel& panel : MainPanels()) {
        // A panel at x 10, 100 wide, becomes 10.5 to 109.5, which puts its rim in columns 10 and
        // 109, inside its own rectangle.
        const QRectF r(panel.rect.x + 0.5, panel.rect.y + 0.5, panel.rect.w - 1, panel.rect.h - 1);
        DrawPanel(p, r, QString::fromUtf8(chinese ? panel.chinese : panel.english), chinese);
        // Three corners get a screw; the top left one is where DrawPanel writes the caption.
        DrawScrew(p, r.topRight() + QPointF(-9, 9));
        DrawScrew(p, r.bottomRight() + QPointF(-9, -9));
        DrawScrew(p, r.bottomLeft() + QPointF(9, -9));
    }
    for (const LayoutEntry& e : MainLayout())
        if (e.role == CtrlRole::NumEdit && !e.hidden)
            DrawWell(p, e.rect);
    for (const LayoutLabel& l : MainLabels())
        DrawLabel(p, l, chinese);
    // The frame of the window: it is clipped two pixels inside, so the rim sits there.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0x3a, 0x45, 0x5e));
    // The brush left by the wells would otherwise fill the whole window.
    p.setBrush(Qt::NoBrush);
    // drawRect reaches one pixel past its width: in an 800 pixel image the rim runs from column 2
    // to 797, which leaves two columns outside on each side.
    p.drawRect(2, 2, img.width() - 5, img.height() - 5);
}

// The program's icon: a response curve over a fader cap on the panel's graphite.
void DrawAppIcon(QImage& img, const SkinInfo&)
{
    // Draw hands over an RGB32 image, which cannot hold transparent corners, so it is replaced by
    // an ARGB one of the same size. The new image has undefined pixels until it is filled.
    img = QImage(img.size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = img.width(), h = img.height();
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0x2c, 0x34, 0x47));
    g.setColorAt(1, QColor(0x14, 0x19, 0x23));
    p.setPen(QPen(kTeal, w / 24));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(w * 0.04, h * 0.04, w * 0.92, h * 0.92), w * 0.2, w * 0.2);
    QPainterPath curve;
    for (int i = 0; i <= 40; ++i) {
        const double x = w * (0.16 + 0.68 * i / 40.0);
        // One full sine period that fades along the way: at i = 10 the curve rises to about 0.39
        // of the height, at i = 30 it dips just to 0.66.
        const double y = h * (0.55 - 0.2 * std::sin(i / 40.0 * 6.283) * std::exp(-i / 50.0));
        // The first point must be a moveTo, or the path would start with a line from the image's
        // corner.
        i == 0 ? curve.moveTo(x, y) : curve.lineTo(x, y);
    }
    p.setPen(QPen(kAmber, w / 14, Qt::SolidLine, Qt::RoundCap));
    // drawPath also fills with the current brush, so the body's gradient has to be switched off
    // first.
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(QPen(kText, w / 20, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(w * 0.2, h * 0.8), QPointF(w * 0.8, h * 0.8));
}

void DrawDialogBack(QImage& img, const SkinInfo& s)
{
    const bool chinese = IsChinese(s);
    // This colour stays visible in the corners outside the rounded panel.
    img.fill(QColor(0x14, 0x19, 0x23));
    QPainter p(&img);
    DrawPanel(p, QRectF(0.5, 0.5, img.width() - 1, img.height() - 1),
              chinese ? QStringLiteral("延时管理") : QStringLiteral("Delay manager"), chinese);
    DrawDelayCar(p, chinese);
}

void DrawPicture(QImage& img, const SkinInfo&)
{
    img.fill(QColor(0x14, 0x19, 0x23));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath wave;
    for (int x = 0; x <= 44; ++x) {
        // A fading sine round y 26: it rises to about 15 at x = 11 and falls to about 32 at x =
        // 33. With the offset of 8 it ends in column 52, before the text at 58.
        const double y = 26 - 14 * std::sin(x / 44.0 * 6.283) * std::exp(-x / 40.0);
        x == 0 ? wave.moveTo(8 + x, y) : wave.lineTo(8 + x, y);
    }
    p.setPen(QPen(kTeal, 2.2));
    p.drawPath(wave);
    QFont f = FaceFont(false, 22, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(f);
    p.setPen(kText);
    p.drawText(QRect(58, 0, img.width() - 58, img.height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("R4M-T"));
}

// Makes one skin at the size in its record. The first fill is needed because a new QImage has
// undefined pixels. The image goes to the painters by reference, which lets DrawAppIcon replace it
// with one of another format.
QImage Draw(const SkinInfo& s)
{
    QImage img(s.width, s.height, QImage::Format_RGB32);
    img.fill(kPanel);
    switch (s.kind) {
    case SkinKind::Track:
    case SkinKind::TrackActive: DrawTrack(img, s); break;
    case SkinKind::Thumb:
    case SkinKind::ThumbActive: DrawThumb(img, s); break;
    case SkinKind::MainBack: DrawMainBack(img, s); break;
    case SkinKind::PageBack: DrawOutputPageBack(img, s); break;
    case SkinKind::DialogBack: DrawDialogBack(img, s); break;
    case SkinKind::Picture: DrawPicture(img, s); break;
    case SkinKind::Face: DrawFace(img, s); break;
    case SkinKind::Led: DrawLed(img, s); break;
    case SkinKind::ArrowUp:
    case SkinKind::ArrowDown: DrawArrow(img, s); break;
    case SkinKind::DropFace: DrawDropFace(img, s); break;
    case SkinKind::KeyFace: DrawKeyFace(img, s); break;
    case SkinKind::Speaker: DrawSpeaker(img, s); break;
    case SkinKind::WindowIcon: DrawWindowIcon(img, s); break;
    case SkinKind::AppIcon: DrawAppIcon(img, s); break;
    }
    return img;
}

// The program's icon for the desktop's menu, in the icon theme's usual sizes; drawn at
// each size rather than scaled, so the small ones stay sharp.
constexpr int kThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Stops at the first icon that cannot be saved; those written before it stay on disk.
bool WriteThemeIcons(const QString& out)
{
    for (int size : kThemeIconSizes) {
        // Both %2 marks take the size, so 48 gives "48x48/apps".
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(out).arg(size);
        // Creates missing parents and accepts a folder that exists. If it fails, the save below
        // fails too and reports it.
        QDir().mkpath(folder);
        QImage img(size, size, QImage::Format_ARGB32);
        DrawAppIcon(img, SkinInfo{});
        if (!img.save(folder + QStringLiteral("/r4m-t.png"), "PNG")) {
            std::fprintf(stderr, "cannot write the %dx%d icon in %s\n", size, size, qPrintable(out));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QGuiApplication, which picks its platform when it is constructed;
    // "offscreen" lets the tool run without a display. The application object itself is needed for
    // fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // QGuiApplication takes argc by reference and removes the options it knows, so this counts
    // what is left.
    if (argc < 2) {
        std::fprintf(stderr, "usage: skingen <output folder> [icon theme folder]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    int written = 0;
    // The end pointer is one past the last entry, so an empty table writes nothing and still
    // succeeds.
    for (const SkinInfo* s = SkinTableBegin(); s != SkinTableEnd(); ++s) {
        const QImage img = Draw(*s);
        const QString path = QDir(out).filePath(QString::fromUtf8(s->file));
        // One failed file ends the run with code 1, leaving the earlier ones in place; code 2 is
        // kept for a missing argument.
        if (!img.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        ++written;
    }
    std::printf("%d skins written to %s\n", written, qPrintable(out));
    // The icon folder is optional, and it is reached after the whole skin table has been written.
    if (argc > 2) {
        if (!WriteThemeIcons(QString::fromLocal8Bit(argv[2])))
            return 1;
        std::printf("menu icons written to %s\n", argv[2]);
    }
    return 0;
}
