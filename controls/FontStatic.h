/*
 * Declares a label whose look is held entirely in its own members, so a change made through a
 * setter shows at the next paint. Alignment can come from style bits or from the two align
 * switches, and both write the same field.
 */
#pragma once
// A painted text label with its own pixel height, colour, optional fill and alignment.

#include <QColor>
#include <QWidget>

#include "platform/Types.h"

class CFontStatic : public QWidget {
    Q_OBJECT
public:
    enum Align { kLeft, kCentre, kRight };
    // Bit masks tested by AlignFromStyle; other bits in a style are ignored.
    static constexpr unsigned kStyleCentre = 0x20;
    static constexpr unsigned kStyleRight = 0x80;
    static constexpr unsigned kStyleLeft = 0x40;

    explicit CFontStatic(QWidget* parent = nullptr);

    void SetFontStyle(const QString& face, int height, const QColor& colour, unsigned style);
    void SetTextColor(const QColor& colour);
    void SetFillColor(const QColor& colour);
    void SetText(const QString& text);
    QString GetText() const { return m_text; }
    void SetFontHeight(int height);
    void SetLeftAlign(BOOL on);
    void SetRightAlign(BOOL on);
    void Refresh();
    Align Alignment() const { return m_align; }
    int FontHeight() const { return m_nFontHeight; }
    static Align AlignFromStyle(unsigned style);

signals:
    // Emitted when the left button is released inside the label.
    void Clicked(); // STN_CLICKED

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // widen adds that many pixels on the left and on the right, none above or below.
    void InvalidateParent(int widen = 0);

    QString m_text;
    QColor m_textColour{0, 0, 0};
    QColor m_fillColour;
    // While FALSE, m_fillColour is not used.
    BOOL m_bFill = FALSE;
    int m_nFontHeight = 14;
    Align m_align = kCentre;
};
