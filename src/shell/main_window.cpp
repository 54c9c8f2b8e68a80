#include "shell/main_window.h"
#include "platform/ini_file.h"
#include "platform/serial_port.h"
#include "platform/user_store.h"
#include "shell/about_box.h"
#include "shell/app_context.h"
#include "shell/comm_screen.h"
#include "shell/comm_settings.h"
#include "shell/delay_number.h"
#include "shell/device_screen.h"
#include "shell/program_values.h"
#include "shell/screen_catalog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct MenuEntry {
    const char* name;
    const char* caption;
    const char* screen; // nullptr: a submenu follows, or a step of the main window
};

struct MenuDef {
    const char* name;
    const char* caption;
    std::vector<MenuEntry> items;
};

// The menus as the operator knows them; the "Time Zone Display" submenu is built inside "&Clock".
const std::vector<MenuEntry> TimeZoneDisplayItems = {
    {"mnuTZ3957", "Model 3957 Time Zone Clock", "frmTZ3957"},
    {"mnuTimeZoneRules", "Configure Time Zone Rules", "frmTZConfig"},
    {"mnu5CharTitle", "Five Character Titles (5x7)", "frmTZ5"},
    {"mnu8CharTitle", "Eight Character Titles", "frmTZ8"},
    {"mnu9CharTitle", "Nine Character Titles", "frmTZ9"},
    {"mnu10CharTitle", "Ten Character Titles (5x7)", "frmTZ10"},
    {"mnu15CharTitle", "Fifteen Character Titles (5x7)", "frmTZ15"},
    {"mnu16CharTitle", "Sixteen Character Titles", "frmTZ16"},
    {"mnu20CharTitle", "Twenty Character Titles (5x7)", "frmTZ20"},
    {"mnu24CharTitle", "Twenty Four Character Titles", "frmTZ24"},
    {"mnuFlexTitle", "Flexible Zone Titles", "frmTZFlex"},
};

const std::vector<MenuDef> Menus = {
    {"mnuCommands", "Commands", {{"mnuUtilityCommands", "Utility Comnmands", "frmCommands"}}},
    {"mnuClock",
     "&Clock",
     {{"mnuEntry", "Alarm Schedule Edit", "Alarmentry"},
      {"mnuAlarmSchedule", "Alarm Schedule Misc", "frmAlarm"},
      {"mnuTimeZoneDisplay", "Time Zone Display", nullptr},
      {"mnuSunriseSunset", "Sunrise-Sunset", "frmSunriseSunset"}}},
    {"mnuCounter",
     "C&ounter",
     {{"mnuUpDownCounter", "Up/Down Counter", "frmCounter"}, {"mnuCounter3", "Triple Counter", "frmCounter3"}}},
    {"mnuTimeR",
     "&Timer",
     {{"mnuShortTimer", "Short Duration Timer", "frmShortTimer"},
      {"mnuMediumTimer", "Medium Duration Timer", "frmMediumTimer"},
      {"mnuLongTimer", "Long Duration Timer", "frmLongTimer"}}},
    {"mnuMessage",
     "Messages",
     {{"mnuStandardMarquee", "Standard Message Marquee", "frmStandardMarquee"},
      {"mnuMMDisplay", "Moving Message Marquee", "frmMMDisplay"},
      {"mnuMatrix1", "Matrix1", "FrmMatrix1"}}},
    {"mnuView", "&View", {{"mnuViewStatusBar", "Status &Bar", nullptr}}},
    {"mnuSetup",
     "&Setup",
     {{"mnuDisplayFormat", "Display Format", "frmTZConfig"},
      {"mnuCommunications", "Communications", "frmCommunications"},
      {"mnuTimeServers", "NTP Time Servers", "frmTimeServerIP"},
      {"mnuDiscoverIP", "Clock IP Discovery", "frmDiscoverIP"}}},
    {"mnuHelp", "&Help", {{"mnuHelpAbout", "&About ", "frmAbout"}}},
};

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("KWZ Digital Clock/Counter/Timer Controller"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* rule = new QFrame(central);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);
    auto* icon = new QLabel(central);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    layout->addWidget(icon);
    auto* heading = new QLabel(QStringLiteral("KWZ Digital Clock/Counter/Timer Control Program"), central);
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(12);
    heading->setFont(headingFont);
    layout->addWidget(heading);
    auto* text = new QLabel(
        QStringLiteral("This program provides a visual interface to KWZ digital clocks, counters, and timers.   "
                       "Use the drop down menu above to control various parameters.  For most operations, it is "
                       "recommended the display be in view while changing parameters or sending commands.  For more "
                       "information, refer to the Kelvo Technical Reference Manual."),
        central);
    QFont textFont = text->font();
    textFont.setPointSizeF(9.75);
    text->setFont(textFont);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    auto* exit = new QPushButton(QStringLiteral("E&xit"), central);
    exit->setObjectName(QStringLiteral("cmdOK"));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(exit, 0, Qt::AlignHCenter);
    setCentralWidget(central);

    // The status bar keeps the date and time current by itself.
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    auto* company = new QLabel(QStringLiteral("Quenbyco, Inc."), bar);
    auto* date = new QLabel(bar);
    date->setObjectName(QStringLiteral("sbDate"));
    auto* time = new QLabel(bar);
    time->setObjectName(QStringLiteral("sbTime"));
    bar->addWidget(company, 1);
    bar->addPermanentWidget(date);
    bar->addPermanentWidget(time);
    auto updateClock = [date, time] {
        const QDateTime now = QDateTime::currentDateTime();
        date->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
        time->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
    };
    updateClock();
    auto* clockTimer = new QTimer(this);
    connect(clockTimer, &QTimer::timeout, this, updateClock);
    clockTimer->start(1000);
    setStatusBar(bar);

    buildMenus();
    resize(7200 / UserStore::TwipsPerPixel, 4170 / UserStore::TwipsPerPixel);
    loadStep();
}

MainWindow::~MainWindow() = default;

QAction* MainWindow::menuItem(const QString& name) const { return findChild<QAction*>(name); }

void MainWindow::buildMenus() {
    const ScreenCatalog& catalog = screenCatalog();
    auto addItem = [this, &catalog](QMenu* menu, const MenuEntry& entry) {
        QAction* action = menu->addAction(QString::fromLatin1(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.name));
        const QString screen = QString::fromLatin1(entry.screen);
        if (screen == QLatin1String("frmCommunications")) {
            connect(action, &QAction::triggered, this, &MainWindow::showCommunications);
        } else if (screen == QLatin1String("frmAbout")) {
            connect(action, &QAction::triggered, this, &MainWindow::showAbout);
        } else {
            action->setEnabled(catalog.contains(screen));
            connect(action, &QAction::triggered, this, [this, screen] { openScreen(screen); });
        }
    };
    for (const MenuDef& def : Menus) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(def.caption));
        menu->setObjectName(QString::fromLatin1(def.name));
        menu->menuAction()->setObjectName(QString::fromLatin1(def.name));
        if (QLatin1String(def.name) == QLatin1String("mnuHelp"))
            menu->addSeparator();
        for (const MenuEntry& entry : def.items) {
            const QLatin1String name(entry.name);
            if (name == QLatin1String("mnuTimeZoneDisplay")) {
                QMenu* sub = menu->addMenu(QString::fromLatin1(entry.caption));
                sub->setObjectName(QString::fromLatin1(entry.name));
                sub->menuAction()->setObjectName(QString::fromLatin1(entry.name));
                for (const MenuEntry& subEntry : TimeZoneDisplayItems)
                    addItem(sub, subEntry);
            } else if (name == QLatin1String("mnuViewStatusBar")) {
                QAction* action = menu->addAction(QString::fromLatin1(entry.caption));
                action->setObjectName(QString::fromLatin1(entry.name));
                action->setCheckable(true);
                action->setChecked(true);
                connect(action, &QAction::triggered, this, &MainWindow::toggleStatusBar);
            } else {
                addItem(menu, entry);
            }
        }
    }
}

void MainWindow::loadStep() {
    AppContext& ctx = app();
    const UserStore store(ctx.programFolder());
    move(store.readInt(QStringLiteral("MainLeft")).value_or(1000) / UserStore::TwipsPerPixel,
         store.readInt(QStringLiteral("MainTop")).value_or(1000) / UserStore::TwipsPerPixel);

    // The first read of a switch loads the communications settings, hidden.
    // The delay boxes were taken (and defaults written back) by that load.
    CommSettings& comm = ctx.comm();
    comm.ethernet();
    comm.applyPortAndBaud();
    loadRemoteIP();
}

void MainWindow::openScreen(const QString& screenName) {
    const ScreenFactory factory = screenCatalog().value(screenName);
    if (!factory)
        return;
    QDialog* dialog = factory(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    if (auto* device = qobject_cast<DeviceScreen*>(dialog)) {
        device->openScreen();
        if (!device->isClosed())
            device->exec();
    } else {
        dialog->exec();
    }
    delete dialog;
}

void MainWindow::showCommunications() {
    CommScreen screen(app().comm(), this);
    screen.exec();
}

void MainWindow::showAbout() {
    AboutBox about(this);
    about.exec();
}

void MainWindow::toggleStatusBar() {
    QAction* item = menuItem(QStringLiteral("mnuViewStatusBar"));
    statusBar()->setVisible(item->isChecked());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_closed) {
        m_closed = true;
        AppContext& ctx = app();
        // Other windows first: the hidden communications settings write their keys and close the port.
        ctx.comm().unload();
        if (!isMinimized()) {
            UserStore store(ctx.programFolder());
            const QRect frame = frameGeometry();
            store.writeInt(QStringLiteral("MainLeft"), frame.x() * UserStore::TwipsPerPixel);
            store.writeInt(QStringLiteral("MainTop"), frame.y() * UserStore::TwipsPerPixel);
            store.writeInt(QStringLiteral("MainWidth"), frame.width() * UserStore::TwipsPerPixel);
            store.writeInt(QStringLiteral("MainHeight"), frame.height() * UserStore::TwipsPerPixel);
        }
        if (ctx.serial().PortOpen())
            ctx.serial().close();
    }
    event->accept();
}
