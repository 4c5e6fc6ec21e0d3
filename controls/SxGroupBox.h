#pragma once
// A group box drawn as an etched frame with a bold title set into its top edge.

#include <QColor>
#include <QFont>
#include <QWidget>

#include "platform/Types.h"

// A font description as the group box's title wants it: height in tenths of a point.
struct CSxLogFont {
    CSxLogFont(int tenthsOfPoint, int weight, bool italic, const QString& face);
    QFont ToFont() const; // 96 dots per inch: pixels = points * 96 / 72
    int tenths;
    int weight;
    bool italic;
    QString face;
};

class CSxGroupBox : public QWidget {
    Q_OBJECT
public:
    enum TitleAlign { kLeft = 0x100, kRight = 0x200, kCentre = 0x300 };

    explicit CSxGroupBox(const QString& title = QString(), QWidget* parent = nullptr, TitleAlign align = kLeft);
    void SetText(const QString& title, BOOL redraw = TRUE);
    QString Title() const { return m_title; }
    void SetTextColor(const QColor& c) { m_textColour = c; update(); }
    void SetLineColors(const QColor& a, const QColor& b) { m_line = a; m_line2 = b; update(); }
    void SetTitleHidden(BOOL hidden) { m_bTitleHidden = hidden; update(); }
    // The title's horizontal span (x1, x2) for a box rectangle and a title width.
    static std::pair<int, int> TitleSpan(int left, int right, int boxWidth, int titleWidth, TitleAlign align,
                                         int margin);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_line{128, 128, 128};
    QColor m_line2{255, 255, 255};
    int m_nLineWidth = 1;
    QString m_title;
    QFont m_titleFont;
    QColor m_textColour{0, 0, 0};
    TitleAlign m_align = kLeft;
    int m_nMargin = 8;
    BOOL m_bTitleHidden = FALSE;
};
