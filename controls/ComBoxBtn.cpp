/*
 * Runs two drop-down buttons that share one popup window class, its list and a delegate that draws
 * the rows. CreateDropList must come before the entries, because adding text without a popup does
 * nothing. A mouse release or a key that moves the row makes the list emit UserSelChange; the
 * popup then hides and either calls its button back with the index or returns the list to its
 * remembered row. The button shows the chosen text and queues a Posted signal. Hovering moves the
 * current row but not the remembered one, which is how a choice can be abandoned.
 */
#include "controls/ComBoxBtn.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

#include "controls/ControlFonts.h"
#include "controls/ControlMessages.h"
#include "controls/DropListPlacement.h"
#include "controls/SkinTable.h"

namespace {
constexpr int kWheelNotch = 120;
const QColor kFramePen(44, 54, 76);

class DropItemDelegate : public QStyledItemDelegate {
public:
    explicit DropItemDelegate(CDropListBox* list) : QStyledItemDelegate(list), m_list(list) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override
    {
        const int i = index.row();
        if (i < 0)
            return;
        // Record does no range check, so a row must have the record that AddItem stores for it.
        const CDropItemRecord& rec = m_list->Record(i);
        const bool highlighted = (opt.state & QStyle::State_Selected) || m_list->currentRow() == i;
        // Framed one pixel wider on each side; the frame's top line is the entry's own first
        // row and its bottom line the next entry's, so no entry covers another's text (a
        // frame reaching one row up would hide the underscore of "Link_Ril").
        const QRect r = opt.rect.adjusted(-1, 0, 0, 0);
        p->save();
        QColor fill = CDropListBox::kBackColour;
        QColor ink = rec.text;
        // A header keeps the plain fill and its own ink even when it is the current row.
        if (highlighted && !rec.header) {
            fill = CDropListBox::kHighlightColour;
            ink = rec.highlightedText;
        }
        p->setPen(kFramePen);
        p->setBrush(fill);
        p->drawRect(r);
        QRect tr = opt.rect;
        tr.setLeft(4);
        tr.setRight(tr.right() - 5);
        // Centred below the frame's top line, not cut to the row.
        tr.translate(0, -1);
        const QString text = index.data().toString();
        p->setPen(ink);
        if (!rec.header) {
            p->setFont(m_list->ListFont());
            const QString shown = QFontMetrics(m_list->ListFont()).elidedText(text, Qt::ElideRight, tr.width());
            p->drawText(tr, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, shown);
        } else {
            p->setFont(m_list->BoldFont());
            const int w = QFontMetrics(m_list->BoldFont()).horizontalAdvance(text);
            p->drawText(tr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            // The rule beside a header starts two pixels after its text and stops two pixels short
            // of the viewport's right edge.
            const int y = tr.center().y();
            p->drawLine(tr.left() + w + 2, y, m_list->viewport()->width() - 2, y);
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Rows use the same ItemHeight that the buttons pass to PlaceDropList, so the popup's size
        // and the drawn rows agree.
        return QSize(m_list->viewport()->width(), m_list->ItemHeight());
    }

private:
    CDropListBox* m_list;
};
// Where a button stands on the screen: the rectangle its drop list is placed against.
CRect ScreenRect(const QWidget* button)
{
    const QPoint tl = button->mapToGlobal(QPoint(0, 0));
    return CRect(tl.x(), tl.y(), tl.x() + button->width(), tl.y() + button->height());
}

} // namespace

// ---- CDropListBox ----

CDropListBox::CDropListBox(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("dropList%1").arg(kListId));
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setItemDelegate(new DropItemDelegate(this));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, kBackColour);
    pal.setColor(QPalette::Window, kBackColour);
    setPalette(pal);
    m_nItemHeight = 16;
}

// Adding the second entry makes the remembered row current, which is row 0 after construction or
// ResetContent. With the first entry there is nothing to select yet, so only the group count is
// set.
void CDropListBox::AddItem(const QString& text, bool header)
{
    CDropItemRecord rec;
    rec.header = header ? 1 : 0;
    if (m_records.empty())
        m_nGroups = 1;
    else if (m_records.size() == 1)
        setCurrentRow(m_nRemembered);
    // The record goes in ahead of the row, so the delegate finds it as soon as the row exists.
    m_records.push_back(rec);
    addItem(text);
}

// The remembered row goes back to 0 along with the entries. The font and item height stay, since
// m_bFontSet is not cleared.
void CDropListBox::ResetContent()
{
    m_records.clear();
    m_nGroups = 0;
    m_nRemembered = 0;
    clear();
}

QString CDropListBox::SelectQuietly(int index)
{
    {
        QSignalBlocker block(this);
        // An index without a row, such as -1, leaves no current row; the remembered row then stays
        // as it was and the result is empty.
        setCurrentRow(index);
    }
    // The list returns here when a later choice is abandoned.
    if (index >= 0 && index < count())
        SetSelected(index);
    const QListWidgetItem* row = item(index);
    return row ? row->text() : QString();
}

void CDropListBox::SetListFont(const QFont& font, int logicalHeight)
{
    // The first font wins: a repeated CreateDropList keeps the font and row height already set.
    if (m_bFontSet)
        return;
    m_bFontSet = true;
    m_font = font;
    setFont(font);
    m_bold = font;
    m_bold.setWeight(QFont::Bold);
    // The item height is the font's logical (cell) height.
    m_nItemHeight = logicalHeight > 0 ? logicalHeight : QFontMetrics(font).height();
}

void CDropListBox::mouseMoveEvent(QMouseEvent* e)
{
    // Following the pointer selects without a notice.
    const QModelIndex at = indexAt(e->position().toPoint());
    if (at.isValid() && at.row() != currentRow()) {
        // The remembered row is left alone here, so leaving without a choice can still go back to
        // it.
        QSignalBlocker block(this);
        setCurrentRow(at.row());
        viewport()->update();
    }
}

// A press just moves the row; the choice is made on release, so the button can be held and dragged
// to another entry first.
void CDropListBox::mousePressEvent(QMouseEvent* e)
{
    const QModelIndex at = indexAt(e->position().toPoint());
    if (at.isValid())
        setCurrentRow(at.row());
}

void CDropListBox::mouseReleaseEvent(QMouseEvent* e)
{
    const QModelIndex at = indexAt(e->position().toPoint());
    if (!at.isValid() || e->button() != Qt::LeftButton)
        return;
    setCurrentRow(at.row());
    const QWidget* popup = window();
    // The release may fall outside the popup while the button is held, so the global position is
    // mapped into the popup's own coordinates before the test.
    const bool inside = popup->rect().contains(popup->mapFromGlobal(e->globalPosition().toPoint()));
    emit UserSelChange(inside);
}

void CDropListBox::keyPressEvent(QKeyEvent* e)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(e);
    // The base class has already moved the row. A key that leaves it where it was sends no notice,
    // while one that moves it counts as a choice if the pointer is over the popup and as abandoned
    // if not.
    if (currentRow() != before && currentRow() >= 0) {
        const QWidget* popup = window();
        emit UserSelChange(popup->geometry().contains(QCursor::pos()));
    }
}

void CDropListBox::focusOutEvent(QFocusEvent* e)
{
    QListWidget::focusOutEvent(e);
    // Focus changes caused by popups do not close the list, and a list that is its own window is
    // not hidden by this handler.
    if (e->reason() != Qt::PopupFocusReason && window() != this)
        window()->hide();
}

// ---- CDropWnd ----

CDropWnd::CDropWnd(QWidget* owner, std::function<void(int)> onChoose)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_pOwner(owner),
      m_onChoose(std::move(onChoose))
{
    m_pList = new CDropListBox(this);
    connect(m_pList, &CDropListBox::UserSelChange, this, &CDropWnd::OnSelChange);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, CDropListBox::kBackColour);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(0, 0);
}

// There is no layout, so the list is stretched over the whole popup here.
void CDropWnd::resizeEvent(QResizeEvent*)
{
    m_pList->setGeometry(rect());
}

void CDropWnd::showEvent(QShowEvent* e)
{
    // Undoes what mousePressEvent may have set for an earlier closing click, so that click's
    // setting does not carry over to this showing.
    setAttribute(Qt::WA_NoMouseReplay, false);
    QWidget::showEvent(e);
    m_pList->setFocus(Qt::PopupFocusReason);
}

void CDropWnd::mousePressEvent(QMouseEvent* e)
{
    // An open popup also receives presses made outside it, with positions beyond its own
    // rectangle.
    if (!rect().contains(e->position().toPoint())) {
        // A click on the owner button closes the list; it must not open it again.
        const QPoint g = e->globalPosition().toPoint();
        if (m_pOwner && m_pOwner->rect().contains(m_pOwner->mapFromGlobal(g)))
            setAttribute(Qt::WA_NoMouseReplay);
        hide();
        return;
    }
    QWidget::mousePressEvent(e);
}

void CDropWnd::OnSelChange(bool insidePopup)
{
    const int sel = m_pList->currentRow();
    // Choosing a header does nothing and leaves the popup open.
    if (sel >= 0 && m_pList->Record(sel).header)
        return;
    // Hiding comes before the callback, so the button handles the choice with its list already
    // closed.
    hide();
    if (insidePopup && sel >= 0) {
        if (m_onChoose)
            m_onChoose(sel);
    } else {
        // Abandoned: the row that hovering or a key moved to is replaced by the remembered one,
        // without signals from the list.
        QSignalBlocker block(m_pList);
        m_pList->setCurrentRow(m_pList->Remembered());
    }
}

// ---- CComBoxBtn ----

CComBoxBtn::CComBoxBtn(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_font = ArialCellFont(m_nFontHeight, 400);
    m_hoverFont = m_font;
}

CComBoxBtn::~CComBoxBtn() = default;

void CComBoxBtn::SetBitmaps(unsigned normalFace, unsigned hoverFace)
{
    m_nNormalFace = normalFace;
    m_nHoverFace = hoverFace;
    // The button takes the size of the normal face; if the image cannot be loaded it keeps its
    // present size.
    const QImage face = LoadSkinImage(static_cast<int>(normalFace));
    if (!face.isNull())
        resize(face.size());
    update();
}

void CComBoxBtn::SetTextColors(const QColor& normal, const QColor& hover, const QColor& disabled)
{
    m_textColour = normal;
    m_hoverTextColour = hover;
    m_disabledTextColour = disabled;
    update();
}

BOOL CComBoxBtn::CreateDropList(QWidget*, int listId)
{
    // The list width is fixed here and not followed later, so the button needs its final width,
    // for instance from SetBitmaps, before this call.
    m_nListWidth = width();
    // A second call reuses the popup and its entries; just the width and the list id are renewed.
    if (!m_pPopup)
        m_pPopup = new CDropWnd(this, [this](int index) { OnDropListSelect(index); });
    m_pPopup->List()->SetListFont(m_font, m_nFontHeight);
    m_nListId = listId;
    return TRUE;
}

void CComBoxBtn::AddString(const QString& text)
{
    if (m_pPopup)
        m_pPopup->List()->AddItem(text);
}

void CComBoxBtn::ResetContent()
{
    if (m_pPopup)
        m_pPopup->List()->ResetContent();
}

int CComBoxBtn::GetCount() const
{
    return m_pPopup ? m_pPopup->List()->count() : 0;
}

// Changes the caption and the remembered row without posting anything; wheelEvent, which wants a
// notice, calls Post itself.
void CComBoxBtn::SetCurSel(int index)
{
    if (!m_pPopup)
        return;
    setText(m_pPopup->List()->SelectQuietly(index));
    repaint();
}

int CComBoxBtn::GetCurSel() const
{
    return m_pPopup ? m_pPopup->List()->currentRow() : -1;
}

void CComBoxBtn::Post(int index)
{
    // The id is copied now, so a later CreateDropList with another id does not change a message
    // already queued.
    const int listId = m_nListId;
    PostToLoop(this, [this, listId, index] { emit Posted(WM_DROPLIST_SELECT, listId, index); });
}

// Runs as the popup's callback and uses m_pPopup unchecked, so CreateDropList must have been
// called. Storing the index as the remembered row makes the next opening start from it.
void CComBoxBtn::OnDropListSelect(int index)
{
    CDropListBox* list = m_pPopup->List();
    QListWidgetItem* item = list->item(index);
    setText(item ? item->text() : QString());
    m_bHover = TRUE;
    repaint();
    Post(index);
    list->SetSelected(index);
}

void CComBoxBtn::OpenPopup()
{
    CDropListBox* list = m_pPopup->List();
    const CRect button = ScreenRect(this);
    CRect work = m_workArea;
    if (!m_bWorkAreaSet) {
        const QScreen* s = screen() ? screen() : QApplication::primaryScreen();
        // With no screen at hand, a square of 32768 pixels stands in as the work area.
        const QRect a = s ? s->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
        // Right and bottom are computed as one past the last pixel, because QRect's own right()
        // and bottom() are one less than that.
        work = CRect(a.left(), a.top(), a.left() + a.width(), a.top() + a.height());
    }
    m_popupRect = PlaceDropList(button, m_nListWidth, list->count(), list->ItemHeight(), work, m_nHeightLimit);
    m_pPopup->setGeometry(m_popupRect.left, m_popupRect.top, m_popupRect.Width(), m_popupRect.Height());
    {
        QSignalBlocker block(list);
        // An earlier opening may have left the row where the pointer last hovered, so the list
        // starts again from the remembered row.
        list->setCurrentRow(list->Remembered());
    }
    m_pPopup->show();
}

void CComBoxBtn::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_bHover = FALSE;
        if (m_pPopup) {
            if (m_pPopup->isVisible()) {
                const QPoint g = e->globalPosition().toPoint();
                if (!m_pPopup->geometry().contains(g))
                    m_pPopup->hide();
            } else {
                OpenPopup();
            }
        }
        update();
    }
    QAbstractButton::mousePressEvent(e);
}

void CComBoxBtn::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_bHover) {
        m_bHover = TRUE;
        update();
    }
    // Comparing with the last position ignores move events in which the pointer stayed put;
    // m_lastMouse is therefore updated after this test.
    if (m_bHoverFocus && m_pPopup && m_pPopup->isVisible() && e->position().toPoint() != m_lastMouse)
        m_pPopup->List()->setFocus();
    m_lastMouse = e->position().toPoint();
    QAbstractButton::mouseMoveEvent(e);
}

void CComBoxBtn::enterEvent(QEnterEvent* e)
{
    if (!m_bHover) {
        m_bHover = TRUE;
        update();
    }
    QAbstractButton::enterEvent(e);
}

void CComBoxBtn::leaveEvent(QEvent* e)
{
    m_bHover = FALSE;
    update();
    QAbstractButton::leaveEvent(e);
}

void CComBoxBtn::focusOutEvent(QFocusEvent* e)
{
    m_bHover = FALSE;
    update();
    QAbstractButton::focusOutEvent(e);
}

void CComBoxBtn::wheelEvent(QWheelEvent* e)
{
    e->accept();
    // Without entries (or without a list) the wheel does nothing.
    if (!m_pPopup || GetCount() == 0)
        return;
    // Small deltas add up until a full notch is reached: three of -40 give -120 and one step down
    // the list. A single delta of 240 is cut to 120, so it moves one entry and leaves no
    // remainder.
    m_nWheel = std::clamp(m_nWheel + e->angleDelta().y(), -kWheelNotch, kWheelNotch);
    if (m_nWheel != kWheelNotch && m_nWheel != -kWheelNotch)
        return;
    int index = GetCurSel();
    // A negative sum moves to the next entry and a positive one to the previous, stopping at the
    // ends. At an end the unchanged index is still posted.
    if (m_nWheel == -kWheelNotch)
        index = std::min(index + 1, GetCount() - 1);
    else
        index = std::max(index - 1, 0);
    SetCurSel(index); // also what an abandoned choice returns to
    Post(index);
    m_nWheel = 0;
}

void CComBoxBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor buttonFace = palette().color(QPalette::Button);
    QFont font = m_font;
    QColor ink = m_textColour;
    unsigned faceId = m_nNormalFace;
    if (!isEnabled()) {
        faceId = 0;
        ink = m_disabledTextColour;
    } else if (m_bHover) {
        faceId = m_nHoverFace;
        font = m_hoverFont;
        ink = m_hoverTextColour;
    }
    // Id 0, used when disabled or when no face was set, and an image that fails to load both fall
    // back to the palette's button colour.
    const QImage face = faceId ? LoadSkinImage(static_cast<int>(faceId)) : QImage();
    if (face.isNull())
        p.fillRect(rect(), buttonFace);
    else
        p.drawImage(rect(), face);
    if (!text().isEmpty()) {
        // Chinese captions switch to the CJK family first but keep the pixel size and weight of
        // the font chosen above.
        p.setFont(HasChinese(text()) ? FontForText(text(), font.pixelSize(), font.weight()) : font);
        p.setPen(ink);
        const QRect tr = rect().adjusted(m_nTextLeft, 0, -m_nTextRight, 0);
        p.drawText(tr, Qt::AlignCenter | Qt::TextSingleLine, text());
    }
}

// ---- CDropButton ----

CDropButton::CDropButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFont(ArialCellFont(14));
}

BOOL CDropButton::CreateDropList(int heightLimit)
{
    m_nHeightLimit = heightLimit;
    // The popup is made once; a later call changes the height limit and leaves the entries alone.
    if (!m_pPopup)
        m_pPopup = new CDropWnd(this, [this](int index) { OnChoose(index); });
    m_pPopup->List()->SetListFont(font(), 14);
    return TRUE;
}

void CDropButton::AddString(const QString& text)
{
    if (m_pPopup)
        m_pPopup->List()->AddItem(text);
}

void CDropButton::SetCurSel(int index)
{
    if (!m_pPopup)
        return;
    setText(m_pPopup->List()->SelectQuietly(index));
    update();
}

int CDropButton::GetCurSel() const
{
    return m_pPopup ? m_pPopup->List()->currentRow() : -1;
}

void CDropButton::SetColors(const QColor& normal, const QColor& hover, const QColor& frame, const QColor& text)
{
    m_normal = normal;
    m_hover = hover;
    m_frame = frame;
    m_text = text;
    update();
}

void CDropButton::OnChoose(int index)
{
    // SetCurSel also makes the index the remembered row, so a later abandoned choice comes back to
    // it.
    SetCurSel(index);
    // Read before queuing, so the message carries the control id as it was at the time of the
    // choice.
    const int id = CtrlId(this);
    PostToLoop(this, [this, id, index] { emit Posted(WM_DROPLIST_SELECT, id, index); });
}

void CDropButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && m_pPopup && !m_pPopup->isVisible()) {
        // Below the button, without a look at the work area.
        CDropListBox* list = m_pPopup->List();
        const CRect button = ScreenRect(this);
        // Halving the limits keeps the width and height of this rectangle within int: 1073741823 +
        // 1073741824 is exactly INT_MAX.
        const CRect noLimit(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2);
        // The width is read at each opening, so the list follows a button that has been resized.
        const CRect r = PlaceDropList(button, width(), list->count(), list->ItemHeight(), noLimit, m_nHeightLimit);
        m_pPopup->setGeometry(r.left, r.top, r.Width(), r.Height());
        m_pPopup->show();
    }
    QAbstractButton::mousePressEvent(e);
}

void CDropButton::enterEvent(QEnterEvent* e)
{
    m_bHover = true;
    update();
    QAbstractButton::enterEvent(e);
}

void CDropButton::leaveEvent(QEvent* e)
{
    m_bHover = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void CDropButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_frame);
    p.setBrush(m_bHover ? m_hover : m_normal);
    // A one-pixel outline is drawn one pixel past the rectangle's right and bottom, so both are
    // pulled in to keep the frame visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The arrow is 8 pixels wide and 5 high and spans width - 14.5 to width - 6.5, which the
    // caption's right margin of 20 keeps clear.
    const qreal ax = width() - 10.5, ay = height() / 2.0;
    QPolygonF tri;
    tri << QPointF(ax - 4, ay - 2) << QPointF(ax + 4, ay - 2) << QPointF(ax, ay + 3);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_text);
    p.drawPolygon(tri);
    p.setPen(m_text);
    p.setFont(HasChinese(text()) ? FontForText(text(), font().pixelSize()) : font());
    p.drawText(rect().adjusted(5, 0, -20, 0), Qt::AlignCenter | Qt::TextSingleLine, text());
}
