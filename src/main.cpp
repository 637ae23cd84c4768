#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Brelmonde");
    QMainWindow window;
    window.setWindowTitle("Brelmonde");
    window.resize(640, 480);
    window.show();
    return app.exec();
}
