#pragma once
// Prints a table widget as a ruled table: on every page a header (the header text on
// the left, "Page n of m" on the right), the column heads, as many rows as fit, a
// closing rule and the footer text. Sizes come from the printer's own resolution:
// margins in millimetres, fonts in points.

#include <QFont>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include "view/report/PrinterJob.h"

class QRect;
class QTableWidget;

class CListCtrlPrint : public CPrinterJob {
public:
    CListCtrlPrint();

    QTableWidget* pList = nullptr;
    QString csPageHead;
    QString csPageFooter;
    QString csPage; // "Page %d of %d"

    // Measured in OnBeginPrinting.
    int RowsPerPage() const { return m_nRowsPerPage; }
    int LastPage() const { return m_nLastPage; }

protected:
    bool OnPreparePrinting(CPrintInfo& info, bool preview = false) override;
    void OnBeginPrinting(QPainter& painter, CPrintInfo& info) override;
    void OnPrint(QPainter& painter, CPrintInfo& info) override;
    void OnEndPrinting(QPainter& painter, CPrintInfo& info) override;

private:
    QRect ApplyMargins(const QPainter& painter, const QRect& rect) const;
    QSize PrintPageHeader(QPainter& painter, QRect& rect, int page, int lastPage, bool measureOnly);
    QSize PrintListHeader(QPainter& painter, QRect& rect, bool measureOnly);
    QSize PrintListFooter(QPainter& painter, QRect& rect, bool measureOnly);
    QSize PrintPageFooter(QPainter& painter, QRect& rect, bool measureOnly);
    void PrintRow(QPainter& painter, int item, int top, const QRect& rect);
    QString PageNumberText(int page, int lastPage) const;

    QMargins m_marginsMm{10, 10, 10, 10};
    QFont m_fontBody;
    QFont m_fontHeader;
    QFont m_fontFooter;
    int m_nRowHeight = 0;
    int m_nHeaderCharHeight = 0;
    QVector<int> m_columnPos;   // one more than columns; 0 at the left edge
    QVector<int> m_columnAlign; // Qt alignment flags
    QStringList m_columnTitles;
    int m_nRowsPerPage = 1;
    int m_nLastPage = 1;
    int m_nColumns = 0;
    int m_nItems = 0;
    QSize m_footerBand;
};
