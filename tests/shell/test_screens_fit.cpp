#include "app/program_screens.h"
#include "platform/user_store.h"
#include "shell/device_screen.h"
#include "shell/main_window.h"
#include "shell/screen_catalog.h"
#include "support/fake_device.h"
#include "support/message_recorder.h"
#include "support/screen_driver.h"
#include "support/test_folder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

// The screens operators run the program on, side by side (operator_screens.json): a 1024 x 768
// monitor, the primary, and a 1366 x 768 laptop at 200 %, 683 x 384 logical pixels.
namespace {

const QRect Desk(0, 0, 1024, 768);
const QRect Laptop(1100, 0, 683, 384);

QString nameOf(const QWidget* w) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    else if (auto* box = qobject_cast<const QGroupBox*>(w))
        text = box->title();
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text.left(30));
}

// A widget that makes up part of another control (a list's edit box, a list box's viewport).
bool partOfAControl(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            (qobject_cast<const QAbstractScrollArea*>(p) && !qobject_cast<const QScrollArea*>(p)))
            return true;
    return false;
}

// What a control needs to show whole: its size hint; a wrapped label the height its text takes at
// its width; a box (text box, list box, group) its minimum size.
std::optional<QSize> need(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap())
            return QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()));
        return label->sizeHint();
    }
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w))
        return w->sizeHint();
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
        qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
        qobject_cast<const QGroupBox*>(w))
        return w->minimumSizeHint();
    return std::nullopt;
}

// Everything that keeps `window` from being whole on `area`: the window past the area, a control
// smaller than it needs, a control out of reach (outside the window, or outside what scrolls).
QStringList faultsOf(QWidget* window, const QRect& area, bool scrollingAllowed) {
    QStringList faults;
    if (!area.contains(window->frameGeometry()))
        faults << QStringLiteral("window %1 past the area").arg(QDebug::toString(window->frameGeometry()));
    if (auto* scroll = window->findChild<QScrollArea*>()) {
        if (!scrollingAllowed)
            faults << QStringLiteral("window scrolls");
        // A scroll bar only where the window already takes the whole area in that direction.
        if (scroll->horizontalScrollBar()->isVisible() && window->frameGeometry().width() != area.width())
            faults << QStringLiteral("scrolls sideways, narrower than the area");
        if (scroll->verticalScrollBar()->isVisible() && window->frameGeometry().height() != area.height())
            faults << QStringLiteral("scrolls up and down, lower than the area");
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window || partOfAControl(w, window))
            continue;
        const std::optional<QSize> needed = need(w);
        if (!needed)
            continue;
        if (w->width() < needed->width() || w->height() < needed->height())
            faults << QStringLiteral("%1 is %2 x %3, needs %4 x %5")
                          .arg(nameOf(w))
                          .arg(w->width())
                          .arg(w->height())
                          .arg(needed->width())
                          .arg(needed->height());
        // Within reach: inside the window, or inside the content that scrolls.
        QWidget* reach = window;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
                reach = scroll->widget();
                break;
            }
        const QRect within(w->mapTo(reach, QPoint(0, 0)), w->size());
        if (!reach->rect().contains(within))
            faults << QStringLiteral("%1 out of reach").arg(nameOf(w));
    }
    return faults;
}

// The controls the Tab key visits, in order, and the one with the focus.
QStringList tabOrderOf(QWidget* window) {
    QStringList order;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
            !w->objectName().isEmpty())
            order << w->objectName();
    order << QStringLiteral("focus: ") +
                 (window->focusWidget() ? window->focusWidget()->objectName() : QString());
    return order;
}

// The program started with the main window's stored place in the middle of `area`, shown.
struct StartedOn {
    explicit StartedOn(const QRect& area) : placed(storePlace(folder, area.center())) {
        main.show();
        shown = QTest::qWaitForWindowExposed(&main);
    }
    ~StartedOn() { main.close(); }
    // Opens the screen of that name from the main window and hands it to `look` once it shows;
    // then closes it. False when it never showed.
    bool open(const QString& name, const std::function<void(QWidget*)>& look) {
        bool exposed = false;
        whenModalShown([&](QWidget* modal) {
            exposed = QTest::qWaitForWindowExposed(modal);
            look(modal);
            if (auto* screen = qobject_cast<DeviceScreen*>(modal))
                screen->closeScreen();
            else
                modal->close();
        });
        main.openScreen(name);
        return exposed;
    }
    static bool storePlace(const TestFolder& folder, QPoint place) {
        UserStore store(folder.path());
        store.writeInt(QStringLiteral("MainLeft"), place.x() * UserStore::TwipsPerPixel);
        store.writeInt(QStringLiteral("MainTop"), place.y() * UserStore::TwipsPerPixel);
        return true;
    }
    TestFolder folder;
    bool placed; // before the main window reads the place
    FakeDevice device;
    MessageRecorder messages;
    MainWindow main{programScreens()};
    bool shown = false;
};

// Test runs may keep the pictures: PELLIX_SCREENSHOTS names a folder for them.
void keepPicture(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("PELLIX_SCREENSHOTS");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

class TestScreensFit : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), Desk);
    }

    // The main window and every screen, opened on either monitor (the main window's stored place
    // in the middle of it): inside the monitor's area, every control whole and within reach. On
    // the 1024 x 768 monitor nothing scrolls.
    void everyWindowWholeOnEitherScreen_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QString>("window");
        QStringList windows{QStringLiteral("frmMain"), QStringLiteral("frmCommunications"),
                            QStringLiteral("frmAbout")};
        windows += programScreens().keys();
        for (const QRect& area : {Desk, Laptop})
            for (const QString& window : windows)
                QTest::newRow(
                    qPrintable(QStringLiteral("%1x%2 %3").arg(area.width()).arg(area.height()).arg(window)))
                    << area << window;
    }
    void everyWindowWholeOnEitherScreen() {
        QFETCH(QRect, area);
        QFETCH(QString, window);
        StartedOn program(area);
        QVERIFY(program.shown);
        const QString picture = QStringLiteral("%1x%2-%3").arg(area.width()).arg(area.height()).arg(window);
        const bool scrollingAllowed = area != Desk;
        QStringList faults;
        auto look = [&](QWidget* shown) {
            faults = faultsOf(shown, area, scrollingAllowed);
            keepPicture(shown, picture);
        };
        if (window == QLatin1String("frmMain"))
            look(&program.main);
        else
            QVERIFY(program.open(window, look));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

    // A screen whose content scrolls keeps its tab order and the control it opens with the focus in.
    void scrolledScreenKeepsItsTabOrder_data() {
        QTest::addColumn<QString>("window");
        for (const char* name : {"frmTZ3957", "Alarmentry", "frmCommands", "FrmMatrix1"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void scrolledScreenKeepsItsTabOrder() {
        QFETCH(QString, window);
        QStringList orders[2];
        bool scrolled[2] = {};
        int i = 0;
        for (const QRect& area : {Desk, Laptop}) {
            StartedOn program(area);
            QVERIFY(program.shown);
            QVERIFY(program.open(window, [&](QWidget* shown) {
                orders[i] = tabOrderOf(shown);
                scrolled[i] = shown->findChild<QScrollArea*>() != nullptr;
            }));
            ++i;
        }
        QVERIFY(!scrolled[0] && scrolled[1]);
        QVERIFY(orders[0].size() > 3);
        QCOMPARE(orders[1], orders[0]);
    }
};

int main(int argc, char** argv) {
    // The offscreen platform with the two monitors, whatever platform the run asked for.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PELLIX_OPERATOR_SCREENS);
    QApplication app(argc, argv);
    TestScreensFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screens_fit.moc"
