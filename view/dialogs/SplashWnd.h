#pragma once
// The splash window: a bitmap file shown centred for a time-out, gone at the first key
// or click. It shows only when the program enabled it and a file is given, and only one
// at a time.

#include <QImage>
#include <QPointer>
#include <QWidget>

class QEvent;

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static void EnableSplash(bool enable);
    // TRUE when the splash came up.
    static bool ShowSplash(int timeoutMs, const QString& bitmapFile, QWidget* parent);
    // Hides the splash on user input (keys, button presses); TRUE when it did.
    static bool HideOnInput(const QEvent* e);
    // The splash up now, or null.
    static CSplashWnd* Current();

    bool LoadSplashBitmap(const QString& file);
    const QImage& Bitmap() const { return m_bitmap; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    explicit CSplashWnd(QWidget* parent);
    void HideSplash();

    QImage m_bitmap;
    QPointer<QWidget> m_mainWindow;
    static bool s_bEnabled;
    static QPointer<CSplashWnd> s_pSplash;
};
