/*
 * Keeps an integer position, draws it as a thumb on a track, and turns mouse, key and wheel input
 * into notices. User input goes through MoveTo, which leaves m_nReportedPos behind so that the
 * next Post has something to tell; SetPos moves both together, so a position set by the program is
 * not echoed. During a drag the handlers only mark a move, and the timer posts it. Travel gathers
 * the sizes, margins and range that drawing and hit testing share, so the bitmaps must be set
 * before either gives useful pixels.
 */
#include "controls/BitmapSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "controls/ControlMessages.h"
#include "controls/SkinTable.h"
#include "model/Conversions.h"

namespace {
constexpr int kWheelNotch = 120;
constexpr int kGridBandSliderFirst = 192; // value mode 2 covers grid indices 192..240
} // namespace

QImage MaskKeyColour(const QImage& src, uint32_t keyColour, int x, int y)
{
    // ARGB32 gives every pixel an alpha channel and lets a scan line be read as QRgb; the source
    // image stays unchanged.
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    if (img.isNull())
        return img;
    QRgb key = keyColour;
    // The marker has the same value as opaque black, so a caller that wants black as the key
    // passes 0x000000. The clamp keeps a point outside the image on its nearest edge.
    if (keyColour == CBitmapSlider::kKeyFromPixel)
        key = img.pixel(std::clamp(x, 0, img.width() - 1), std::clamp(y, 0, img.height() - 1));
    // Alpha is forced to opaque on both sides of the comparison, so only red, green and blue
    // decide a match.
    key |= 0xFF000000u;
    for (int row = 0; row < img.height(); ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(row));
        for (int col = 0; col < img.width(); ++col)
            if ((line[col] | 0xFF000000u) == key)
                line[col] = 0;
    }
    return img;
}

CBitmapSlider::CBitmapSlider(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Qt keeps painting what lies beneath first, which the masked pixels and the faded disabled
    // look let through.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_moveTimer = std::make_unique<CRepeatTimer>([this] { OnMoveTimer(); });
}

CBitmapSlider::~CBitmapSlider() = default;

BOOL CBitmapSlider::SetTrackBitmaps(unsigned trackId, unsigned activeTrackId, BOOL transparent,
                                    uint32_t keyColour, int x, int y)
{
    // Id 0 removes the track and counts as success, while a failed load removes it and returns
    // FALSE. The stored sizes keep their last values in both cases.
    if (trackId == 0) {
        m_bTrackLoaded = FALSE;
        m_track = m_activeTrack = QImage();
        return TRUE;
    }
    QImage track = LoadSkinImage(static_cast<int>(trackId));
    if (track.isNull()) {
        m_bTrackLoaded = FALSE;
        m_track = m_activeTrack = QImage();
        return FALSE;
    }
    QImage active;
    if (activeTrackId != 0) {
        active = LoadSkinImage(static_cast<int>(activeTrackId));
        if (active.isNull()) {
            m_bTrackLoaded = FALSE;
            m_track = m_activeTrack = QImage();
            return FALSE;
        }
        Q_ASSERT(active.size() == track.size());
    }
    m_track = transparent ? MaskKeyColour(track, keyColour, x, y) : track;
    // With kKeyFromPixel each track image takes the key from its own pixel at (x, y), so the two
    // may have different background colours.
    m_activeTrack = active.isNull() ? QImage() : (transparent ? MaskKeyColour(active, keyColour, x, y) : active);
    m_bTrackActive = !m_activeTrack.isNull();
    m_nTrackWidth = m_track.width();
    m_nTrackHeight = m_track.height();
    resize(m_nTrackWidth, m_nTrackHeight);
    m_bTrackTransparent = transparent;
    m_bTrackLoaded = TRUE;
    update();
    return TRUE;
}

BOOL CBitmapSlider::SetThumbBitmaps(unsigned thumbId, unsigned activeThumbId, BOOL transparent,
                                    uint32_t keyColour, int x, int y)
{
    if (thumbId == 0) {
        m_bThumbLoaded = FALSE;
        m_thumb = m_activeThumb = QImage();
        return TRUE;
    }
    QImage thumb = LoadSkinImage(static_cast<int>(thumbId));
    QImage active;
    if (!thumb.isNull() && activeThumbId != 0)
        active = LoadSkinImage(static_cast<int>(activeThumbId));
    if (thumb.isNull() || (activeThumbId != 0 && active.isNull())) {
        m_bThumbLoaded = FALSE;
        m_thumb = m_activeThumb = QImage();
        return FALSE;
    }
    // Without a track image the travel is measured on the widget as it is now. Give the widget its
    // size before this call, since a later resize does not refresh these fields.
    if (!m_bTrackLoaded) {
        m_nTrackWidth = width();
        m_nTrackHeight = height();
    }
    Q_ASSERT(thumb.width() <= m_nTrackWidth && thumb.height() <= m_nTrackHeight);
    Q_ASSERT(active.isNull() || active.size() == thumb.size());
    // An active thumb is drawn through the normal thumb's mask, as the pair shares one shape.
    m_thumb = transparent ? MaskKeyColour(thumb, keyColour, x, y) : thumb;
    if (!active.isNull()) {
        QImage a = active.convertToFormat(QImage::Format_ARGB32);
        if (transparent) {
            for (int row = 0; row < a.height(); ++row)
                for (int col = 0; col < a.width(); ++col)
                    if (qAlpha(m_thumb.pixel(col, row)) == 0)
                        a.setPixel(col, row, 0);
        }
        m_activeThumb = a;
    } else {
        m_activeThumb = QImage();
    }
    m_bThumbActive = !m_activeThumb.isNull();
    m_nThumbWidth = m_thumb.width();
    m_nThumbHeight = m_thumb.height();
    m_bThumbTransparent = transparent;
    m_bThumbLoaded = TRUE;
    update();
    return TRUE;
}

void CBitmapSlider::SetRange(int minimum, int maximum, BOOL redraw)
{
    m_nMin = minimum;
    m_nMax = maximum;
    // A new range is not a move, so the current position counts as known to the parent. It is not
    // clamped here; the next SetPos or MoveTo does that.
    m_nReportedPos = m_nPos;
    if (redraw)
        update();
}

void CBitmapSlider::SetMargins(int left, int top, int right, int bottom)
{
    m_nMarginLeft = left;
    m_nMarginTop = top;
    m_nMarginRight = right;
    m_nMarginBottom = bottom;
}

void CBitmapSlider::SetPos(int p)
{
    MoveTo(p);
    m_nReportedPos = m_nPos;
}

void CBitmapSlider::MoveTo(int p)
{
    // If the range is inverted this yields m_nMin, a case in which std::clamp would be undefined.
    m_nPos = std::max(m_nMin, std::min(p, m_nMax));
    update();
}

void CBitmapSlider::SetValue(int v)
{
    // Position and value run in opposite directions: with a range of 0 to 100, value 30 is stored
    // as position 70, and GetValue returns 100 - 70 = 30.
    SetPos(m_nMax - v);
    repaint();
}

void CBitmapSlider::SetFrequency(int f)
{
    // In mode 2 index 192 lands on m_nMax and index 240 on m_nMax - 48, so GetValue gives the
    // index less 192. In another mode than 1 or 2 the frequency is ignored and SetPos merely
    // clamps the current position.
    if (m_nValueMode == 1)
        m_nPos = m_nMax - FreqToIndex(f);
    else if (m_nValueMode == 2)
        m_nPos = m_nMax + kGridBandSliderFirst - FreqToIndex(f);
    SetPos(m_nPos);
}

void CBitmapSlider::SetLinkedEdit(CLinkedFocus* edit)
{
    m_linkedEdit.Set(edit);
}

void CBitmapSlider::SetActive(BOOL on)
{
    // Changes the look only. The keyboard focus stays where it is, so a linked partner can light
    // the fader without taking the focus from itself.
    if (m_bFocused != on) {
        m_bFocused = on;
        update();
    }
}

SliderTravel CBitmapSlider::Travel() const
{
    SliderTravel t;
    if (m_bVertical) {
        t.trackLength = m_nTrackHeight;
        t.thumbLength = m_nThumbHeight;
        t.marginLow = m_nMarginTop;
        t.marginHigh = m_nMarginBottom;
    } else {
        t.trackLength = m_nTrackWidth;
        t.thumbLength = m_nThumbWidth;
        t.marginLow = m_nMarginLeft;
        t.marginHigh = m_nMarginRight;
    }
    t.minimum = m_nMin;
    t.maximum = m_nMax;
    return t;
}

int CBitmapSlider::ThumbCentre() const
{
    return Travel().PosToPixel(m_nPos);
}

void CBitmapSlider::OnSliderFocus()
{
    setFocus(Qt::OtherFocusReason);
    // Set here as well, because Qt holds back the focus event while the window is inactive.
    m_bFocused = TRUE;
    update();
}

void CBitmapSlider::Post(unsigned message)
{
    // The parent sets the device from each notice: one that carries no new position
    // would send an unchanged value again.
    if (m_nPos == m_nReportedPos)
        return;
    // Recorded before the notice is delivered, so a second call for the same position queues
    // nothing. The id and position are copied too, and a later move cannot alter a notice already
    // queued.
    m_nReportedPos = m_nPos;
    const int id = CtrlId(this);
    const int pos = m_nPos;
    PostToLoop(this, [this, message, id, pos] { emit Posted(message, id, pos); });
}

void CBitmapSlider::OnMoveTimer()
{
    // However many moves fall between two ticks, one notice goes out, with the latest position.
    if (m_bMovingMark) {
        Post(WM_SLIDER_MOVING);
        m_bMovingMark = FALSE;
    }
}

void CBitmapSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A fader that takes no input is drawn faded into the skin under it.
    if (!isEnabled())
        p.setOpacity(kDisabledOpacity);
    const int centre = ThumbCentre();
    if (m_bTrackLoaded) {
        if (!m_bTrackActive) {
            p.drawImage(0, 0, m_track);
        } else if (m_bVertical) {
            // Below the thumb centre the normal track, above it the active one.
            p.drawImage(QRect(0, centre, m_nTrackWidth, m_nTrackHeight - centre), m_track,
                        QRect(0, centre, m_nTrackWidth, m_nTrackHeight - centre));
            // Source and target rectangles are equal, so nothing is scaled and the halves meet at
            // the centre: with a height of 200 and a centre of 80, the active track fills rows 0
            // to 79 and the normal one rows 80 to 199.
            p.drawImage(QRect(0, 0, m_nTrackWidth, centre), m_activeTrack, QRect(0, 0, m_nTrackWidth, centre));
        } else {
            p.drawImage(QRect(centre, 0, m_nTrackWidth - centre, m_nTrackHeight), m_track,
                        QRect(centre, 0, m_nTrackWidth - centre, m_nTrackHeight));
            p.drawImage(QRect(0, 0, centre, m_nTrackHeight), m_activeTrack, QRect(0, 0, centre, m_nTrackHeight));
        }
    }
    if (m_bThumbLoaded) {
        const QImage& face = (m_bThumbActive && (m_bDragging || m_bFocused)) ? m_activeThumb : m_thumb;
        // The margin across the travel places the thumb sideways; the margins along it are already
        // part of the centre.
        if (m_bVertical)
            p.drawImage(m_nMarginLeft, centre - m_nThumbHeight / 2, face);
        else
            p.drawImage(centre - m_nThumbWidth / 2, m_nMarginTop, face);
    }
}

void CBitmapSlider::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_bDragging = TRUE;
    const int at = Along(e->position().toPoint());
    const int centre = ThumbCentre();
    const int half = (m_bVertical ? m_nThumbHeight : m_nThumbWidth) / 2;
    // Remembers where the thumb was gripped. With a thumb of 20 pixels centred at 80, a press at
    // 86 gives an offset of 6, so the pixel below is 80 again and nothing moves. A press at 120 is
    // off the thumb and keeps offset 0.
    m_nGrabOffset = std::abs(at - centre) <= half ? at - centre : 0;
    // A click on the track (not on the thumb) moves one step toward the click and ends.
    const SliderTravel t = Travel();
    const int pixel = t.ClampPixel(at - m_nGrabOffset);
    if (pixel != centre) {
        MoveTo(m_nPos + (t.PixelToPos(pixel) >= m_nPos ? 1 : -1));
        // Ends the drag at once, so moving the mouse with the button still down does not pull the
        // thumb along. The marked step is posted by the timer, or by the release if that comes
        // first.
        m_bDragging = FALSE;
        m_bMovingMark = TRUE;
    }
    m_moveTimer->Start(kMoveTimerMs);
    update();
}

void CBitmapSlider::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_bDragging)
        return;
    const SliderTravel t = Travel();
    const int pixel = t.ClampPixel(Along(e->position().toPoint()) - m_nGrabOffset);
    // Mouse movement that leaves the thumb on its pixel, such as sideways or past the end of the
    // travel, does not mark a move.
    if (pixel != ThumbCentre()) {
        MoveTo(t.PixelToPos(pixel));
        m_bMovingMark = TRUE;
    }
}

void CBitmapSlider::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    m_bDragging = FALSE;
    update();
    // Sends nothing if the last tick already reported this position. The mark is cleared
    // afterwards so that no further moving notice follows.
    Post(WM_SLIDER_MOVED);
    m_bMovingMark = FALSE;
    m_moveTimer->Stop();
}

void CBitmapSlider::keyPressEvent(QKeyEvent* e)
{
    // Up and Page Up lower the position, which raises the value. At an end of the range the clamp
    // leaves the position alone, and Post then stays silent.
    switch (e->key()) {
    case Qt::Key_PageUp: MoveTo(m_nPos - m_nPage); break;
    case Qt::Key_PageDown: MoveTo(m_nPos + m_nPage); break;
    case Qt::Key_End: MoveTo(m_nMax); break;
    case Qt::Key_Home: MoveTo(m_nMin); break;
    case Qt::Key_Left:
    case Qt::Key_Up: MoveTo(m_nPos - 1); break;
    case Qt::Key_Right:
    case Qt::Key_Down: MoveTo(m_nPos + 1); break;
    default: QWidget::keyPressEvent(e); return;
    }
    Post(WM_SLIDER_MOVED);
}

void CBitmapSlider::wheelEvent(QWheelEvent* e)
{
    const int delta = e->angleDelta().y();
    // A sideways tilt of the wheel is another message, which a fader leaves alone.
    if (delta == 0 && e->angleDelta().x() != 0) {
        e->ignore();
        return;
    }
    if (delta == kWheelNotch)
        MoveTo(m_nPos - 1);
    else if (delta == -kWheelNotch)
        MoveTo(m_nPos + 1);
    Post(WM_SLIDER_MOVED);
    // Accepting the event keeps it from also scrolling a parent widget.
    e->accept();
}

void CBitmapSlider::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    m_linkedEdit.Tell(TRUE);
    m_bFocused = TRUE;
    // The focus alone moves nothing, so it tells the parent nothing (Enter in the band's
    // gain box hands the focus here right after the box sent its value).
    update();
}

void CBitmapSlider::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    m_linkedEdit.Tell(FALSE);
    m_bFocused = FALSE;
    update();
}
