#pragma once
// A hyperlink label: clicking opens its own text in the browser, and only when that text
// is a web address (http or https).

#include <QColor>
#include <QWidget>

#include <functional>

class CHyLink : public QWidget {
    Q_OBJECT
public:
    explicit CHyLink(QWidget* parent = nullptr, unsigned style = 0);
    void SetText(const QString& text);
    QString GetText() const { return m_text; }
    bool IsHover() const { return m_bHover; }

    // The text as a web address, or an empty string when it is none.
    static QString WebAddressOf(const QString& text);
    // Where a click sends the address (the desktop's browser; tests replace it).
    using Opener = std::function<bool(const QString& url)>;
    static void SetOpener(Opener opener);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    QString m_text;
    bool m_bHover = false;
    QColor m_textColour{0, 0, 0};
    QColor m_hoverColour{255, 0, 0};
    QColor m_backColour{229, 229, 229};
    unsigned m_style = 0;
};
