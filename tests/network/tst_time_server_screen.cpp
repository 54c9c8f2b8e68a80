#include "expected_ntp_frames.h"
#include "network/time_server_screen.h"
#include "network_test_util.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "shell/program_values.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

const QString IP = QStringLiteral("IP");

void storeRow(TestFolder& folder, int row, const QStringList& octets) {
    for (int o = 0; o < 4; ++o)
        folder.write(IP, QStringLiteral("NTPServer%1").arg(4 * (row - 1) + o + 1), octets.value(o));
}

QPushButton* button(QWidget* screen, const char* name) {
    return child<QPushButton>(screen, QString::fromLatin1(name));
}
QLabel* progress(QWidget* screen) {
    return child<QLabel>(screen, QStringLiteral("Label5"));
}

} // namespace

class TestTimeServerScreen : public QObject {
    Q_OBJECT
  private slots:
    // A first opening shows forty empty boxes (never "000"); closing at once stores 41 empty
    // values and sends the save frame with two blanks as its address.
    void firstOpeningAndClosing() {
        ScreenRig rig;
        auto* screen = rig.make<TimeServerScreen>();
        for (int k = 1; k <= 40; ++k)
            QCOMPARE(box(screen, QStringLiteral("Text%1").arg(k))->text(), QString());
        screen->openScreen();
        QCOMPARE(screen->windowTitle(), QStringLiteral("NTP Time Servers"));
        QCOMPARE(screen->addressBox()->text(), QString());
        QCOMPARE(progress(screen)->text(), QString());
        for (int k = 1; k <= 40; ++k)
            QCOMPARE(box(screen, QStringLiteral("Text%1").arg(k))->text(), QString());
        QVERIFY(!rig.device.waitForDatagrams(1, 50));
        screen->close();
        QCOMPARE(rig.datagrams(1), QList<QByteArray>{expectedSave("  ")});
        const QByteArray ini = rig.folder.dataIniBytes();
        for (int k = 1; k <= 40; ++k)
            QVERIFY(ini.contains(QStringLiteral("NTPSERVER%1=\n").arg(k).toLatin1()) ||
                    ini.contains(QStringLiteral("NTPSERVER%1=\r\n").arg(k).toLatin1()));
        QVERIFY(ini.contains("CLOCKADDR="));
    }

    // The octet boxes' limit cuts a longer stored value; other text comes back as it was.
    void restoredValues() {
        ScreenRig rig;
        storeRow(rig.folder, 1,
                 {QStringLiteral("1234"), QStringLiteral("ab"), QStringLiteral(" 7"), QString()});
        auto* screen = rig.open<TimeServerScreen>();
        QCOMPARE(screen->row(1), (QStringList{"123", "ab", "7", ""}));
        QTest::keyClicks(box(screen, QStringLiteral("Text4")), QStringLiteral("9999"));
        QCOMPARE(screen->row(1).at(3), QStringLiteral("999"));
        screen->closeScreen();
        QCOMPARE(rig.folder.read(IP, QStringLiteral("NTPServer1")), QStringLiteral("123"));
        QCOMPARE(rig.folder.read(IP, QStringLiteral("NTPServer4")), QStringLiteral("999"));
    }

    // The list send end to end: rows 2 and 5, each followed by the delay; during the first pause
    // the buttons are disabled, the row shows, and "Load Defaults" goes out between two rows.
    void listSendWithDefaultsInItsWait() {
        ScreenRig rig;
        setSwitches(rig.folder, true, false, 150);
        storeRow(rig.folder, 2,
                 {QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")});
        storeRow(rig.folder, 5,
                 {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("1"), QStringLiteral("2")});
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("5"));
        auto* screen = rig.open<TimeServerScreen>();
        QStringList seen;
        rig.duringPause = [&](int index, int) {
            if (index != 0)
                return;
            seen << QString::number(button(screen, "SendMessage")->isEnabled()) +
                        QString::number(button(screen, "cmdOK")->isEnabled()) +
                        QString::number(button(screen, "Command2")->isEnabled()) + progress(screen)->text();
            button(screen, "Command2")->click();
        };
        button(screen, "SendMessage")->click();
        QCOMPARE(seen, QStringList{QStringLiteral("0012")});
        QCOMPARE(rig.datagrams(4),
                 (QList<QByteArray>{expectedNtpServer("05", "010.000.000.001"), expectedNtpDefaults("05"),
                                    expectedNtpServer("05", "192.168.001.002"), expectedNtpListEnd("05")}));
        QCOMPARE(rig.pauses, (QList<int>{150, 150})); // after row 2 and after row 5
        QVERIFY(button(screen, "SendMessage")->isEnabled());
        QVERIFY(button(screen, "cmdOK")->isEnabled());
        QCOMPARE(progress(screen)->text(), QString());
        screen->closeScreen();
    }

    // Serial ticked but the port could not open: one box for the first row's serial write, no
    // datagram, no list end; the screen is idle again.
    void serialPortNotOpenStopsTheList() {
        ScreenRig rig(ScreenRig::Switches::Both, ScreenRig::Port::Missing);
        storeRow(rig.folder, 1,
                 {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
        auto* screen = rig.open<TimeServerScreen>();
        QCOMPARE(rig.messages.messages.size(), 1); // "Please check your comm settings"
        rig.messages.clear();
        button(screen, "SendMessage")->click();
        QCOMPARE(rig.messages.messages.size(), 1);
        QCOMPARE(rig.messages.messages[0].title, QString::number(ErrorNumber::SerialPortNotOpen));
        QCOMPARE(rig.messages.messages[0].icon, MessageIcon::Critical);
        QVERIFY(!rig.device.waitForDatagrams(1, 100));
        QVERIFY(button(screen, "SendMessage")->isEnabled());
        QVERIFY(button(screen, "cmdOK")->isEnabled());
        QCOMPARE(progress(screen)->text(), QString());
        rig.messages.clear();
        screen->setAttribute(Qt::WA_DontShowOnScreen);
        screen->closeScreen();
    }

    // The device unplugged in the wait after the first row (serial alone): the next row's write
    // tells it, in the one box, and the list stops there.
    void unpluggedInTheWaitStopsTheListWithOneBox() {
        ScreenRig rig(ScreenRig::Switches::Serial);
        setSwitches(rig.folder, false, true, 200);
        for (int row = 1; row <= 3; ++row)
            storeRow(rig.folder, row, {QString::number(row), QString(), QString(), QString()});
        auto* screen = rig.open<TimeServerScreen>();
        rig.messages.clear();
        bool unplugged = false;
        rig.duringPause = [&](int index, int) {
            if (index == 0)
                unplugged = rig.unplugSerial();
        };
        button(screen, "SendMessage")->click();
        QVERIFY(unplugged);
        QCOMPARE(rig.messages.messages.size(), 1);
        QCOMPARE(rig.messages.messages[0].icon, MessageIcon::Critical);
        QCOMPARE(rig.messages.messages[0].title, QStringLiteral("8008"));
        QCOMPARE(rig.messages.messages[0].text, QStringLiteral("The serial device is no longer available"));
        QCOMPARE(rig.peer->received, expectedNtpServer(" 0", "001.000.000.000"));
        QCOMPARE(rig.pauses, QList<int>{200});
        QVERIFY(button(screen, "SendMessage")->isEnabled());
        QCOMPARE(progress(screen)->text(), QString());
        rig.messages.clear();
        screen->closeScreen();
    }

    // Closing writes the 41 values before its frame goes out (seen from the serial write's
    // failure box), then the datagram still goes.
    void closingWritesBeforeTheFrame() {
        ScreenRig rig(ScreenRig::Switches::Both, ScreenRig::Port::Missing);
        auto* screen = rig.open<TimeServerScreen>();
        rig.messages.clear(); // the opening's
        QTest::keyClicks(box(screen, QStringLiteral("Text40")), QStringLiteral("42"));
        QTest::keyClicks(screen->addressBox(), QStringLiteral("5 "));
        rig.messages.whenShown = [&] {
            return rig.folder.read(QStringLiteral("Main"), QStringLiteral("ClockAddr")) + QLatin1Char('|') +
                   rig.folder.read(IP, QStringLiteral("NTPServer40")) + QLatin1Char('|') +
                   QString::number(rig.device.datagrams.size());
        };
        screen->close();
        QCOMPARE(rig.messages.messages.size(), 1);
        QCOMPARE(rig.messages.messages[0].title + QLatin1Char('|') + rig.messages.messages[0].seen,
                 QStringLiteral("8018|5|42|0"));
        QCOMPARE(rig.datagrams(1), QList<QByteArray>{expectedSave(" 5")});
    }

    // The serial port after closing: closed only when both transports are ticked.
    void portAfterClosing_data() {
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<bool>("serial");
        QTest::addColumn<bool>("openAfter");
        QTest::newRow("serial only") << false << true << true;
        QTest::newRow("both") << true << true << false;
        QTest::newRow("ethernet only") << true << false << true;
    }
    void portAfterClosing() {
        QFETCH(bool, ethernet);
        QFETCH(bool, serial);
        QFETCH(bool, openAfter);
        ScreenRig rig(ScreenRig::switchesFor(serial, ethernet));
        SerialPort& port = rig.folder.context().serial();
        QVERIFY(port.open().ok());
        auto* screen = rig.open<TimeServerScreen>();
        screen->close();
        QCOMPARE(port.PortOpen(), openAfter);
        QCOMPARE(rig.peer->waitForBytes(35, serial ? 2000 : 50), serial);
        port.close();
    }

    // A close in a list send's wait sends the closing frame, then nothing; the send touches
    // nothing of the closed screen.
    void closeDuringTheWait() {
        ScreenRig rig;
        setSwitches(rig.folder, true, false, 200);
        for (int row = 1; row <= 3; ++row)
            storeRow(rig.folder, row, {QString::number(row), QString(), QString(), QString()});
        auto* screen = rig.open<TimeServerScreen>();
        rig.duringPause = [&](int index, int) {
            if (index == 0)
                screen->close();
        };
        button(screen, "SendMessage")->click();
        QVERIFY(screen->isClosed());
        QCOMPARE(progress(screen)->text(), QStringLiteral("1"));
        QVERIFY(!button(screen, "SendMessage")->isEnabled());
        rig.screen.reset();
        QVERIFY(!rig.device.waitForDatagrams(3, 400));
        QCOMPARE(rig.device.payloads(),
                 (QList<QByteArray>{expectedNtpServer(" 0", "001.000.000.000"), expectedSave("  ")}));
        QCOMPARE(rig.pauses, QList<int>{200});
    }

    // "Copy to All" and "Copy Above" copy the texts unchanged; nothing is sent or stored.
    void copies() {
        ScreenRig rig;
        auto* screen = rig.open<TimeServerScreen>();
        const QStringList first{QStringLiteral("10"), QStringLiteral("1"), QStringLiteral(" 2"),
                                QStringLiteral("a")};
        for (int o = 0; o < 4; ++o)
            box(screen, QStringLiteral("Text%1").arg(o + 1))->setText(first[o]);
        const QByteArray before = rig.folder.dataIniBytes();
        button(screen, "Command11")->click();
        for (int row = 2; row <= 10; ++row)
            QCOMPARE(screen->row(row), first);
        box(screen, QStringLiteral("Text9"))->setText(QStringLiteral("7"));
        button(screen, "Command4")->click(); // row 3 into row 4
        QCOMPARE(screen->row(4), (QStringList{"7", "1", " 2", "a"}));
        QCOMPARE(rig.folder.dataIniBytes(), before);
        QVERIFY(!rig.device.waitForDatagrams(1, 50));
        screen->closeScreen();
    }
};

QTEST_MAIN(TestTimeServerScreen)
#include "tst_time_server_screen.moc"
