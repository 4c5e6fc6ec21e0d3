#include <QApplication>
#include <QWidget>

#include "model/DeviceImage.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    InitDefaultData();
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setFixedSize(1204, 679);
    window.move(0, 0);
    window.show();
    return app.exec();
}
