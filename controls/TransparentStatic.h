#pragma once
// A label drawn without background, so the window's skin shows through.

#include <QColor>
#include <QWidget>

class CTransparentStatic : public QWidget {
    Q_OBJECT
public:
    explicit CTransparentStatic(QWidget* parent = nullptr, unsigned style = 0);
    void SetTextColor(const QColor& colour);
    void SetText(const QString& text);
    QString GetText() const { return m_text; }
    void SetStaticStyle(unsigned style) { m_style = style; update(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_text;
    QColor m_textColour{0, 0, 0};
    unsigned m_style = 0;
};

// Draws a static's text with the flags of its style (shared by the text labels).
class QPainter;
void DrawStaticText(QPainter& p, const QRect& r, const QString& text, unsigned style);
