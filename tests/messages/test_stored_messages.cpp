#include "messages/catalog.h"
#include "messages/stored_message_screen.h"
#include "platform/serial_port.h"
#include "shell/app_context.h"
#include "shell/controls/message_box_edit.h"
#include "shell/main_window.h"
#include "shell/program_values.h"

#include "support/screen_driver.h"
#include "support/screen_rig.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

const QString TZF = QStringLiteral("TZF");
const QString Comm = QStringLiteral("CommMethod");
using Switches = ScreenRig::Switches;

const StoredMessageRow& rowOf(const QString& name) {
    for (const StoredMessageRow& row : storedMessageRows())
        if (name == QLatin1String(row.screenName))
            return row;
    qFatal("no row %s", qPrintable(name));
}

// The rig with the lettering delay as data.ini holds it.
struct Rig : ScreenRig {
    explicit Rig(Switches switches = Switches::Ethernet, int delay = 5) : ScreenRig(switches) {
        folder.write(Comm, QStringLiteral("DL_Delay"), QString::number(delay));
        folder.restart();
    }
    StoredMessageScreen& open(const QString& name) {
        return *ScreenRig::open<StoredMessageScreen>(rowOf(name));
    }
    MessageBoxEdit* text(int k) const { return child<MessageBoxEdit>(QStringLiteral("Text%1").arg(k)); }
    QRadioButton* option(int k) const { return child<QRadioButton>(QStringLiteral("Option%1").arg(k)); }
    QPushButton* sendButton() const { return child<QPushButton>(QStringLiteral("SendMessage")); }
};

} // namespace

class TestStoredMessages : public QObject {
    Q_OBJECT

  private slots:
    void firstOpening_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::newRow("standard") << "frmStandardMarquee"
                                  << "Standard Message Marquee"
                                  << "Standard Message Marquee";
        QTest::newRow("flexible") << "frmTZFlex"
                                  << "Flexible Zone Lettering"
                                  << "Flexible Time Zone Lettering";
    }
    void firstOpening() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        Rig rig(Switches::Both);
        StoredMessageScreen& screen = rig.open(name);
        QCOMPARE(screen.objectName(), name);
        QCOMPARE(screen.windowTitle(), caption);
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("Label12"))->text(), title);
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("Label3"))->text(),
                 QStringLiteral("Display Address"));
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("Label6"))->text(),
                 QStringLiteral("0=All Displays"));
        QCOMPARE(screen.addressBox()->text(), QString()); // not "0"
        QVERIFY(rig.option(1)->isChecked());
        QVERIFY(rig.text(1)->isVisible() && rig.text(1)->isEnabled());
        for (int k = 2; k <= 8; ++k)
            QVERIFY(rig.text(k)->isHidden() && !rig.text(k)->isEnabled());
        for (int k = 1; k <= 8; ++k)
            QCOMPARE(rig.text(k)->text(), QString());
        QVERIFY(!rig.folder.dataIniBytes().contains("[TZF]")); // nothing written at opening

        rig.option(3)->click();
        QVERIFY(rig.text(3)->isVisible() && !rig.text(1)->isEnabled());

        screen.closeScreen();
        QVERIFY(rig.device.waitForDatagrams(1));
        const QByteArray save = expectedSave("  ");
        QCOMPARE(rig.device.payloads(), QList<QByteArray>{save});
        QVERIFY(rig.peer->waitForBytes(35));
        QCOMPARE(rig.peer->received, save);
        QVERIFY(!app().serial().PortOpen());
        const QByteArray file = rig.folder.dataIniBytes();
        for (int k = 1; k <= 8; ++k)
            QVERIFY(file.contains("MESSAGE" + QByteArray::number(k) + "=\r\n") ||
                    file.contains("MESSAGE" + QByteArray::number(k) + "=\n"));
    }

    // The box holds 512 characters, a line break counting two, however the text gets in.
    void fiveHundredTwelve() {
        Rig rig;
        const QString stored = QStringLiteral("ab\r\n") + QString(600, QLatin1Char('m'));
        rig.folder.write(TZF, QStringLiteral("Message1"), QString(700, QLatin1Char('q')));
        rig.open(QStringLiteral("frmTZFlex"));
        QCOMPARE(rig.text(1)->text(), QString(512, QLatin1Char('q')));
        rig.text(2)->setText(stored);
        QCOMPARE(rig.text(2)->text(), stored.left(512));
        QCOMPARE(MessageBoxEdit::countedLength(rig.text(2)->text()), 512);
        rig.text(3)->setText(QString(511, QLatin1Char('a')) + QStringLiteral("\r\nb")); // no half line break
        QCOMPARE(rig.text(3)->text(), QString(511, QLatin1Char('a')));
        rig.text(1)->selectAll();
        rig.text(1)->setFocus();
        QTest::keyClicks(rig.text(1), QString(520, QLatin1Char('t')));
        QCOMPARE(rig.text(1)->text(), QString(512, QLatin1Char('t')));
        rig.screen->closeScreen();
        QCOMPARE(rig.folder.read(TZF, QStringLiteral("Message1")), QString(512, QLatin1Char('t')));
    }

    // An emoji is one character of the 512 and one '?' in the pieces, the length and data.ini; the
    // limit holds for keys carrying one.
    void emojiCountOne() {
        Rig rig(Switches::Ethernet, 0);
        const QString m510(510, QLatin1Char('m'));
        rig.folder.write(TZF, QStringLiteral("Message1"), m510);
        rig.open(QStringLiteral("frmTZFlex"));
        rig.text(1)->moveCursor(QTextCursor::End);
        const QString emoji = QStringLiteral("😀");
        typeText(rig.text(1), emoji + emoji + emoji);
        QCOMPARE(rig.text(1)->text(), m510 + emoji + emoji);
        QCOMPARE(rig.text(1)->length(), 512);
        QTest::mouseClick(rig.sendButton(), Qt::LeftButton);
        rig.settle();
        const QList<QByteArray> sent = rig.device.payloads();
        QCOMPARE(sent.size(), 32 + 3);
        QCOMPARE(sent[31], expectedFrame(" 0", "32", "32" + QByteArray(14, 'm') + "??"));
        QCOMPARE(sent[32], expectedFrame("  ", "75", "513"));
        rig.screen->closeScreen();
        QVERIFY(rig.folder.dataIniBytes().contains("MESSAGE1=" + m510.toLatin1() + "??"));
    }

    // A message of several lines saved by one twin opens whole in the other; the file gains no
    // section or key but the message's own, and a shortened message leaves no continuation behind.
    void messageSharedByTheTwins() {
        Rig rig;
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("4"));
        rig.open(QStringLiteral("frmStandardMarquee"));
        const QString message =
            QStringLiteral("  first line as typed  \r\n\r\n  blank-edged \r\n\"quoted\"\r\n"
                           "'single'\r\n[Main]\r\nClockAddr=9\r\n\t\r\n");
        rig.option(6)->click();
        rig.text(6)->setText(message);
        rig.screen->closeScreen();
        const QByteArray file = rig.folder.dataIniBytes();
        QCOMPARE(file.count("\n["), 2); // [Main] and [TZF] after [CommMethod]
        QVERIFY(!file.contains("\nCLOCKADDR=9"));

        rig.open(QStringLiteral("frmTZFlex"));
        QVERIFY(rig.option(1)->isChecked()); // always message 1
        QCOMPARE(rig.text(6)->text(), message);
        QCOMPARE(rig.screen->addressBox()->text(), QStringLiteral("4"));
        rig.text(6)->setText(QStringLiteral("short"));
        rig.screen->closeScreen();
        const QByteArray after = rig.folder.dataIniBytes();
        QVERIFY(!after.contains("MESSAGE6."));
        QCOMPARE(rig.folder.read(TZF, QStringLiteral("Message6")), QStringLiteral("short"));
    }

    // Both transports, a 17-character message with an escape, address "5", through the real screens:
    // the pieces "05", the closing frames " 5"; the standard screen holds 3000 ms before the reset.
    void sendOnTheWire_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("hold");
        QTest::newRow("flexible") << "frmTZFlex" << 0;
        QTest::newRow("standard") << "frmStandardMarquee" << 3000;
    }
    void sendOnTheWire() {
        QFETCH(QString, name);
        QFETCH(int, hold);
        Rig rig(Switches::Both, 20);
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("5"));
        rig.open(name);
        rig.text(1)->setText(QStringLiteral("0123456789ABCDE^255G"));
        QTest::mouseClick(rig.sendButton(), Qt::LeftButton);
        rig.settle();
        const QList<QByteArray> frames{
            expectedFrame("05", "32", " 10123456789ABCDE\xff"),
            expectedFrame("05", "32", " 2G               "),
            expectedFrame(" 5", "75", " 18"),
            expectedSave(" 5"),
            expectedReset(" 5"),
        };
        QCOMPARE(rig.device.payloads(), frames);
        QCOMPARE(rig.peer->frames(), frames);
        // Serial first for each piece and for the reset; the length and save by passes (the serial
        // bytes are taken as each datagram arrives: S2 is both serial frames of the serial pass).
        QStringList order;
        for (const WireEvent& e : rig.device.wire)
            order << (e.kind == WireEvent::Serial ? QStringLiteral("S%1") : QStringLiteral("D%1"))
                         .arg(e.bytes.size() / 35);
        QCOMPARE(order.join(QLatin1Char(' ')), QStringLiteral("S1 D1 S1 D1 S2 D1 D1 S1 D1"));
        // The lettering delay after each piece and frame, twice that before the reset, and the
        // standard screen's hold.
        QCOMPARE(rig.pauses,
                 QList<int>(5, 20) + QList<int>{2 * 20} + (hold ? QList<int>{hold} : QList<int>{}));
        QVERIFY(!app().serial().PortOpen()); // both ticked: closed after the reset
        QVERIFY(rig.sendButton()->isEnabled());
        QCOMPARE(values().ClockAddress, QStringLiteral(" 5"));

        // A second send: each serial frame reported once, every datagram still sent.
        rig.device.clear();
        rig.messages.clear();
        QTest::mouseClick(rig.sendButton(), Qt::LeftButton);
        rig.settle();
        QCOMPARE(rig.device.payloads(), frames);
        QCOMPARE(rig.messages.messages.size(), frames.size());
        for (const MessageRecorder::Message& m : rig.messages.messages)
            QCOMPARE(m.title, QStringLiteral("8018"));
    }

    void escapeWithoutACodeSendsNothing() {
        Rig rig(Switches::Both);
        rig.open(QStringLiteral("frmTZFlex"));
        rig.text(1)->setText(QStringLiteral("AB^9E9"));
        QTest::mouseClick(rig.sendButton(), Qt::LeftButton);
        rig.settle();
        QVERIFY(rig.device.datagrams.isEmpty());
        QVERIFY(rig.peer->received.isEmpty());
        QCOMPARE(rig.messages.messages.size(), 1);
        QVERIFY(rig.messages.messages[0].text.contains(QStringLiteral("\"^9E9\"")));
        QVERIFY(rig.sendButton()->isEnabled());
    }

    // While a send waits the button is disabled (no second send can start); Exit closes at once,
    // once, and nothing of the send goes out after the closing's own frame.
    void closingMidSendFromTheMenu() {
        Rig rig(Switches::Both, 100);
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("3"));
        ScreenCatalog screens;
        addMessagesScreens(screens);
        MainWindow window(screens);
        QAction* item = window.menuItem(QStringLiteral("mnuStandardMarquee"));
        QVERIFY(item && item->isEnabled());
        bool disabledDuringSend = false;
        int secondSends = 0;
        whenModalShown([&](QWidget* screen) {
            QCOMPARE(screen->objectName(), QStringLiteral("frmStandardMarquee"));
            child<MessageBoxEdit>(screen, QStringLiteral("Text1"))->setText(QString(64, QLatin1Char('m')));
            auto* send = child<QPushButton>(screen, QStringLiteral("SendMessage"));
            rig.duringPause = [&, screen, send](int index, int) {
                if (index == 1) { // after the second piece

                    disabledDuringSend = !send->isEnabled();
                    QTest::mouseClick(send, Qt::LeftButton); // refused while disabled
                    ++secondSends;
                    clickChild(screen, QStringLiteral("cmdOK"));
                    clickChild(screen, QStringLiteral("cmdOK")); // the closing runs once
                }
            };
            clickChild(screen, QStringLiteral("SendMessage"));
        });
        item->trigger();
        rig.settle(100);
        QVERIFY(disabledDuringSend);
        QCOMPARE(secondSends, 1);
        const QList<QByteArray> got = rig.device.payloads();
        const QByteArray save = expectedSave(" 3");
        QCOMPARE(got.size(), 3); // two pieces, then the closing's frame and nothing more
        QCOMPARE(got.last(), save);
        QCOMPARE(rig.peer->received, got.join());
        QVERIFY(!app().serial().PortOpen());
        QCOMPARE(rig.folder.read(TZF, QStringLiteral("Message1")), QString(64, QLatin1Char('m')));
    }
};

QTEST_MAIN(TestStoredMessages)
#include "test_stored_messages.moc"
