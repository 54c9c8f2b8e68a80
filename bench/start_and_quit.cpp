// The program's start-up, measured as a whole process: the main window with the real context, shown
// and closed at once (the closing steps run, as at any quit). The program folder is the first
// argument, as a later start finds it; without one, a temporary folder whose data.ini holds what a
// first start writes. Time it beside bench_bare_window (for instance /usr/bin/time -v, several runs
// each, after one to warm up).
#include "app/program_screens.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <optional>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellix"));

    std::optional<QTemporaryDir> temporary;
    QString folder = QApplication::arguments().value(1);
    if (folder.isEmpty()) {
        folder = temporary.emplace().path();
        QFile data(folder + QStringLiteral("/data.ini"));
        if (!data.open(QIODevice::WriteOnly))
            std::abort();
        data.write("[CommMethod]\nALARM_DELAY=1000\nMM_DELAY=1000\nNTPIP_DELAY=1500\nDL_DELAY=1000\n"
                   "ETHERNET=1\nSERIAL=0\nMMPROTOCOL=0\nREMOTEIP=127.0.0.2\n");
    }
    AppContext context(folder);

    MainWindow window(programScreens());
    window.show();
    QTimer::singleShot(0, &window, &QWidget::close);
    return QApplication::exec();
}
