#include "alarms/catalog.h"
#include "counters/catalog.h"
#include "lettering/catalog.h"
#include "marquee/catalog.h"
#include "messages/catalog.h"
#include "network/catalog.h"
#include "platform/program_folder.h"
#include "platform/qt_message_sink.h"
#include "setup/catalog.h"
#include "shell/app_context.h"
#include "shell/main_window.h"
#include "zoneclock/catalog.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellix"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));

    QtMessageSink messages;
    setMessageSink(&messages);
    AppContext context(defaultProgramFolder());

    // Every subsystem offers its screens to the menus.
    ScreenCatalog screens;
    addSetupScreens(screens);
    addLetteringScreens(screens);
    addCountersScreens(screens);
    addAlarmsScreens(screens);
    addMarqueeScreens(screens);
    addMessagesScreens(screens);
    addNetworkScreens(screens);
    addZoneclockScreens(screens);

    MainWindow window(screens);
    window.show();
    return QApplication::exec();
}
