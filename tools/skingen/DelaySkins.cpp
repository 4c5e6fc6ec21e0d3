/*
 * Paints the car picture of the delay dialog with a painter that the caller has opened. The body
 * is placed once from the listening-position rectangles and handed to each drawing step; seats,
 * names, frames and leads are then offset from it or from PositionRect and EditRect, so a change
 * in that layout moves the picture too. Control runs from DrawDelayCar through body, seats and
 * channels, and the order matters because later shapes cover earlier ones. The helpers set the
 * pens and brushes they need and leave them set.
 */
#include "tools/skingen/DelaySkins.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "view/dialogs/DelayLayout.h"

namespace {

using namespace delaylayout;

const QColor kBody(0x24, 0x2c, 0x3d);
const QColor kBodyDeep(0x1b, 0x21, 0x2e);
const QColor kBodyEdge(0x4f, 0x5c, 0x77);
const QColor kGlass(0x1f, 0x33, 0x45);
const QColor kSeat(0x2f, 0x38, 0x4c);
const QColor kSeatEdge(0x4a, 0x56, 0x6e);
const QColor kText(0xe2, 0xe7, 0xef);
const QColor kTextDim(0x8c, 0x97, 0xab);
const QColor kTeal(0x12, 0xa4, 0xaa);

// The values index kNames and are the argument of EditRect, so the rows of kNames must keep this
// order. DrawName prints the value plus one: kFrontLeft is CH1 and kSub is CH6.
enum Channel { kFrontLeft, kFrontRight, kRearLeft, kRearRight, kCentre, kSub };

struct ChannelName {
    const char* english;
    const char* chinese;
};
const ChannelName kNames[kChannels] = {
    {"Front left", "前左"}, {"Front right", "前右"}, {"Rear left", "后左"},
    {"Rear right", "后右"}, {"Center", "中置"},      {"Sub", "超低"},
};

// Sizes are in pixels, not points, so the text fits the bitmap whatever resolution the platform
// reports.
QFont Font(bool chinese, int pixelSize, bool bold)
{
    QFont f(chinese ? QStringLiteral("Noto Sans CJK SC") : QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// The car's outline: the front seats sit under the three front positions, the bench
// under the rear one, and the body leaves the side edits and their spins outside.
QRectF CarBody()
{
    // QRect::center() names a whole pixel; the added 1 moves the mean to the middle of that pixel.
    // Centres at 50 and 150 give (50 + 150 + 1) / 2 = 100.5. The body is 178 wide and runs from y
    // 42 to 354, and QRectF::bottom() returns exactly 354, without the one less of QRect.
    const QRect left = PositionRect(0), right = PositionRect(2);
    const qreal centre = (left.center().x() + right.center().x() + 1) / 2.0;
    const qreal half = 89;
    return QRectF(centre - half, 42, 2 * half, 312);
}

void DrawBody(QPainter& p, const QRectF& car)
{
    // Mirrors, then the body over them.
    p.setPen(QPen(kBodyEdge, 1.5));
    p.setBrush(kBodyDeep);
    // One outline serves both flanks: side is the outward direction, so x + side * 13 lies 13
    // pixels outside the body either way. The inner edge lies on the flank, where the body's rim
    // covers it.
    for (qreal side : {-1.0, 1.0}) {
        const qreal x = side < 0 ? car.left() : car.right();
        QPainterPath mirror;
        mirror.moveTo(x, car.top() + 112);
        mirror.lineTo(x + side * 13, car.top() + 106);
        mirror.lineTo(x + side * 13, car.top() + 120);
        mirror.lineTo(x, car.top() + 124);
        mirror.closeSubpath();
        p.drawPath(mirror);
    }
    QLinearGradient g(car.topLeft(), car.topRight());
    g.setColorAt(0, kBodyDeep);
    g.setColorAt(0.5, kBody);
    g.setColorAt(1, kBodyDeep);
    p.setPen(QPen(kBodyEdge, 2));
    p.setBrush(g);
    p.drawRoundedRect(car, 58, 64);

    // Windscreen and rear window.
    p.setPen(QPen(kBodyEdge, 1));
    p.setBrush(kGlass);
    QPainterPath screen;
    // A quadratic curve peaks halfway between its chord and its control point: the upper edge
    // starts at 104, aims at 80 and reaches 92. The lower edge runs back from right to left so
    // that the outline closes without crossing itself.
    screen.moveTo(car.left() + 20, car.top() + 104);
    screen.quadTo(car.center().x(), car.top() + 80, car.right() - 20, car.top() + 104);
    screen.lineTo(car.right() - 28, car.top() + 124);
    screen.quadTo(car.center().x(), car.top() + 106, car.left() + 28, car.top() + 124);
    screen.closeSubpath();
    p.drawPath(screen);
    QPainterPath rear;
    rear.moveTo(car.left() + 30, car.bottom() - 50);
    rear.quadTo(car.center().x(), car.bottom() - 58, car.right() - 30, car.bottom() - 50);
    rear.lineTo(car.right() - 26, car.bottom() - 38);
    rear.quadTo(car.center().x(), car.bottom() - 44, car.left() + 26, car.bottom() - 38);
    rear.closeSubpath();
    p.drawPath(rear);

    // The doors' seam between the front and the rear.
    p.setPen(QPen(kBodyEdge.darker(130), 1));
    const qreal seam = (PositionRect(0).bottom() + PositionRect(3).top()) / 2.0 + 2;
    p.drawLine(QPointF(car.left() + 2, seam), QPointF(car.left() + 10, seam));
    p.drawLine(QPointF(car.right() - 10, seam), QPointF(car.right() - 2, seam));
}

void DrawSeat(QPainter& p, const QRectF& seat)
{
    p.setPen(QPen(kSeatEdge, 1));
    p.setBrush(kSeat);
    p.drawRoundedRect(seat, 7, 7);
    // The head rest behind the position button.
    p.setBrush(kSeat.darker(115));
    p.drawRoundedRect(QRectF(seat.left() + 5, seat.bottom() - 9, seat.width() - 10, 6), 3, 3);
}

void DrawSeats(QPainter& p, const QRectF& car, bool chinese)
{
    const QRect left = PositionRect(0), middle = PositionRect(1), right = PositionRect(2), back = PositionRect(3);
    // Starting 17.5 left of the centre pixel, a 36 wide seat has its middle at centre + 0.5, the
    // middle of that pixel column.
    DrawSeat(p, QRectF(left.center().x() - 17.5, left.top() - 14, 36, 50));
    DrawSeat(p, QRectF(right.center().x() - 17.5, right.top() - 14, 36, 50));
    // The console between the front seats carries the front centre position.
    p.setPen(QPen(kSeatEdge, 1));
    p.setBrush(kBodyDeep);
    p.drawRoundedRect(QRectF(middle.left() - 1, middle.top() - 10, middle.width() + 3, 40), 4, 4);
    DrawSeat(p, QRectF(car.left() + 22, back.top() - 10, car.width() - 44, 38));
    // The positions' halo: where the listener's head is.
    p.setPen(Qt::NoPen);
    // The low alpha lets the seats show through, so the halos must come after them.
    p.setBrush(QColor(0x12, 0xa4, 0xaa, 40));
    for (int i = 0; i < kPositions; ++i)
        p.drawEllipse(QRectF(PositionRect(i)).adjusted(-4, -4, 4, 4));

    p.setFont(Font(chinese, chinese ? 11 : 9, !chinese));
    p.setPen(kTextDim);
    QString caption = chinese ? QStringLiteral("聆听位置") : QStringLiteral("LISTENING POSITION");
    // The caption's box ends 38 - 16 = 22 pixels above the front buttons; the seats begin 14
    // above, which leaves 8 pixels between them.
    p.drawText(QRectF(car.left(), left.top() - 38, car.width(), 16), Qt::AlignCenter, caption);
}

// A speaker seen from the front: a ring round a cone.
void DrawSpeaker(QPainter& p, QPointF c)
{
    p.setPen(QPen(kTextDim, 1.2));
    p.setBrush(kBodyDeep);
    p.drawEllipse(c, 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(kTeal);
    p.drawEllipse(c, 3.5, 3.5);
}

// The frame of an edit: a dark well just outside the edit's rectangle.
void DrawFrame(QPainter& p, const QRect& edit)
{
    // The half pixel puts the one-pixel rim on whole pixels. An edit starting at x 100 gets its
    // rim in column 96 and three dark columns, 97 to 99, before the edit.
    const QRectF f = QRectF(edit).adjusted(-3.5, -3.5, 3.5, 3.5);
    p.setPen(QPen(QColor(0x46, 0x52, 0x6b), 1));
    p.setBrush(QColor(0x0f, 0x13, 0x1b));
    p.drawRoundedRect(f, 4, 4);
    p.setPen(QPen(QColor(255, 255, 255, 22), 1));
    p.drawLine(QPointF(f.left() + 4, f.bottom() + 1), QPointF(f.right() - 4, f.bottom() + 1));
}

// The channel's name over its edit: its number in teal, its seat in the text colour.
void DrawName(QPainter& p, int channel, const QRectF& box, Qt::Alignment align, bool chinese)
{
    const QString number = QStringLiteral("CH%1").arg(channel + 1);
    const QString name = QString::fromUtf8(chinese ? kNames[channel].chinese : kNames[channel].english);
    const QFont numberFont = Font(false, 11, true);
    const QFont nameFont = Font(chinese, chinese ? 12 : 11, false);
    const qreal gap = 6;
    // Number and name use different fonts, so the painter cannot align them as one string. Their
    // joint width is measured first and the start x worked out from it: in a box ending at 354, a
    // 70 pixel label aligned right starts at 284.
    const qreal width = QFontMetricsF(numberFont).horizontalAdvance(number) + gap +
                        QFontMetricsF(nameFont).horizontalAdvance(name);
    qreal x = box.left();
    if (align & Qt::AlignRight)
        x = box.right() - width;
    else if (align & Qt::AlignHCenter)
        x = box.center().x() - width / 2;
    p.setFont(numberFont);
    p.setPen(kTeal);
    const QRectF numberBox(x, box.top(), QFontMetricsF(numberFont).horizontalAdvance(number), box.height());
    p.drawText(numberBox, Qt::AlignLeft | Qt::AlignVCenter, number);
    p.setFont(nameFont);
    p.setPen(kText);
    p.drawText(QRectF(numberBox.right() + gap, box.top(), width, box.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
}

// A dotted line from a channel's frame to its speaker.
void DrawLead(QPainter& p, QPointF from, QPointF to)
{
    p.setPen(QPen(QColor(0x12, 0xa4, 0xaa, 150), 1, Qt::DotLine));
    p.drawLine(from, to);
}

void DrawChannels(QPainter& p, const QRectF& car, bool chinese)
{
    constexpr qreal kNameHeight = 18, kNameGap = 5;
    for (int c : {kFrontLeft, kFrontRight, kRearLeft, kRearRight}) {
        const QRect edit = EditRect(c);
        const bool left = c == kFrontLeft || c == kRearLeft;
        DrawFrame(p, edit);
        // QRect::right() is the last pixel inside the edit, so right() - 150 + 154 ends three
        // pixels past the edit's edge. That mirrors the three pixels on the left and keeps both
        // names flush with their frames.
        const QRectF nameBox(left ? edit.left() - 3 : edit.right() - 150, edit.top() - kNameGap - kNameHeight, 154,
                             kNameHeight);
        DrawName(p, c, nameBox, left ? Qt::AlignLeft : Qt::AlignRight, chinese);
        const QPointF speaker(left ? car.left() : car.right(), edit.center().y() + 0.5);
        // The lead stops 10 pixels from the speaker's centre, just short of its ring of radius 8,
        // and starts 5 from the edit, clear of the frame.
        DrawLead(p, QPointF(left ? edit.right() + 5 : edit.left() - 5, speaker.y()),
                 speaker + QPointF(left ? -10 : 10, 0));
        DrawSpeaker(p, speaker);
    }

    // The centre speaker on the dashboard, its edit over it.
    const QRect centre = EditRect(kCentre);
    DrawFrame(p, centre);
    DrawName(p, kCentre, QRectF(centre.left() - 40, centre.top() - kNameGap - kNameHeight, centre.width() + 80, kNameHeight),
             Qt::AlignHCenter, chinese);
    DrawSpeaker(p, QPointF(centre.center().x() + 0.5, centre.bottom() + 16));

    // The sub in the boot; its edit stands behind the car with its name before it.
    const QRect sub = EditRect(kSub);
    DrawFrame(p, sub);
    DrawName(p, kSub, QRectF(sub.left() - 160, sub.top(), 148, sub.height()), Qt::AlignRight, chinese);
    const QPointF boot(car.center().x(), car.bottom() - 20);
    DrawSpeaker(p, boot);
    // The sub's lead bends twice, because the edit need not stand under the boot speaker. The
    // level stretch runs halfway between the car's end and the edit: with the car ending at 354
    // and an edit at 380 it lies at 367.
    const qreal elbow = (car.bottom() + sub.top()) / 2.0;
    DrawLead(p, boot + QPointF(0, 10), QPointF(boot.x(), elbow));
    DrawLead(p, QPointF(boot.x(), elbow), QPointF(sub.center().x(), elbow));
    DrawLead(p, QPointF(sub.center().x(), elbow), QPointF(sub.center().x(), sub.top() - 5));
}

} // namespace

// Coordinates are those of the painter, which must match the dialog's, and the panel has to be
// painted before this call or it would cover the car. The painter comes back with its hints, pen,
// brush and font changed.
void DrawDelayCar(QPainter& p, bool chinese)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF car = CarBody();
    DrawBody(p, car);
    DrawSeats(p, car, chinese);
    DrawChannels(p, car, chinese);
}
