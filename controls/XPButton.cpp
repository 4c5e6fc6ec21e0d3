/*
 * Shows one of six skin images, chosen from the checked, hover and pressed flags. The event
 * handlers and setters change their values first and then call DrawFace, which loads the matching
 * image, keeps it and schedules a repaint; paintEvent draws the kept image and loads nothing. With
 * auto-repeat on, a left press starts a timer whose ticks run OnRepeat until the release.
 */
#include "controls/XPButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/ControlMessages.h"
#include "controls/FontStatic.h"
#include "controls/SkinTable.h"

CXPButton::CXPButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    m_repeatTimer = std::make_unique<CRepeatTimer>([this] { OnRepeat(); });
}

CXPButton::~CXPButton() = default;

void CXPButton::SetBitmaps(unsigned checkedNormal, unsigned checkedHover, unsigned checkedPressed,
                           unsigned normal, unsigned hover, unsigned pressed)
{
    m_nCheckedNormal = checkedNormal;
    m_nCheckedHover = checkedHover;
    m_nCheckedPressed = checkedPressed;
    m_nNormal = normal;
    m_nHover = hover;
    m_nPressed = pressed;
    DrawFace();
}

void CXPButton::SetLinkedLabel(CFontStatic* label)
{
    m_pLinkedLabel = label;
}

void CXPButton::SetCheck(BOOL checked)
{
    m_bChecked = checked;
    DrawFace();
}

unsigned CXPButton::CurrentFaceId() const
{
    const unsigned normal = m_bChecked ? m_nCheckedNormal : m_nNormal;
    const unsigned hover = m_bChecked ? m_nCheckedHover : m_nHover;
    const unsigned pressed = m_bChecked ? m_nCheckedPressed : m_nPressed;
    // Hover decides before press: if the pointer leaves while the button is held, the normal face
    // shows although m_bPressed is still TRUE.
    if (!m_bHover)
        return normal;
    // The hover face is tested first: without one nothing is drawn, pressed or not.
    if (hover == 0)
        return 0;
    return m_bPressed ? pressed : hover;
}

void CXPButton::DrawFace()
{
    const unsigned id = CurrentFaceId();
    // An id of 0 or an image that comes back null leaves the previous face and size in place.
    if (id != 0) {
        const QImage face = LoadSkinImage(static_cast<int>(id));
        if (!face.isNull()) {
            m_lastFace = face;
            if (size() != face.size())
                resize(face.size());
        }
    }
    update();
}

void CXPButton::paintEvent(QPaintEvent*)
{
    if (m_lastFace.isNull())
        return;
    QPainter p(this);
    p.drawImage(rect(), m_lastFace);
    // The QPointer turns null when the label is destroyed, so the test also covers a label that is
    // gone.
    if (!text().isEmpty() && m_pLinkedLabel)
        m_pLinkedLabel->Refresh();
}

void CXPButton::enterEvent(QEnterEvent* e)
{
    if (!m_bHover) {
        m_bHover = TRUE;
        DrawFace();
    }
    QAbstractButton::enterEvent(e);
}

void CXPButton::leaveEvent(QEvent* e)
{
    m_bHover = FALSE;
    DrawFace();
    QAbstractButton::leaveEvent(e);
}

void CXPButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_bPressed = TRUE;
        if (m_bAutoRepeat) {
            // Reset at each press, so the first tick of a hold reports 1.
            m_nRepeatCount = 0;
            m_repeatTimer->Start(kRepeatMs);
        }
        DrawFace();
    }
    QAbstractButton::mousePressEvent(e);
}

void CXPButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_bPressed = FALSE;
        if (m_bAutoRepeat) {
            m_repeatTimer->Stop();
            m_nRepeatCount = 0;
        }
        DrawFace();
    }
    QAbstractButton::mouseReleaseEvent(e);
}

void CXPButton::OnRepeat()
{
    ++m_nRepeatCount;
    const int id = CtrlId(this);
    // Copied now, because a release sets the member back to 0 and the posted call may run after
    // that.
    const int count = m_nRepeatCount;
    PostToLoop(this, [this, id, count] { emit Posted(WM_BUTTON_REPEAT, id, count); });
}
