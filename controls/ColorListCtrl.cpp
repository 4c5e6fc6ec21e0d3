/*
 * Shows a flat list whose cells can each have their own colours. The list stores colours by row
 * and column in m_colours, and its delegate asks CellColors for them whenever a cell is styled for
 * painting. Removing rows through DeleteItem or DeleteAllItems keeps the stored colours in step
 * with the rows.
 */
#include "controls/ColorListCtrl.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
// Red goes into the low byte: (255, 128, 0) becomes 0x000080FF. Alpha is dropped, so Q returns an
// opaque colour.
uint32_t Ref(const QColor& c) { return static_cast<uint32_t>(c.red() | (c.green() << 8) | (c.blue() << 16)); }
QColor Q(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
} // namespace

class ColourCellDelegate : public QStyledItemDelegate {
public:
    explicit ColourCellDelegate(CColorListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}
    void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(opt, index);
        QColor text, back;
        m_list->CellColors(index.row(), index.column(), text, back);
        opt->palette.setColor(QPalette::Text, text);
        opt->backgroundBrush = back;
    }

private:
    CColorListCtrl* m_list;
};

CColorListCtrl::CColorListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemDelegate(new ColourCellDelegate(this));
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setSectionsMovable(false);
}

void CColorListCtrl::SetItemColor(int item, int subItem, const QColor& text, const QColor& background)
{
    m_colours.Set(item, subItem, Ref(text), Ref(background));
    viewport()->repaint();
}

void CColorListCtrl::SetRowColor(int item, const QColor& text, const QColor& background)
{
    // Covers the columns that exist now; one added later keeps the default colours.
    for (int c = 0; c < columnCount(); ++c)
        SetItemColor(item, c, text, background);
}

void CColorListCtrl::ClearColors()
{
    m_colours.Clear();
    viewport()->repaint();
}

BOOL CColorListCtrl::DeleteAllItems()
{
    clear();
    ClearColors();
    return TRUE;
}

BOOL CColorListCtrl::DeleteItem(int item)
{
    QTreeWidgetItem* it = takeTopLevelItem(item);
    // A row outside the list yields null, and the colours are left untouched. Otherwise the item
    // now belongs to this method, which must delete it.
    if (!it)
        return FALSE;
    delete it;
    m_colours.RowDeleted(item);
    viewport()->update();
    return TRUE;
}

void CColorListCtrl::CellColors(int item, int subItem, QColor& text, QColor& background) const
{
    // The palette supplies the defaults, which Lookup replaces only if the cell has an entry.
    uint32_t t = Ref(palette().color(QPalette::Text));
    uint32_t b = Ref(palette().color(QPalette::Base));
    m_colours.Lookup(item, subItem, t, b);
    text = Q(t);
    background = Q(b);
}

int CColorListCtrl::InsertItem(int index, const QStringList& cells)
{
    // An index past either end is moved to it, so the returned row can differ from the one asked
    // for.
    index = std::clamp(index, 0, topLevelItemCount());
    insertTopLevelItem(index, new QTreeWidgetItem(cells));
    return index;
}
