// Saves what an X display shows to a PNG file, after a pause that lets a program started
// beside it draw its window:
//   screengrab out.png [delay-ms]
// Run it on the same DISPLAY as the program (for example under Xvfb).

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc < 2)
        return 1;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int delayMs = argc > 2 ? std::atoi(argv[2]) : 0;
    QGuiApplication app(argc, argv);
    int rc = 2;
    QTimer::singleShot(delayMs, &app, [&] {
        if (QScreen* s = QGuiApplication::primaryScreen())
            rc = s->grabWindow(0).save(path) ? 0 : 3;
        app.quit();
    });
    app.exec();
    return rc;
}
