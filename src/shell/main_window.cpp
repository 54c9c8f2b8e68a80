/*
 * Builds the program's main window. A fixed table of menu entries is turned recursively into the
 * menu bar, where each screen item opens a factory from the screen catalogue. A one-second timer
 * keeps the status bar's date and time current. The constructor ends with the load step, which
 * restores the window's position and applies the communications settings. openScreen runs each
 * screen modally and deletes it afterwards, while closeEvent shuts down once: child screens first,
 * then the communications settings, the window frame saved in twips, and finally the serial port
 * if it is still open.
 */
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

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One node of the menu tree. Only the fields its kind uses are set, and the helpers below fill
// them by position, so reordering the fields would put their values into the wrong members.
struct MenuEntry {
    enum Kind {
        Screen,  // opens `screen`; disabled while the catalogue has no such screen
        Submenu, // `items` in a menu of their own
        Toggle,  // a ticked item that shows or hides the status bar
        Separator,
    };
    Kind kind;
    // The objectName of the created action, and for a submenu also of its menu; menuItem looks
    // items up by it.
    const char* name = nullptr;
    const char* caption = nullptr;
    // The catalogue key a Screen entry opens; a name the catalogue lacks leaves the item disabled.
    const char* screen = nullptr;
    std::vector<MenuEntry> items = {};
};

MenuEntry screen(const char* name, const char* caption, const char* screenName) {
    return {MenuEntry::Screen, name, caption, screenName};
}
MenuEntry submenu(const char* name, const char* caption, std::vector<MenuEntry> items) {
    return {MenuEntry::Submenu, name, caption, nullptr, std::move(items)};
}
MenuEntry toggle(const char* name, const char* caption) {
    return {MenuEntry::Toggle, name, caption};
}
// A separator carries only its kind; addEntries never uses its name or caption.
MenuEntry separator() {
    return {MenuEntry::Separator};
}

// The menus as the operator knows them.
const std::vector<MenuEntry> Menus = {
    submenu("mnuCommands", "Commands", {screen("mnuUtilityCommands", "Utility Comnmands", "frmCommands")}),
    submenu("mnuClock", "&Clock",
            {screen("mnuEntry", "Alarm Schedule Edit", "Alarmentry"),
             screen("mnuAlarmSchedule", "Alarm Schedule Misc", "frmAlarm"),
             submenu("mnuTimeZoneDisplay", "Time Zone Display",
                     {screen("mnuTZ3957", "Model 3957 Time Zone Clock", "frmTZ3957"),
                      screen("mnuTimeZoneRules", "Configure Time Zone Rules", "frmTZConfig"),
                      screen("mnu5CharTitle", "Five Character Titles (5x7)", "frmTZ5"),
                      screen("mnu8CharTitle", "Eight Character Titles", "frmTZ8"),
                      screen("mnu9CharTitle", "Nine Character Titles", "frmTZ9"),
                      screen("mnu10CharTitle", "Ten Character Titles (5x7)", "frmTZ10"),
                      screen("mnu15CharTitle", "Fifteen Character Titles (5x7)", "frmTZ15"),
                      screen("mnu16CharTitle", "Sixteen Character Titles", "frmTZ16"),
                      screen("mnu20CharTitle", "Twenty Character Titles (5x7)", "frmTZ20"),
                      screen("mnu24CharTitle", "Twenty Four Character Titles", "frmTZ24"),
                      screen("mnuFlexTitle", "Flexible Zone Titles", "frmTZFlex")}),
             screen("mnuSunriseSunset", "Sunrise-Sunset", "frmSunriseSunset")}),
    submenu("mnuCounter", "C&ounter",
            {screen("mnuUpDownCounter", "Up/Down Counter", "frmCounter"),
             screen("mnuCounter3", "Triple Counter", "frmCounter3")}),
    submenu("mnuTimeR", "&Timer",
            {screen("mnuShortTimer", "Short Duration Timer", "frmShortTimer"),
             screen("mnuMediumTimer", "Medium Duration Timer", "frmMediumTimer"),
             screen("mnuLongTimer", "Long Duration Timer", "frmLongTimer")}),
    submenu("mnuMessage", "Messages",
            {screen("mnuStandardMarquee", "Standard Message Marquee", "frmStandardMarquee"),
             screen("mnuMMDisplay", "Moving Message Marquee", "frmMMDisplay"),
             screen("mnuMatrix1", "Matrix1", "FrmMatrix1")}),
    submenu("mnuView", "&View", {toggle("mnuViewStatusBar", "Status &Bar")}),
    submenu("mnuSetup", "&Setup",
            {screen("mnuDisplayFormat", "Display Format", "frmTZConfig"),
             screen("mnuCommunications", "Communications", "frmCommunications"),
             screen("mnuTimeServers", "NTP Time Servers", "frmTimeServerIP"),
             screen("mnuDiscoverIP", "Clock IP Discovery", "frmDiscoverIP")}),
    submenu("mnuHelp", "&Help", {separator(), screen("mnuHelpAbout", "&About ", "frmAbout")}),
};

// Adds `entries` to the menu bar or to a menu.
template <typename Owner>
void addEntries(MainWindow* window, const ScreenCatalog& screens, Owner* owner,
                const std::vector<MenuEntry>& entries) {
    // Entries are added in table order. A Submenu recurses with its new QMenu as the owner, which
    // is why the template serves both the menu bar and a menu.
    for (const MenuEntry& entry : entries) {
        const QString name = QString::fromLatin1(entry.name);
        const QString caption = QString::fromLatin1(entry.caption);
        switch (entry.kind) {
        case MenuEntry::Submenu: {
            QMenu* menu = owner->addMenu(caption);
            menu->setObjectName(name);
            // The menu and its menu action both get the name, so a submenu can be found by name as
            // an action as well as a menu.
            menu->menuAction()->setObjectName(name);
            addEntries(window, screens, menu, entry.items);
            break;
        }
        case MenuEntry::Separator:
            owner->addSeparator();
            break;
        case MenuEntry::Toggle: {
            QAction* action = owner->addAction(caption);
            action->setObjectName(name);
            action->setCheckable(true);
            // Starts ticked because the status bar is visible at start; from then on the tick
            // drives the bar's visibility.
            action->setChecked(true);
            QObject::connect(action, &QAction::triggered, window,
                             [window](bool checked) { window->statusBar()->setVisible(checked); });
            break;
        }
        case MenuEntry::Screen: {
            QAction* action = owner->addAction(caption);
            action->setObjectName(name);
            const QString screenName = QString::fromLatin1(entry.screen);
            // The catalogue passed here is m_screens, which already holds the constructor's two
            // own screens, so their items come out enabled.
            action->setEnabled(screens.contains(screenName));
            QObject::connect(action, &QAction::triggered, window,
                             [window, screenName] { window->openScreen(screenName); });
            break;
        }
        }
    }
}

} // namespace

// The order of steps matters. The window's own screens are inserted before buildMenus so their
// items are enabled, and loadStep runs after resize, so whatever it restores follows the default
// size.
MainWindow::MainWindow(ScreenCatalog screens, QWidget* parent)
    : QMainWindow(parent), m_screens(std::move(screens)) {
    m_screens.insert(QStringLiteral("frmCommunications"),
                     [](QWidget* owner) -> QDialog* { return new CommScreen(app().comm(), owner); });
    m_screens.insert(QStringLiteral("frmAbout"),
                     [](QWidget* owner) -> QDialog* { return new AboutBox(owner); });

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
        QStringLiteral(
            "This program provides a visual interface to KWZ digital clocks, counters, and timers.   "
            "Use the drop down menu above to control various parameters.  For most operations, it is "
            "recommended the display be in view while changing parameters or sending commands.  For more "
            "information, refer to the Kelvo Technical Reference Manual."),
        central);
    QFont textFont = text->font();
    textFont.setPointSizeF(9.75);
    text->setFont(textFont);
    text->setWordWrap(true);
    // Stretch factor 1 gives the description all spare height, keeping the Exit button at its
    // natural size at the bottom.
    layout->addWidget(text, 1);
    auto* exit = new QPushButton(QStringLiteral("E&xit"), central);
    exit->setObjectName(QStringLiteral("cmdOK"));
    exit->setAutoDefault(false);
    // Exit goes through close(), so it runs the same closeEvent shutdown as closing from the title
    // bar.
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
    // Both labels follow the current locale's short formats. The lambda captures the label
    // pointers, which the status bar owns.
    auto updateClock = [date, time] {
        const QDateTime now = QDateTime::currentDateTime();
        date->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
        time->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
    };
    // Called once at once so the labels are not blank during the first second before the timer
    // fires.
    updateClock();
    auto* clockTimer = new QTimer(this);
    connect(clockTimer, &QTimer::timeout, this, updateClock);
    clockTimer->start(1000);
    setStatusBar(bar);

    buildMenus();
    // The default size, 7200 by 4170 twips, is turned into pixels by integer division; were
    // TwipsPerPixel 15, it would be 480 by 278 pixels.
    resize(7200 / UserStore::TwipsPerPixel, 4170 / UserStore::TwipsPerPixel);
    loadStep();
}

MainWindow::~MainWindow() = default;

// Searches every descendant by objectName and returns nullptr when none matches.
QAction* MainWindow::menuItem(const QString& name) const {
    return findChild<QAction*>(name);
}

void MainWindow::buildMenus() {
    addEntries(this, m_screens, menuBar(), Menus);
}

void MainWindow::loadStep() {
    AppContext& ctx = app();
    restoreFormPosition(this);

    // data.ini read once for every key of the start, the defaults it lacks written back at once.
    const IniBatch settings(ctx.dataIni());
    // The first read of a switch loads the communications settings, hidden.
    // The delay boxes were taken (and defaults written back) by that load.
    CommSettings& comm = ctx.comm();
    // These calls run while `settings` is alive, so their reads of data.ini share that one batch;
    // the batch ends when loadStep returns. The value ethernet() returns is discarded because the
    // call is made for the load it triggers.
    comm.ethernet();
    comm.applyPortAndBaud();
    loadRemoteIP();
}

// An unknown name returns quietly, since a default factory tests false. Otherwise the dialog is
// created with this window as owner, run modally and deleted here.
void MainWindow::openScreen(const QString& screenName) {
    const ScreenFactory factory = m_screens.value(screenName);
    if (!factory)
        return;
    QDialog* dialog = factory(this);
    // Delete-on-close is turned off because the dialog is deleted explicitly after exec returns;
    // with both, it would be deleted twice.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    // A device screen runs its own opening step first and may already be closed when that step
    // returns, in which case exec is skipped.
    if (auto* device = qobject_cast<DeviceScreen*>(dialog)) {
        device->openScreen();
        if (!device->isClosed())
            device->exec();
    } else {
        dialog->exec();
    }
    delete dialog;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // m_closed makes the shutdown run once; a later close request only accepts the event.
    if (!m_closed) {
        m_closed = true;
        AppContext& ctx = app();
        // Other windows first. An open screen closes in full while the port is still open (its keys,
        // its closing save on each ticked transport), which also ends any pause of its send; then
        // the hidden communications settings write their keys and close the port.
        for (QDialog* dialog : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
            // Only direct child dialogs are visited. Every device screen gets closeScreen whether
            // shown or not, while other dialogs are closed only when visible.
            if (auto* device = qobject_cast<DeviceScreen*>(dialog))
                device->closeScreen();
            else if (dialog->isVisible())
                dialog->close();
        }
        ctx.comm().unload();
        // A minimised window stores nothing, so the previous position stays. Values are in twips:
        // at 15 twips per pixel, a 480-pixel width is stored as 7200.
        if (!isMinimized()) {
            UserStore store(ctx.programFolder());
            const QRect frame = frameGeometry();
            store.writeInt(QStringLiteral("MainLeft"), frame.x() * UserStore::TwipsPerPixel);
            store.writeInt(QStringLiteral("MainTop"), frame.y() * UserStore::TwipsPerPixel);
            store.writeInt(QStringLiteral("MainWidth"), frame.width() * UserStore::TwipsPerPixel);
            store.writeInt(QStringLiteral("MainHeight"), frame.height() * UserStore::TwipsPerPixel);
        }
        // Runs last, closing the port only if the earlier steps left it open.
        if (ctx.serial().PortOpen())
            ctx.serial().close();
    }
    // The close is always accepted.
    event->accept();
}
