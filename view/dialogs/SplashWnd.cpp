#include "view/dialogs/SplashWnd.h"

#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

bool CSplashWnd::s_bEnabled = false;
QPointer<CSplashWnd> CSplashWnd::s_pSplash;

CSplashWnd::CSplashWnd(QWidget* parent) : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_mainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
}

void CSplashWnd::EnableSplash(bool enable) { s_bEnabled = enable; }

CSplashWnd* CSplashWnd::Current() { return s_pSplash.data(); }

bool CSplashWnd::LoadSplashBitmap(const QString& file)
{
    QImage image(file);
    if (image.isNull())
        return false;
    m_bitmap = image;
    resize(m_bitmap.size());
    update();
    return true;
}

bool CSplashWnd::ShowSplash(int timeoutMs, const QString& bitmapFile, QWidget* parent)
{
    if (!s_bEnabled || s_pSplash || bitmapFile.isEmpty())
        return false;
    auto* splash = new CSplashWnd(parent);
    if (!splash->LoadSplashBitmap(bitmapFile)) {
        qDebug("Failed to create splash screen.");
        delete splash;
        return false;
    }
    const QRect area = parent ? parent->geometry() : QGuiApplication::primaryScreen()->geometry();
    splash->move(area.center() - QPoint(splash->width() / 2, splash->height() / 2));
    s_pSplash = splash;
    splash->show();
    splash->repaint();
    QTimer::singleShot(timeoutMs, splash, &CSplashWnd::HideSplash);
    return true;
}

bool CSplashWnd::HideOnInput(const QEvent* e)
{
    if (!s_pSplash)
        return false;
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        s_pSplash->HideSplash();
        return true;
    default:
        return false;
    }
}

void CSplashWnd::HideSplash()
{
    if (s_pSplash == this)
        s_pSplash = nullptr;
    if (m_mainWindow)
        m_mainWindow->update();
    close();
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_bitmap);
}
