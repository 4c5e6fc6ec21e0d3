/*
 * Lays out a table widget on printed pages, as the hooks that CPrinterJob::Print calls in turn.
 * OnPreparePrinting copies the table's size, column widths and heads; OnBeginPrinting turns them
 * into device pixels and works out how many rows fit; OnPrint then draws one page from those
 * measures. The header and footer helpers serve both phases: with measureOnly they draw nothing,
 * but they still shrink the rectangle passed in, so the space reserved matches the space used.
 * Cell texts are read from the widget while printing, so it must stay alive and unchanged until
 * the job ends.
 */
#include "view/report/ListCtrlPrint.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTableWidget>

#include <algorithm>

namespace {

constexpr int kHeaderPoints = 12;
constexpr int kFooterPoints = 6;
constexpr int kBodyPoints = 8;
constexpr double kMmPerInch = 25.4;
constexpr int kScreenDpi = 96;     // the padding below is given in screen pixels
constexpr int kTextPadding = 4;    // added to the body and header character heights
constexpr int kFooterBandGap = 2;
constexpr double kRuleDpi = 200.0; // rules are 1/200 inch wide

// Arial and Times New Roman by their metric-compatible families, with a CJK family
// behind them for the Chinese labels.
QFont PrintFont(const char* family, int points, const QPaintDevice* device)
{
    // Binding the font to the device makes its point size follow the printer's resolution. With
    // the screen's resolution the text would come out far too small on a high-resolution page.
    QFont font(QStringList{QString::fromLatin1(family), QStringLiteral("Noto Sans CJK SC")}, points);
    return QFont(font, device);
}

// At 600 dpi the padding of 4 screen pixels becomes 4 * 600 / 96 = 25 device pixels. The lower
// bound of 1 keeps a small padding from vanishing.
int Scaled(int screenPixels, int dpi) { return std::max(1, screenPixels * dpi / kScreenDpi); }

QString WithoutCarriageReturns(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('\r'));
    return t;
}

} // namespace

CListCtrlPrint::CListCtrlPrint() = default;

// Returning false for a missing or empty table makes Print stop before any dialog appears. The
// page count is not known yet, as it needs the printer's font metrics; Print therefore clamps the
// chosen range only after OnBeginPrinting.
bool CListCtrlPrint::OnPreparePrinting(CPrintInfo& info, bool preview)
{
    info.minPage = 1;
    if (!pList || pList->rowCount() == 0 || pList->columnCount() == 0)
        return false;
    m_nColumns = pList->columnCount();
    m_nItems = pList->rowCount();
    m_columnPos = QVector<int>(m_nColumns + 1, 0);
    m_columnAlign.clear();
    m_columnTitles.clear();
    for (int c = 0; c < m_nColumns; ++c) {
        // Slot c + 1 holds the plain width of column c for now; OnBeginPrinting adds the widths up
        // into positions.
        m_columnPos[c + 1] = pList->columnWidth(c);
        const QTableWidgetItem* head = pList->horizontalHeaderItem(c);
        m_columnAlign << (head ? head->textAlignment() & Qt::AlignHorizontal_Mask : int(Qt::AlignLeft));
        m_columnTitles << (head ? head->text() : QString());
    }
    return CPrinterJob::OnPreparePrinting(info, preview);
}

// The rectangle already is the printable area, so these margins come on top of the page layout's
// own. At 600 dpi, 10 mm gives 10 * 600 / 25.4 = 236 pixels.
QRect CListCtrlPrint::ApplyMargins(const QPainter& painter, const QRect& rect) const
{
    const int dpiX = painter.device()->logicalDpiX();
    const int dpiY = painter.device()->logicalDpiY();
    auto units = [](int mm, int dpi) { return static_cast<int>(mm * dpi / kMmPerInch); };
    return rect.adjusted(units(m_marginsMm.left(), dpiX), units(m_marginsMm.top(), dpiY),
                         -units(m_marginsMm.right(), dpiX), -units(m_marginsMm.bottom(), dpiY));
}

void CListCtrlPrint::OnBeginPrinting(QPainter& painter, CPrintInfo& info)
{
    const QPaintDevice* device = painter.device();
    const int dpi = device->logicalDpiY();
    m_fontHeader = PrintFont("Liberation Sans", kHeaderPoints, device);
    m_fontFooter = PrintFont("Liberation Serif", kFooterPoints, device);
    m_fontBody = PrintFont("Liberation Sans", kBodyPoints, device);
    const QString x = QStringLiteral("X");
    m_nRowHeight = QFontMetrics(m_fontBody, device).boundingRect(x).height() + Scaled(kTextPadding, dpi);
    m_nHeaderCharHeight = QFontMetrics(m_fontHeader, device).boundingRect(x).height() + Scaled(kTextPadding, dpi);

    // Widths become running edges, which are then stretched to the page. Seven columns of 100 give
    // 0, 100 ... 700; on a 4000-pixel width the first edge lands at 571 and the last at exactly
    // 4000. Scaling edges instead of widths keeps rounding errors from adding up. This must run
    // once per OnPreparePrinting, or the sums would be summed again.
    for (int c = 1; c <= m_nColumns; ++c)
        m_columnPos[c] += m_columnPos[c - 1];
    QRect rect = ApplyMargins(painter, info.drawRect);
    const int total = std::max(1, m_columnPos[m_nColumns]);
    for (int& pos : m_columnPos)
        pos = static_cast<int>(static_cast<long long>(pos) * rect.width() / total);

    // Dry runs that take the heads, page header and footers off rect, leaving the height for the
    // rows. The page numbers are 0 because the last page is not known yet.
    PrintListHeader(painter, rect, true);
    PrintPageHeader(painter, rect, 0, 0, true);
    const QSize listFooter = PrintListFooter(painter, rect, true);
    const QSize pageFooter = PrintPageFooter(painter, rect, true);
    m_footerBand = QSize(rect.width(), listFooter.height() + pageFooter.height() + kFooterBandGap);

    // A row takes its height plus one pixel for the rule, and one row's space is held back. With
    // 5000 pixels and a row height of 99 that is 5000 / 100 - 1 = 49 rows; a very low page still
    // gets one.
    m_nRowsPerPage = std::max(1, rect.height() / (m_nRowHeight + 1) - 1);
    m_nLastPage = m_nItems / m_nRowsPerPage + 1;
    info.maxPage = m_nLastPage;
}

void CListCtrlPrint::OnEndPrinting(QPainter&, CPrintInfo&) {}

QString CListCtrlPrint::PageNumberText(int page, int lastPage) const
{
    QString text = csPage;
    // Each pass replaces the first "%d" left, so the page goes in before the last page: "Page 2 of
    // 4". A text with a single "%d" shows the page alone, and one without any stays as it is.
    for (int number : {page, lastPage}) {
        const int at = text.indexOf(QLatin1String("%d"));
        if (at >= 0)
            text.replace(at, 2, QString::number(number));
    }
    return text;
}

QSize CListCtrlPrint::PrintPageHeader(QPainter& painter, QRect& rect, int page, int lastPage, bool measureOnly)
{
    painter.setFont(m_fontHeader);
    const QFontMetrics fm(m_fontHeader, painter.device());
    const int flags = Qt::TextWordWrap;
    int height = 0;
    int numberWidth = 0;
    // The number is measured first because its width narrows the area in which the header text may
    // wrap.
    if (!csPage.isEmpty()) {
        const QString number = PageNumberText(page, lastPage);
        const QRect used = fm.boundingRect(rect, flags | Qt::AlignRight, number);
        numberWidth = used.width();
        height = used.height();
        // QRect::right() is the last pixel inside, hence the + 1: with right at 99 and a width of
        // 20 the text covers 80 to 99.
        if (!measureOnly)
            painter.drawText(QRect(rect.right() - numberWidth + 1, rect.top(), numberWidth, used.height()),
                             flags | Qt::AlignRight, number);
    }
    if (!csPageHead.isEmpty()) {
        const QString head = WithoutCarriageReturns(csPageHead);
        const QRect area(rect.left(), rect.top(), rect.width() - numberWidth, rect.height());
        const QRect used = fm.boundingRect(area, flags | Qt::AlignLeft, head);
        height = std::max(height, used.height());
        if (!measureOnly)
            painter.drawText(area, flags | Qt::AlignLeft, head);
    }
    // The taller of the two texts decides how far the rest of the page moves down.
    rect.setTop(rect.top() + height);
    return QSize(rect.width(), height);
}

QSize CListCtrlPrint::PrintPageFooter(QPainter& painter, QRect& rect, bool measureOnly)
{
    painter.setFont(m_fontFooter);
    const QFontMetrics fm(m_fontFooter, painter.device());
    const QString text = WithoutCarriageReturns(csPageFooter);
    const int flags = Qt::TextWordWrap | Qt::AlignLeft;
    const int height = text.isEmpty() ? 0 : fm.boundingRect(rect, flags, text).height();
    if (!measureOnly && height > 0)
        painter.drawText(QRect(rect.left(), rect.bottom() - height + 1, rect.width(), height), flags, text);
    rect.setBottom(rect.bottom() - height);
    return QSize(rect.width(), height);
}

// Draws nothing and takes no height, so the footer band consists of the page footer and the gap.
QSize CListCtrlPrint::PrintListFooter(QPainter&, QRect&, bool) { return QSize(0, 0); }

QSize CListCtrlPrint::PrintListHeader(QPainter& painter, QRect& rect, bool measureOnly)
{
    if (!measureOnly) {
        painter.setFont(m_fontBody);
        const QRect row(rect.left(), rect.top(), rect.width(), m_nRowHeight);
        painter.drawRect(row);
        for (int c = 0; c < m_nColumns; ++c) {
            const QRect cell(rect.left() + m_columnPos[c], rect.top(), m_columnPos[c + 1] - m_columnPos[c],
                             m_nRowHeight);
            painter.drawRect(cell);
            painter.drawText(cell, m_columnAlign[c] | Qt::AlignVCenter, m_columnTitles[c]);
        }
    }
    // Moves down without the extra rule pixel, so the first row's top rule falls on the lower edge
    // of the heads.
    rect.setTop(rect.top() + m_nRowHeight);
    return QSize(rect.width(), m_nRowHeight);
}

// Draws the left and top rules of each cell and the right edge of the row. The bottom is left to
// the next row's top rule or to the closing rule in OnPrint. An item past the end gets rules but
// no text, so the grid on the last page runs to full height.
void CListCtrlPrint::PrintRow(QPainter& painter, int item, int top, const QRect& rect)
{
    for (int c = 0; c < m_nColumns; ++c) {
        const int left = rect.left() + m_columnPos[c];
        const QRect cell(left, top, m_columnPos[c + 1] - m_columnPos[c], m_nRowHeight);
        if (item < m_nItems) {
            const QTableWidgetItem* it = pList->item(item, c);
            if (it)
                painter.drawText(cell, m_columnAlign[c] | Qt::AlignVCenter, it->text());
        }
        painter.drawLine(left, top, left, top + m_nRowHeight + 1);
        painter.drawLine(left, top, rect.left() + m_columnPos[c + 1], top);
    }
    const int right = rect.left() + m_columnPos[m_nColumns];
    painter.drawLine(right, top, right, top + m_nRowHeight + 1);
}

void CListCtrlPrint::OnPrint(QPainter& painter, CPrintInfo& info)
{
    QRect rect = ApplyMargins(painter, info.drawRect);
    painter.setBackgroundMode(Qt::TransparentMode);
    QPen rule(Qt::black);
    // At 600 dpi the rules are 600 / 200 = 3 pixels wide. Print saves and restores the painter
    // around each page, so the pen has to be set every time.
    rule.setWidthF(painter.device()->logicalDpiY() / kRuleDpi);
    painter.setPen(rule);

    // Kept because the next two calls move the top of rect, while the footer is placed from the
    // full page.
    const QRect page = rect;
    PrintPageHeader(painter, rect, info.curPage, m_nLastPage, false);
    PrintListHeader(painter, rect, false);

    painter.setFont(m_fontBody);
    // Pages count from 1: with 49 rows per page, page 2 starts at item 49.
    const int first = (info.curPage - 1) * m_nRowsPerPage;
    int top = rect.top();
    for (int item = first; item < first + m_nRowsPerPage; ++item) {
        PrintRow(painter, item, top, rect);
        top += m_nRowHeight + 1;
    }
    painter.drawLine(rect.left(), top, rect.left() + m_columnPos[m_nColumns], top);

    // The band measured in OnBeginPrinting is laid against the bottom margin, whatever number of
    // rows lies above it.
    QRect footer(page.left(), page.bottom() - m_footerBand.height() + 1, page.width(), m_footerBand.height());
    PrintListFooter(painter, footer, false);
    PrintPageFooter(painter, footer, false);
}
