#include "network/discovery.h"
#include "network/discovery_screen.h"
#include "network/time_server_screen.h"
#include "network_test_util.h"
#include "platform/code_page_1252.h"
#include "platform/serial_port.h"
#include "shell/app_context.h"
#include "shell/comm_settings.h"
#include "shell/program_values.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

namespace {

const QString Discovery = QStringLiteral("Discovery");
const QByteArray Query = "*!xx90xxxxxxxxxxxxxxxxxxxxxTxxxxxx#";
const char* const Keys[9] = {"start1", "start2", "start3", "start4", "end1", "end2", "end3", "end4", "Port"};
// The rig's device as a clock that answers on the discovery port, at 127.0.0.2 or `address`.
DevicePlace clockAt(const char* address = "127.0.0.2") {
    return {16001, QHostAddress(QString::fromLatin1(address))};
}

QByteArray reply(const QByteArray& ip, const QByteArray& name = "Hall clock <i>7</i> ") {
    return "*$ 0012AB34CD56 " + ip + " " + name;
}

void storeRange(TestFolder& folder, const QString& start, const QString& end, const QString& port) {
    const QStringList s = start.split(QLatin1Char('.')), e = end.split(QLatin1Char('.'));
    for (int o = 0; o < 4; ++o) {
        folder.write(Discovery, QString::fromLatin1(Keys[o]), s[o]);
        folder.write(Discovery, QString::fromLatin1(Keys[4 + o]), e[o]);
    }
    folder.write(Discovery, QStringLiteral("Port"), port);
}

QLabel* label(QWidget* screen, const char* name) {
    return child<QLabel>(screen, QString::fromLatin1(name));
}
void click(QWidget* screen, const char* name) {
    child<QPushButton>(screen, QString::fromLatin1(name))->click();
}

// The screen open and shown on the range of the one clock at 127.0.0.2, on port 16001, its scan
// run (the query on its way to the rig's device).
DiscoveryScreen* scanOfTheClock(ScreenRig& rig) {
    storeRange(rig.folder, QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.2"), QStringLiteral("16001"));
    auto* screen = rig.open<DiscoveryScreen>();
    QTest::qWaitForWindowExposed(screen);
    click(screen, "Command5");
    return screen;
}

// Runs the event loop until `done`, turn after turn without a pause between them; false when the
// patient time is up first.
bool turnUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(PatientWaitMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// True when no socket of any address holds the UDP port on 127.0.0.1 (a bind there without
// sharing succeeds; fake devices bind other loopback addresses).
bool portFree(quint16 port) {
    QUdpSocket probe;
    return probe.bind(QHostAddress(QStringLiteral("127.0.0.1")), port, QAbstractSocket::DontShareAddress);
}

} // namespace

class TestDiscoveryScreen : public QObject {
    Q_OBJECT
  private slots:
    // First opening: the nine defaults are written before the screen shows; the address box
    // takes the destination in use; only the discovery port is bound; the serial port is left
    // alone and nothing is sent.
    void firstOpening() {
        ScreenRig rig(clockAt());
        auto* screen = rig.make<DiscoveryScreen>();
        screen->openScreen();
        QVERIFY(!screen->isVisible());
        for (int k = 0; k < 9; ++k)
            QCOMPARE(rig.folder.read(Discovery, QString::fromLatin1(Keys[k])),
                     k < 8 ? QStringLiteral("255") : QStringLiteral("16001"));
        for (int n = 3; n <= 10; ++n)
            QCOMPARE(box(screen, QStringLiteral("Text%1").arg(n))->text(), QStringLiteral("255"));
        QCOMPARE(box(screen, QStringLiteral("DiscoveryPort"))->text(), QStringLiteral("16001"));
        QCOMPARE(box(screen, QStringLiteral("Text1"))->text(), QStringLiteral("127.0.0.2"));
        QCOMPARE(values().ClockAddress, QStringLiteral(" 0"));
        QVERIFY(label(screen, "Label11")->isHidden());
        QVERIFY(label(screen, "Label13")->isHidden());
        QVERIFY(portFree(16000));
        QVERIFY(!portFree(16001));
        QVERIFY(!screen->findChild<QLabel*>(QStringLiteral("ipandname")));
        screen->close();
        QVERIFY(portFree(16001));
        QVERIFY(!rig.device.waitForDatagrams(1, 50));
    }

    // Only a missing start1 brings the defaults back; an unusable Port falls back to 16001,
    // written back, while other missing keys leave their boxes empty.
    void storedPort_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("missing") << ""
                                 << "16001";
        QTest::newRow("not a number") << "abc"
                                      << "16001";
        QTest::newRow("trailing letters") << "160x"
                                          << "16001";
        QTest::newRow("above 65535") << "70000"
                                     << "16001";
        QTest::newRow("negative") << "-1"
                                  << "16001";
        QTest::newRow("old firmware") << "16000"
                                      << "16000";
        QTest::newRow("zero kept") << "0"
                                   << "0";
    }
    void storedPort() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        ScreenRig rig;
        rig.folder.write(Discovery, QStringLiteral("start1"), QStringLiteral("10"));
        rig.folder.write(Discovery, QStringLiteral("Port"), stored);
        auto* screen = rig.open<DiscoveryScreen>();
        QCOMPARE(box(screen, QStringLiteral("DiscoveryPort"))->text(), shown);
        QCOMPARE(rig.folder.read(Discovery, QStringLiteral("Port")), shown);
        QCOMPARE(box(screen, QStringLiteral("Text3"))->text(), QStringLiteral("10"));
        QCOMPARE(box(screen, QStringLiteral("Text4"))->text(), QString());
        QCOMPARE(rig.folder.read(Discovery, QStringLiteral("start2")), QString());
        screen->closeScreen();
    }

    // A loopback scan: queries to .1, .2 and .3 in order, from the discovery port, 10 ms apart or
    // more (the one to .1 comes back to the screen's own socket and is ignored); replies from any
    // sender are listed by the port box's rule; others are ignored.
    void loopbackScan() {
        ScreenRig rig(clockAt());
        storeRange(rig.folder, QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.3"),
                   QStringLiteral("16001"));
        FakeDevice& two = rig.device;
        FakeDevice three(16001, QHostAddress(QStringLiteral("127.0.0.3")));
        auto* screen = rig.open<DiscoveryScreen>();
        QStringList shown;
        rig.duringPause = [&](int index, int) {
            if (index == 0)
                shown << QString::number(label(screen, "Label11")->isVisible()) +
                             label(screen, "Label13")->text();
        };
        click(screen, "Command5");
        QCOMPARE(shown, QStringList{QStringLiteral("1127.0.0.1")});
        for (FakeDevice* d : {&two, &three}) {
            QVERIFY(d->waitForDatagrams(1));
            QCOMPARE(d->payloads(), QList<QByteArray>{Query});
            QCOMPARE(d->datagrams[0].fromPort, quint16(16001));
        }
        QCOMPARE(rig.pauses, (QList<int>{10, 10, 10})); // after each query
        QVERIFY(label(screen, "Label11")->isHidden());
        QTest::qWait(50);
        QCOMPARE(list(screen)->count(), 0);
        QCOMPARE(label(screen, "Label13")->text(), QStringLiteral("127.0.0.3"));

        values().ClockName = QStringLiteral("before");
        two.reply(Query);                               // a query is no reply
        two.reply(reply("x27.000.000.002"));            // rejected
        two.reply(reply("127.000.000.002").left(19));   // short
        three.reply(reply("127.000.000.002"));          // markup stays text
        three.reply(reply("010.001.000.200").left(24)); // shortest accepted: fields end with it
        QTRY_COMPARE_WITH_TIMEOUT(list(screen)->count(), 2, PatientWaitMs);
        QCOMPARE(
            shownLine(list(screen), 0),
            QStringLiteral("IP: 127.000.000.002\t   MAC: 00-12-AB-34-CD-56     NAME: Hall clock <i>7</i> "));
        QCOMPARE(shownLine(list(screen), 0).size(), 76);
        QCOMPARE(shownLine(list(screen), 1),
                 QStringLiteral("IP: 010.001.\t   MAC: 00-12-AB-34-CD-56     NAME: "));
        QCOMPARE(values().ClockName, QString());
        QCOMPARE(list(screen)->currentIndex().row(), -1);

        // After a port change the queries leave from the new port; without the name part the
        // line is 45 characters and ClockName stays.
        FakeDevice old(16000, QHostAddress(QStringLiteral("127.0.0.2")));
        box(screen, QStringLiteral("DiscoveryPort"))->setText(QStringLiteral("16000"));
        click(screen, "Command5");
        QCOMPARE(list(screen)->count(), 0);
        QVERIFY(old.waitForDatagrams(1));
        QCOMPARE(old.datagrams[0].fromPort, quint16(16000));
        QCOMPARE(two.datagrams.size(), 1);
        values().ClockName = QStringLiteral("kept");
        old.reply(reply("127.000.000.002"));
        QTRY_COMPARE_WITH_TIMEOUT(list(screen)->count(), 1, PatientWaitMs);
        QCOMPARE(shownLine(list(screen), 0).size(), 45);
        QCOMPARE(values().ClockName, QStringLiteral("kept"));
        screen->closeScreen();
    }

    // Choosing a line, by a click or a keyboard move, sets the address box, CurrentRemoteIP,
    // RemoteIP and the configuration screen's box; with "16001" also ClockName and hostname.
    // Emptying and filling the list choose nothing.
    void choosingALine() {
        ScreenRig rig(clockAt());
        auto* screen = scanOfTheClock(rig);
        QVERIFY(rig.device.waitForDatagrams(1));
        rig.device.reply(reply("010.001.000.200", "North hall <b>x</b> "));
        rig.device.reply(reply("127.000.000.002", "South               "));
        QTRY_COMPARE_WITH_TIMEOUT(list(screen)->count(), 2, PatientWaitMs);
        QCOMPARE(box(screen, QStringLiteral("Text1"))->text(), QStringLiteral("127.0.0.2"));

        DiscoveryList* lines = list(screen);
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lineCentre(lines, 0));
        QCOMPARE(box(screen, QStringLiteral("Text1"))->text(), QStringLiteral("10.1.0.200"));
        QCOMPARE(values().CurrentRemoteIP, QStringLiteral("10.1.0.200"));
        QCOMPARE(rig.folder.read(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP")),
                 QStringLiteral("10.1.0.200"));
        QCOMPARE(rig.folder.context().comm().ipText(), QStringLiteral("10.1.0.200"));
        QCOMPARE(values().ClockName, QStringLiteral("North hall <b>x</b> "));
        QCOMPARE(label(screen, "hostname")->text(), QStringLiteral("North hall <b>x</b> "));
        QCOMPARE(label(screen, "hostname")->textFormat(), Qt::PlainText);

        lines->setFocus();
        QTest::keyClick(lines, Qt::Key_Down);
        QCOMPARE(box(screen, QStringLiteral("Text1"))->text(), QStringLiteral("127.0.0.2"));
        QCOMPARE(values().ClockName, QStringLiteral("South               "));

        // A new scan empties the list and lists again: nothing is chosen by it.
        box(screen, QStringLiteral("Text1"))->setText(QStringLiteral("127.0.0.9"));
        click(screen, "Command5");
        rig.device.reply(reply("010.001.000.200"));
        QTRY_COMPARE_WITH_TIMEOUT(lines->count(), 1, PatientWaitMs);
        QCOMPARE(box(screen, QStringLiteral("Text1"))->text(), QStringLiteral("127.0.0.9"));
        QCOMPARE(values().CurrentRemoteIP, QStringLiteral("127.0.0.9"));

        // Another port text: the address is taken, the name is not.
        values().ClockName = QStringLiteral("kept");
        box(screen, QStringLiteral("DiscoveryPort"))->setText(QStringLiteral("16000"));
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lineCentre(lines, 0));
        QCOMPARE(values().CurrentRemoteIP, QStringLiteral("10.1.0.200"));
        QCOMPARE(values().ClockName, QStringLiteral("kept"));
        screen->closeScreen();
        QCOMPARE(rig.folder.read(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP")),
                 QStringLiteral("10.1.0.200"));
    }

    // Replies over many of the socket's read batches, a hundred at a time (what its buffer holds
    // safely while the test sends): every one listed, in order, none lost. The time a line takes
    // at the list's far end is the benchmark's affair.
    void manyReplies() {
        ScreenRig rig(clockAt());
        auto* screen = scanOfTheClock(rig);
        QVERIFY(rig.device.waitForDatagrams(1));
        DiscoveryList* lines = list(screen);
        constexpr int Replies = 2000, AtOnce = 100;
        const auto nameOf = [](int n) { return QByteArray::number(n).leftJustified(20); };
        for (int sent = 0; sent < Replies;) {
            for (int k = 0; k < AtOnce; ++k, ++sent)
                rig.device.reply(reply("127.000.000.002", nameOf(sent)));
            QVERIFY(turnUntil([&] { return lines->count() == sent; }));
        }
        for (int row : {0, 1, Replies / 2, Replies - 1})
            QCOMPARE(lines->line(row).mid(56), QString::fromLatin1(nameOf(row)));
        QCOMPARE(values().ClockName, QString::fromLatin1(nameOf(Replies - 1)));
        QVERIFY(label(screen, "ListFull")->isHidden());
        screen->closeScreen();
    }

    // At the bound a reply is dropped, its name too, and the label under the list says so, once
    // and without a message box; a new scan empties the list and hides the label.
    void replyPastTheBound() {
        ScreenRig rig(clockAt());
        auto* screen = scanOfTheClock(rig);
        QVERIFY(rig.device.waitForDatagrams(1));
        DiscoveryList* lines = list(screen);
        const QByteArray filler = reply("127.000.000.009", "filler              ");
        for (int n = 0; n < DiscoveryListBound - 1; ++n)
            QVERIFY(lines->append(filler, true));
        rig.device.reply(reply("127.000.000.002", "last listed         "));
        QTRY_COMPARE_WITH_TIMEOUT(lines->count(), DiscoveryListBound, PatientWaitMs);
        QVERIFY(label(screen, "ListFull")->isHidden());
        rig.device.reply(reply("127.000.000.003", "dropped             "));
        rig.device.reply(reply("127.000.000.004", "dropped too         "));
        QTRY_VERIFY_WITH_TIMEOUT(label(screen, "ListFull")->isVisible(), PatientWaitMs);
        rig.settle();
        QCOMPARE(lines->count(), DiscoveryListBound);
        QCOMPARE(values().ClockName, QStringLiteral("last listed         "));
        QCOMPARE(label(screen, "ListFull")->text(),
                 QStringLiteral("The list holds %L1 lines: further replies are not listed.")
                     .arg(DiscoveryListBound));
        QVERIFY(rig.messages.messages.isEmpty());
        QVERIFY(!lines->append(filler, true));

        click(screen, "Command5");
        QCOMPARE(lines->count(), 0);
        QVERIFY(label(screen, "ListFull")->isHidden());
        screen->closeScreen();
    }

    // A name with control characters: its line is one line, with a visible mark for each; chosen,
    // hostname and the next screen's ipandname show the marks, while ClockName keeps the bytes.
    void controlCharactersInAName() {
        ScreenRig rig(clockAt());
        auto* screen = scanOfTheClock(rig);
        QVERIFY(rig.device.waitForDatagrams(1));
        const QByteArray name("X\nIP: 10.9.9.9\r\t\0\x7F\x81z", 20);
        rig.device.reply(reply("127.000.000.002", name));
        DiscoveryList* lines = list(screen);
        QTRY_COMPARE_WITH_TIMEOUT(lines->count(), 1, PatientWaitMs);
        const QString marked = QStringLiteral("X\u240AIP: 10.9.9.9\u240D\u2409\u2400\u2421\uFFFDz");
        QCOMPARE(shownLine(lines, 0),
                 QStringLiteral("IP: 127.000.000.002\t   MAC: 00-12-AB-34-CD-56     NAME: ") + marked);
        QCOMPARE(values().ClockName, fromBytes(name));

        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lineCentre(lines, 0));
        QCOMPARE(values().ClockName, fromBytes(name));
        QCOMPARE(values().ClockName.size(), 20);
        QCOMPARE(label(screen, "hostname")->text(), marked);
        screen->closeScreen();

        auto* next = rig.open<TimeServerScreen>();
        QCOMPARE(label(next, "ipandname")->text(), QStringLiteral("127.0.0.2 - ") + marked);
        QCOMPARE(values().ClockName, fromBytes(name));
        next->closeScreen();
    }

    // .255 is shown and paused on but not asked; a range beyond 255 skips the addresses outside
    // it and ends with one message naming the bounds.
    void lastOctet255AndBoundsBeyond() {
        ScreenRig rig(clockAt("127.0.0.254"));
        storeRange(rig.folder, QStringLiteral("127.0.0.254"), QStringLiteral("127.0.0.300"),
                   QStringLiteral("16001"));
        FakeDevice at255(16001, QHostAddress(QStringLiteral("127.0.0.255")));
        QStringList shown;
        rig.duringPause = [&](int, int) { shown << label(rig.screen.get(), "Label13")->text(); };
        auto* screen = rig.open<DiscoveryScreen>();
        click(screen, "Command5");
        QVERIFY(rig.device.waitForDatagrams(1));
        QVERIFY(!at255.waitForDatagrams(1, 100));
        QCOMPARE(label(screen, "Label13")->text(), QStringLiteral("127.0.0.255"));
        QCOMPARE(shown, (QStringList{"127.0.0.254", "127.0.0.255"}));
        QCOMPARE(rig.messages.messages.size(), 1);
        QVERIFY(rig.messages.messages[0].text.contains(QStringLiteral("127.0.0.254 to 127.0.0.300")));
        screen->closeScreen();
    }

    // Queries that cannot go: a port outside 1..65535 leaves the socket closed and each query
    // fails with a message naming it; outside the private namespace the broadcast is refused.
    void queriesThatFail_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("mentions");
        QTest::addColumn<bool>("bound");
        QTest::newRow("port 0") << "127.0.0.1"
                                << "0" << 10049 << "\"0\"" << false;
        QTest::newRow("broadcast outside the namespace") << "255.255.255.255"
                                                         << "16001" << 10050 << "255.255.255.255" << true;
    }
    void queriesThatFail() {
        QFETCH(QString, start);
        QFETCH(QString, port);
        QFETCH(int, number);
        QFETCH(QString, mentions);
        QFETCH(bool, bound);
        ScreenRig rig;
        storeRange(rig.folder, start, start, port);
        auto* screen = rig.open<DiscoveryScreen>();
        click(screen, "Command5");
        QCOMPARE(rig.messages.messages.size(), 1);
        QCOMPARE(rig.messages.messages[0].title, QString::number(number));
        QVERIFY2(rig.messages.messages[0].text.contains(mentions), qPrintable(rig.messages.messages[0].text));
        QCOMPARE(!portFree(16001), bound);
        screen->closeScreen();
    }

    // A second click runs a whole scan inside the first.
    void secondClickDuringAScan() {
        ScreenRig rig(clockAt());
        storeRange(rig.folder, QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.3"),
                   QStringLiteral("16001"));
        FakeDevice one(16001, QHostAddress(QStringLiteral("127.0.0.1")));
        FakeDevice& two = rig.device;
        auto* screen = rig.open<DiscoveryScreen>();
        bool inner = false;
        rig.duringPause = [&](int index, int) {
            if (index != 0)
                return;
            inner = true;
            click(screen, "Command5");
        };
        click(screen, "Command5");
        QVERIFY(inner);
        QVERIFY(two.waitForDatagrams(2));
        QCOMPARE(one.datagrams.size(), 2);
        QVERIFY(one.datagrams[1].atMs <= two.datagrams[0].atMs); // inner .1 before any .2
        QVERIFY(label(screen, "Label11")->isHidden());
        screen->closeScreen();
    }

    // A close ends the scan at its next step, touching nothing of the screen and writing the
    // settings once.
    void closeDuringAScan() {
        ScreenRig rig(clockAt());
        storeRange(rig.folder, QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.200"),
                   QStringLiteral("16001"));
        FakeDevice one(16001, QHostAddress(QStringLiteral("127.0.0.1")));
        FakeDevice& two = rig.device;
        auto* closing = rig.open<DiscoveryScreen>();
        box(closing, QStringLiteral("Text10"))->setText(QStringLiteral("2"));
        box(closing, QStringLiteral("Text10"))->setText(QStringLiteral("200"));
        rig.duringPause = [&](int index, int) {
            if (index == 3)
                closing->close();
        };
        one.clear();
        click(closing, "Command5");
        QVERIFY(closing->isClosed());
        QVERIFY(!label(closing, "Label11")->isHidden());
        rig.screen.reset();
        QCOMPARE(rig.folder.read(Discovery, QStringLiteral("end4")), QStringLiteral("200"));
        QCOMPARE(rig.pauses.size(), 4);
        one.clear();
        two.clear();
        QVERIFY(!two.waitForDatagrams(1, 100));
    }

    // Telnet: stand-ins on a test PATH record their arguments; only a strict dotted quad starts
    // anything, and it goes in plain decimal; a missing program is named in a message.
    void telnet_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("arguments"); // empty: nothing starts
        QTest::newRow("leading zeros") << "010.001.000.200"
                                       << "-e|TELNET|10.1.0.200|17000";
        QTest::newRow("plain") << "10.1.0.200"
                               << "-e|TELNET|10.1.0.200|17000";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("three numbers") << "1.2.3"
                                       << "";
        QTest::newRow("five numbers") << "1.2.3.4.5"
                                      << "";
        QTest::newRow("above 255") << "256.1.1.1"
                                   << "";
        QTest::newRow("trailing blank") << "1.2.3.4 "
                                        << "";
    }
    void telnet() {
        QFETCH(QString, address);
        QFETCH(QString, arguments);
        ScreenRig rig;
        QTemporaryDir bin;
        const QString record = bin.path() + QStringLiteral("/started");
        auto standIn = [&](const QString& name) {
            QFile f(bin.path() + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > " + record.toLocal8Bit() +
                    ".tmp\n/bin/mv " + record.toLocal8Bit() + ".tmp " + record.toLocal8Bit() + "\n");
            f.close();
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        };
        standIn(QStringLiteral("x-terminal-emulator"));
        standIn(QStringLiteral("telnet"));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
        auto* screen = rig.open<DiscoveryScreen>();
        box(screen, QStringLiteral("Text1"))->setText(address);
        click(screen, "Command1");
        if (arguments.isEmpty()) {
            QTest::qWait(200);
            QVERIFY(!QFile::exists(record));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), PatientWaitMs);
            QFile f(record);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(
                QString::fromLocal8Bit(f.readAll()),
                QString(arguments).replace(QStringLiteral("TELNET"), bin.path() + QStringLiteral("/telnet")) +
                    QLatin1Char('|'));
        }
        QVERIFY(rig.messages.messages.isEmpty());
        qputenv("PATH", path);
        screen->closeScreen();
    }

    void telnetMissing_data() {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("named");
        QTest::newRow("no terminal") << QStringList{"telnet"} << "x-terminal-emulator or xterm not found";
        QTest::newRow("no client") << QStringList{"xterm"} << "telnet not found";
        QTest::newRow("neither") << QStringList{} << "x-terminal-emulator or xterm and telnet not found";
    }
    void telnetMissing() {
        QFETCH(QStringList, present);
        QFETCH(QString, named);
        ScreenRig rig;
        QTemporaryDir bin;
        for (const QString& name : present) {
            QFile f(bin.path() + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
        auto* screen = rig.open<DiscoveryScreen>();
        box(screen, QStringLiteral("Text1"))->setText(QStringLiteral("10.1.0.200"));
        click(screen, "Command1");
        qputenv("PATH", path);
        QCOMPARE(rig.messages.messages.size(), 1);
        QVERIFY2(rig.messages.messages[0].text.contains(named), qPrintable(rig.messages.messages[0].text));
        screen->closeScreen();
    }

    // The closing: socket closed, RemoteIP and the nine keys written unchecked; nothing sent,
    // the serial port left as it was.
    void closing() {
        ScreenRig rig(clockAt(), ScreenRig::Switches::Both);
        auto* screen = rig.open<DiscoveryScreen>();
        QVERIFY(!rig.folder.context().serial().PortOpen());
        box(screen, QStringLiteral("Text7"))->clear();
        click(screen, "Command2");
        box(screen, QStringLiteral("Text6"))->clear();
        box(screen, QStringLiteral("Text1"))->setText(QStringLiteral("not an address"));
        screen->close();
        QCOMPARE(rig.folder.read(Discovery, QStringLiteral("end1")), QStringLiteral("255"));
        QCOMPARE(rig.folder.read(Discovery, QStringLiteral("start4")), QString());
        QCOMPARE(rig.folder.read(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP")),
                 QStringLiteral("not an address"));
        QVERIFY(portFree(16001));
        QVERIFY(!rig.device.waitForDatagrams(1, 50));
        QVERIFY(!rig.folder.context().serial().PortOpen());
    }
};

QTEST_MAIN(TestDiscoveryScreen)
#include "tst_discovery_screen.moc"
