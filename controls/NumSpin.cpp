#include "controls/NumSpin.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "controls/ControlMessages.h"
#include "controls/NumEdit.h"
#include "controls/NumEditKind.h"
#include "model/Conversions.h"
#include "model/Globals.h"
#include "model/ValueTables.h"

namespace {
// The standard acceleration of a held arrow: larger steps after 2 s and after 5 s.
int AcceleratedDelta(int ticks)
{
    // Held time at this repeat: the first repeat comes after the initial delay.
    const int heldMs = CNumSpin::kArrowFirstRepeatMs + (ticks - 1) * CNumSpin::kArrowRepeatMs;
    if (heldMs >= 5000)
        return 20;
    if (heldMs >= 2000)
        return 5;
    return 1;
}
int GridHz(int index) { return static_cast<int>(GridFreq(index)); }

// The arrows' colours, and their dimmed look while the spin takes no input.
struct SpinColours {
    QColor frame, face, pressedFace, arrow;
};
const SpinColours kSpinEnabled{QColor(0x55, 0x60, 0x78), QColor(0x2e, 0x36, 0x48), QColor(0x0d, 0x6a, 0x70),
                               QColor(0xe2, 0xe7, 0xef)};
const SpinColours kSpinDisabled{QColor(0x3a, 0x41, 0x50), QColor(0x25, 0x2a, 0x35), QColor(0x25, 0x2a, 0x35),
                                QColor(0x62, 0x69, 0x76)};
} // namespace

CNumSpin::CNumSpin(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_notifyTimer = std::make_unique<CRepeatTimer>([this] { OnNotifyTimer(); });
    m_arrowTimer = std::make_unique<CRepeatTimer>([this] { OnArrowRepeat(); });
    resize(14, 20);
}

CNumSpin::~CNumSpin() = default;

void CNumSpin::SetBuddyEdit(CNumEdit* edit)
{
    if (m_pBuddy)
        disconnect(m_pBuddy, &CNumEdit::ArrowKeyStep, this, nullptr);
    m_pBuddy = edit;
    if (edit)
        connect(edit, &CNumEdit::ArrowKeyStep, this, &CNumSpin::StepFromKey);
}

void CNumSpin::GetRange32(int& lower, int& upper) const
{
    lower = m_nMin;
    upper = m_nMax;
}

void CNumSpin::SetRange32(int minimum, int maximum)
{
    m_nMin = minimum;
    m_nMax = maximum;
    if (m_pBuddy) {
        m_pBuddy->SetRange(minimum, maximum);
        m_nKind = m_pBuddy->GetKind();
    }
}

int CNumSpin::GetPos32()
{
    if (m_pBuddy)
        m_nPos = m_pBuddy->GetValue();
    return m_nPos;
}

void CNumSpin::SetPos32(int p)
{
    if (p >= m_nMin && p <= m_nMax) {
        m_nPos = p;
        if (m_pBuddy)
            m_pBuddy->SetValue(p);
        return;
    }
    const QString text = QStringLiteral("%1ID:").arg(m_pBuddy ? CtrlId(m_pBuddy) : 0) +
                         (g_bChineseMsg ? QStringLiteral("设定Pos错误!") : QStringLiteral("Set Pos Error!"));
    ShowControlMessage(this, text);
}

BOOL CNumSpin::IsBuddyModified() const
{
    return m_pBuddy ? m_pBuddy->IsModified() : FALSE;
}

void CNumSpin::DeltaPos(int delta)
{
    // What the parent knows: the edit's value as it was last set or committed.
    const int known = m_pBuddy ? m_pBuddy->StoredValue() : m_nPos;
    // The step starts from the edit's value: typed text is parsed first, and a value the
    // edit committed by itself (its commit clears the modified mark) is taken over.
    if (m_pBuddy)
        m_nPos = GetPos32();
    m_nPos = std::clamp(m_nPos + delta, m_nMin, std::max(m_nMin, m_nMax));
    if (IsFrequencyKind(m_nKind))
        FrequencyStep();
    if (m_pBuddy)
        m_pBuddy->SetValue(m_nPos);
    // A step that ends where it started (at a bound) tells the parent nothing: it would
    // send the unchanged value again. Typed text that the step took over is a change.
    const bool changed = m_nPos != known;
    if (changed)
        m_bPending = TRUE;
    if (!m_bMouseHeld && changed) {
        m_bPending = FALSE;
        Notify();
    }
}

void CNumSpin::StepFromKey(int delta)
{
    DeltaPos(delta);
}

void CNumSpin::FrequencyStep()
{
    if (!m_pBuddy)
        return;
    const int current = m_pBuddy->GetValue();
    if (current == m_nPos)
        return;
    const int i = FreqToIndex(m_nPos);
    int next;
    if (m_nPos > current) {
        next = i >= kGridPoints - 1 ? GridHz(kGridPoints - 1) : GridHz(i + 1);
        next = std::min(next, m_nMax);
    } else {
        if (i == 0)
            next = 0;
        else if (i == 1)
            next = GridHz(1); // 20 Hz, never 19.7
        else
            next = GridHz(i - 1);
        next = std::max(next, m_nMin);
    }
    SetPos32(next);
}

void CNumSpin::Notify()
{
    emit Command(CtrlId(this));
}

void CNumSpin::OnNotifyTimer()
{
    if (m_bPending && parentWidget()) {
        m_bPending = FALSE;
        Notify();
    }
}

void CNumSpin::OnArrowRepeat()
{
    if (!m_bMouseHeld || m_nHeldDirection == 0)
        return;
    if (m_nRepeatTicks == 0)
        m_arrowTimer->Start(kArrowRepeatMs);
    ++m_nRepeatTicks;
    DeltaPos(m_nHeldDirection * AcceleratedDelta(m_nRepeatTicks));
}

void CNumSpin::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    m_notifyTimer->Start(m_nRepeatInterval);
    m_bMouseHeld = TRUE;
    // The pressed arrow steps at once, then repeats while held.
    m_nHeldDirection = e->position().y() < height() / 2.0 ? +1 : -1;
    m_nRepeatTicks = 0;
    DeltaPos(m_nHeldDirection);
    m_arrowTimer->Start(kArrowFirstRepeatMs);
    update();
}

void CNumSpin::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    m_bMouseHeld = FALSE;
    m_notifyTimer->Stop();
    m_arrowTimer->Stop();
    m_nHeldDirection = 0;
    if (m_bPending) {
        m_bPending = FALSE;
        Notify();
    }
    update();
}

void CNumSpin::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const SpinColours& colours = isEnabled() ? kSpinEnabled : kSpinDisabled;
    const qreal h2 = height() / 2.0;
    for (int half = 0; half < 2; ++half) {
        const QRectF r(0.5, half * h2 + 0.5, width() - 1.0, h2 - 1.0);
        const bool pressed = m_bMouseHeld && m_nHeldDirection == (half == 0 ? +1 : -1);
        p.setPen(colours.frame);
        p.setBrush(pressed ? colours.pressedFace : colours.face);
        p.drawRoundedRect(r, 2, 2);
        const QPointF c = r.center();
        const qreal s = std::min(r.width(), r.height()) / 4.0;
        QPainterPath tri;
        if (half == 0) {
            tri.moveTo(c.x() - s, c.y() + s / 2);
            tri.lineTo(c.x() + s, c.y() + s / 2);
            tri.lineTo(c.x(), c.y() - s / 2 - 1);
        } else {
            tri.moveTo(c.x() - s, c.y() - s / 2);
            tri.lineTo(c.x() + s, c.y() - s / 2);
            tri.lineTo(c.x(), c.y() + s / 2 + 1);
        }
        tri.closeSubpath();
        p.fillPath(tri, colours.arrow);
    }
}
