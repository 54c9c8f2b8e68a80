// The yardstick for the program's start-up: a bare main window with a menu and a status bar, in a
// process that loads Qt Network and SerialPort as the program does, shown and closed at once.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QSerialPort>
#include <QStatusBar>
#include <QTimer>
#include <QUdpSocket>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Referenced, so that the linker keeps both libraries as the program's start loads them.
    const void* volatile network = &QUdpSocket::staticMetaObject;
    const void* volatile serial = &QSerialPort::staticMetaObject;
    (void)network;
    (void)serial;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
    window.statusBar()->addWidget(new QLabel(QStringLiteral("Ready")), 1);
    window.resize(480, 278);
    window.show();
    QTimer::singleShot(0, &window, &QWidget::close);
    return QApplication::exec();
}
