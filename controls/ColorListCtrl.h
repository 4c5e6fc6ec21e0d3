#pragma once
// A report list whose cells can each have their own text and background colour, and
// whose columns the user cannot resize by dragging.

#include <QColor>
#include <QTreeWidget>

#include "controls/CellColours.h"
#include "platform/Types.h"

class CColorListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CColorListCtrl(QWidget* parent = nullptr);

    void SetItemColor(int item, int subItem, const QColor& text, const QColor& background);
    void SetRowColor(int item, const QColor& text, const QColor& background);
    void ClearColors();
    BOOL DeleteAllItems();
    BOOL DeleteItem(int item);
    // The colours a cell is drawn in.
    void CellColors(int item, int subItem, QColor& text, QColor& background) const;
    int InsertItem(int index, const QStringList& cells);

private:
    friend class ColourCellDelegate;
    CCellColours m_colours;
};
