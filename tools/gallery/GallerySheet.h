#pragma once
// What the gallery's pictures share: a dark sheet with captioned controls, the
// synthetic hover and press that show a control's other looks, and the saving of a
// window's picture.

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <array>
#include <cstdio>

#include "controls/ControlFonts.h"
#include "controls/XPButton.h"
#include "platform/Types.h"

namespace gallery {

// Saves a picture of the window (shown first) as folder/file and says so.
inline bool SaveShot(QWidget& window, const QString& folder, const QString& file)
{
    window.show();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(file);
    const bool ok = window.grab().save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

inline const QColor kSheetBack(0x14, 0x19, 0x23);
inline const QColor kCaption(0x8c, 0x97, 0xab);

// A page of the gallery: a dark panel with captioned controls.
class Sheet : public QWidget {
public:
    Sheet(int w, int h, const QString& title) : m_title(title)
    {
        setFixedSize(w, h);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, kSheetBack);
        pal.setColor(QPalette::Button, QColor(0x3a, 0x44, 0x58));
        pal.setColor(QPalette::WindowText, QColor(0xe2, 0xe7, 0xef));
        setPalette(pal);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::StrongFocus);
    }
    void Caption(int x, int y, const QString& text, int w = 160)
    {
        auto* l = new QLabel(text, this);
        l->setFont(FontForText(text, 11));
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, kCaption);
        l->setPalette(pal);
        l->setGeometry(x, y, w, 14);
    }
    bool Save(const QString& folder, const QString& file)
    {
        show();
        setFocus();
        QApplication::processEvents();
        const QString path = QDir(folder).filePath(file);
        const bool ok = grab().save(path, "PNG");
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
        hide();
        return ok;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), kSheetBack);
        p.setPen(QColor(0xe2, 0xe7, 0xef));
        p.setFont(ArialFont(15, 700));
        p.drawText(QRect(12, 6, width() - 24, 22), Qt::AlignLeft | Qt::AlignVCenter, m_title);
        p.setPen(QColor(0x12, 0xa4, 0xaa));
        p.drawLine(12, 30, width() - 12, 30);
    }

private:
    QString m_title;
};

inline void Hover(QWidget* w)
{
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &e);
}

inline void Press(QWidget* w)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A push face in one of its looks: 0 normal, 1 hover, 2 pressed.
inline CXPButton* Face(QWidget* parent, int x, int y, std::array<unsigned, 6> ids, BOOL checked, int look)
{
    auto* b = new CXPButton(parent);
    b->move(x, y);
    b->SetBitmaps(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
    b->SetCheck(checked);
    if (look >= 1)
        Hover(b);
    if (look == 2)
        Press(b);
    return b;
}

// The pictures, by role.
bool DrawControlSheets(const QString& out); // every skinned control in each of its states
bool DrawGraph(const QString& out);         // the response graph with a busy channel
bool DrawMainForm(const QString& out, bool chinese, bool connected);
bool DrawOutputPage(const QString& out, bool chinese);
bool DrawDialogs(const QString& out, bool chinese); // the group dialog, the delay manager, help, boxes, notice
bool DrawPrintedPage(const QString& out);          // the first page of the parameter table

} // namespace gallery
