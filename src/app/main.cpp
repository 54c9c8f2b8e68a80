/*
 * Starts the program. The file-size signal is dealt with before the application object exists,
 * messages go to a Qt sink, and the shared context is rooted at the program folder. The main
 * window then offers every screen.
 */
#include "app/program_screens.h"
#include "platform/file_size_signal.h"
#include "platform/program_folder.h"
#include "platform/qt_message_sink.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    ignoreFileSizeSignal();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellix"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));

    QtMessageSink messages;
    setMessageSink(&messages);
    // As locals of main, the sink and the context outlive the event loop that the screens run in.
    AppContext context(defaultProgramFolder());

    MainWindow window(programScreens());
    window.show();
    return QApplication::exec();
}
