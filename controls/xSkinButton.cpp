/*
 * Draws a button from up to five skins and keeps a push, check or radio state on top of
 * QAbstractButton. The mouse, key and focus handlers maintain the over and held flags, and
 * paintEvent picks a skin from the over and checked flags, the focus and Qt's own down state.
 * Checking a radio posts an uncheck notice to its siblings, and a stamp from one shared counter
 * settles which check was later. SetRepeat must come before the press that is to repeat, because
 * the timer is started only there.
 */
#include "controls/xSkinButton.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <qdrawutil.h>

#include "controls/ControlFonts.h"
#include "controls/ControlMessages.h"
#include "controls/SkinTable.h"

namespace {
constexpr int kBit15 = 0x8000;
constexpr int kFontPixels = 18;
constexpr int kFontWeight = 500;

QImage Skin(unsigned id)
{
    return id ? LoadSkinImage(static_cast<int>(id)) : QImage();
}
} // namespace

CxSkinButton::CxSkinButton(QWidget* parent, Mode mode) : QAbstractButton(parent), m_nMode(mode)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFont(ArialCellFont(kFontPixels, kFontWeight));
    m_repeatTimer = std::make_unique<CRepeatTimer>([this] { OnRepeat(); });
}

CxSkinButton::~CxSkinButton() = default;

int CxSkinButton::NormaliseDrawMode(int drawMode)
{
    // Bit 15 is tested first, so -1 gives kCopy; 5 gives kTile, while 0 and 1 stay as they are.
    if (drawMode & kBit15)
        return kCopy;
    return drawMode > 1 ? kTile : drawMode;
}

void CxSkinButton::SetSkin(unsigned normal, unsigned down, unsigned over, unsigned disabled, unsigned focus,
                           unsigned mask, int drawMode, BOOL border, int margin)
{
    m_normal = Skin(normal);
    m_down = Skin(down);
    m_over = Skin(over);
    // The normal skin stands in only for an id of 0. If an id is given but its image comes back
    // null, the disabled button is painted in the plain face colour.
    m_disabled = disabled ? Skin(disabled) : m_normal;
    m_focus = Skin(focus);
    m_mask = Skin(mask);
    m_nDrawMode = NormaliseDrawMode(drawMode);
    m_bBorder = border;
    m_nFocusMargin = (margin & kBit15) ? 0 : margin;
    if (!m_mask.isNull()) {
        // The mask's non-white pixels are the button.
        QImage shape(m_mask.size(), QImage::Format_Mono);
        shape.fill(0);
        // The comparison leaves out the alpha byte, so a transparent white pixel counts as white
        // too.
        for (int y = 0; y < m_mask.height(); ++y)
            for (int x = 0; x < m_mask.width(); ++x)
                if ((m_mask.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu)
                    shape.setPixel(x, y, 1);
        // Copy mode draws the skin unscaled, so the button takes the mask's size; in the other
        // modes it keeps the size it has.
        if (m_nDrawMode == kCopy)
            resize(m_mask.size());
        setMask(QBitmap::fromImage(shape));
    }
    if (parentWidget())
        parentWidget()->update(geometry());
    update();
}

void CxSkinButton::SetRepeat(int value)
{
    m_bRepeat = TRUE;
    m_nRepeatValue = value;
}

void CxSkinButton::SetTextColors(const QColor& normal, const QColor& overAndHeld)
{
    m_textColour = normal;
    m_overColour = overAndHeld;
    update();
}

void CxSkinButton::SetCheck(BOOL checked)
{
    if (m_nMode == kPush) {
        m_bChecked = FALSE;
        return;
    }
    m_bChecked = checked ? TRUE : FALSE;
    update();
    if (checked && m_nMode == kRadio && parentWidget()) {
        static unsigned long long s_checks = 0;
        m_nCheckStamp = ++s_checks;
        const unsigned long long stamp = m_nCheckStamp;
        for (CxSkinButton* other : parentWidget()->findChildren<CxSkinButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other == this || other->m_nGroup != m_nGroup)
                continue;
            PostToLoop(other, [other, stamp] { other->OnUncheck(stamp); });
        }
    }
}

// Example: A is checked with stamp 1 and B with stamp 2 before any notice runs. A receives 2, and
// 1 < 2 clears it; B receives 1, and 2 < 1 fails, so B stays checked.
void CxSkinButton::OnUncheck(unsigned long long senderStamp)
{
    // Two radios checked before the notices arrive would otherwise uncheck each other.
    if (m_bChecked && m_nCheckStamp < senderStamp) {
        m_bChecked = FALSE;
        update();
    }
}

void CxSkinButton::DrawSkin(QPainter& p, const QImage& skin)
{
    if (m_nDrawMode == kStretch)
        p.drawImage(rect(), skin);
    else if (m_nDrawMode == kTile)
        p.drawTiledPixmap(rect(), QPixmap::fromImage(skin));
    else
        p.drawImage(0, 0, skin);
}

void CxSkinButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor face = palette().color(QPalette::Button);
    const QRect textRect = rect().adjusted(m_nFocusMargin + 2, 0, -(m_nFocusMargin + 2), 0);
    p.setFont(font());
    if (!isEnabled()) {
        if (!m_disabled.isNull())
            DrawSkin(p, m_disabled);
        else
            p.fillRect(rect(), face);
        if (m_bBorder)
            qDrawShadeRect(&p, rect(), palette(), false, 1);
        // Embossed: the 3-D highlight (not the selection colour) under the grey text.
        p.setPen(palette().color(QPalette::Light));
        p.drawText(textRect.translated(1, 1), Qt::AlignCenter, text());
        p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        p.drawText(textRect, Qt::AlignCenter, text());
        return;
    }
    QRect tr = textRect;
    if (isDown() || m_bChecked) {
        if (!m_down.isNull())
            DrawSkin(p, m_down);
        else
            p.fillRect(rect(), face);
        tr.translate(1, 1);
        if (m_bBorder)
            qDrawShadeRect(&p, rect(), palette(), true, 1);
    } else {
        // Without a normal skin the plain face is used even if over or focus skins are set; with
        // one, over wins against focus.
        if (m_normal.isNull())
            p.fillRect(rect(), face);
        else if (m_bOver && !m_over.isNull())
            DrawSkin(p, m_over);
        else if (hasFocus() && !m_focus.isNull())
            DrawSkin(p, m_focus);
        else
            DrawSkin(p, m_normal);
        if (m_bBorder)
            qDrawShadeRect(&p, rect(), palette(), false, 1);
        if (hasFocus() && m_nFocusMargin > 0) {
            p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
            // An outline drawn with drawRect reaches one pixel past the rectangle, hence the extra
            // 1: at width 100 and margin 3 it runs from x = 3 to 96, leaving 3 pixels on both
            // sides.
            p.drawRect(rect().adjusted(m_nFocusMargin, m_nFocusMargin, -m_nFocusMargin - 1, -m_nFocusMargin - 1));
        }
    }
    p.setPen(m_bOver || m_bHeld ? m_overColour : m_textColour);
    p.drawText(tr, Qt::AlignCenter, text());
}

void CxSkinButton::enterEvent(QEnterEvent* e)
{
    if (!m_bHeld) {
        m_bOver = TRUE;
        update();
    }
    QAbstractButton::enterEvent(e);
}

void CxSkinButton::leaveEvent(QEvent* e)
{
    m_bOver = FALSE;
    update();
    QAbstractButton::leaveEvent(e);
}

void CxSkinButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_bOver = FALSE;
        m_bHeld = TRUE;
        if (m_bRepeat)
            m_repeatTimer->Start(kRepeatMs);
    }
    QAbstractButton::mousePressEvent(e);
}

void CxSkinButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        // The check is set before the base class emits clicked, so a slot connected to it already
        // reads the new state.
        if (m_nMode == kRadio && rect().contains(e->position().toPoint()))
            SetCheck(TRUE);
        m_bHeld = FALSE;
        m_repeatTimer->Stop();
        update();
    }
    QAbstractButton::mouseReleaseEvent(e);
}

void CxSkinButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    mousePressEvent(e);
}

void CxSkinButton::keyPressEvent(QKeyEvent* e)
{
    // Key repeats are skipped, or holding Space would toggle a check button again and again.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        if (m_nMode == kCheck)
            SetCheck(!m_bChecked);
        else if (m_nMode == kRadio)
            SetCheck(TRUE);
    }
    QAbstractButton::keyPressEvent(e);
}

void CxSkinButton::focusOutEvent(QFocusEvent* e)
{
    // Losing the focus ends a hold without waiting for the release, so the repeat stops here as
    // well; setDown(false) clears the down state that paintEvent reads.
    if (m_bHeld) {
        m_bHeld = FALSE;
        m_repeatTimer->Stop();
        setDown(false);
        update();
    }
    QAbstractButton::focusOutEvent(e);
}

void CxSkinButton::OnRepeat()
{
    const int id = CtrlId(this);
    const int value = m_nRepeatValue;
    PostToLoop(this, [this, id, value] { emit Posted(WM_SKINBUTTON_REPEAT, id, value); });
}
