/*
 * Shows one empty 1000 by 700 window and runs the event loop until it closes.
 */
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VLK Talvera"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("VLK Talvera 2010"));
    w.resize(1000, 700);
    w.show();
    return app.exec();
}
