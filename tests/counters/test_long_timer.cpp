#include "counter_steps.h"

#include "counters/long_timer_screen.h"
#include "platform/serial_port.h"
#include "shell/app_context.h"
#include "shell/controls/date_time_picker.h"
#include "shell/program_values.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
using Switches = ScreenRig::Switches;
const QString section = QStringLiteral("LongTimer");

void storeTargets(TestFolder& folder, const QString& address) {
    folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), address);
    folder.write(section, QStringLiteral("TargetTime"), QStringLiteral("01:02:03"));
    folder.write(section, QStringLiteral("TargetDate"), QStringLiteral("2010-06-26"));
}

QPushButton* button(QWidget* screen, const char* name) {
    return screen->findChild<QPushButton*>(name);
}
} // namespace

class TestLongTimer : public QObject {
    Q_OBJECT
  private slots:
    // A fresh data.ini: the pickers' values written back, an empty address box, ClockAddress " 0",
    // nothing sent until the closing frame (to two blanks).
    void firstOpening() {
        ScreenRig rig(Switches::Ethernet, ScreenRig::Port::Peer, ScreenRig::Folder::FirstStart);
        auto screen = rig.open<LongTimerScreen>();
        QCOMPARE(rig.folder.read(section, QStringLiteral("TargetTime")), QStringLiteral("23:59:59"));
        QCOMPARE(rig.folder.read(section, QStringLiteral("TargetDate")), QStringLiteral("2002-01-01"));
        QCOMPARE(screen->addressText(), QString());
        QCOMPARE(values().ClockAddress, QStringLiteral(" 0"));
        QVERIFY(screen->findChild<QLabel*>("Label9")->isHidden());
        rig.settle();
        QCOMPARE(rig.device.payloads(), QList<QByteArray>{});
        perform(screen, QStringLiteral("step:DTPicker11(1):hour:down,step:DTPicker12(2):day:up"));
        rig.settle();
        QCOMPARE(rig.device.payloads(), QList<QByteArray>{}); // pickers send nothing
        screen->closeScreen();
        QCOMPARE(rig.datagrams(1), QList<QByteArray>{expectedFrame("  ", "11")});
        QCOMPARE(rig.folder.read(section, QStringLiteral("TargetTime")), QStringLiteral("22:59:59"));
        QCOMPARE(rig.folder.read(section, QStringLiteral("TargetDate")), QStringLiteral("2002-01-02"));
    }

    // The box's change stores the untrimmed zero-padded address; "Idle Display" and the closing
    // frame use the trimmed space-padded one.
    void addressRules_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("storedAfterSteps");
        QTest::addColumn<QByteArray>("frameAddress");
        QTest::newRow("0: no change at opening") << "0"
                                                 << ""
                                                 << " 0" << QByteArray(" 0");
        QTest::newRow("0 typed again") << "0"
                                       << "clear:Address1,type:Address1:0"
                                       << "00" << QByteArray(" 0");
        QTest::newRow("5") << "5"
                           << ""
                           << "05" << QByteArray(" 5");
        QTest::newRow("a blank and 5") << ""
                                       << "set:Address1: 5"
                                       << " 5" << QByteArray(" 5");
        QTest::newRow("empty") << ""
                               << ""
                               << " 0" << QByteArray("  ");
        QTest::newRow("longer restored text") << "123"
                                              << ""
                                              << "23" << QByteArray("23");
    }
    void addressRules() {
        QFETCH(QString, stored);
        QFETCH(QString, steps);
        QFETCH(QString, storedAfterSteps);
        QFETCH(QByteArray, frameAddress);
        ScreenRig rig(Switches::Ethernet);
        storeTargets(rig.folder, stored);
        auto screen = rig.open<LongTimerScreen>();
        perform(screen, steps);
        QCOMPARE(values().ClockAddress, storedAfterSteps);
        perform(screen, QStringLiteral("click:Command3"));
        screen->closeScreen();
        QCOMPARE(rig.datagrams(2),
                 (QList<QByteArray>{expectedFrame(frameAddress, "17"), expectedFrame(frameAddress, "11")}));
    }

    void unusableStoredTime() {
        ScreenRig rig(Switches::Ethernet);
        storeTargets(rig.folder, QStringLiteral("5"));
        rig.folder.write(section, QStringLiteral("TargetTime"), QStringLiteral("noon"));
        auto screen = rig.open<LongTimerScreen>();
        QCOMPARE(rig.folder.read(section, QStringLiteral("TargetTime")), QStringLiteral("23:59:59"));
        QCOMPARE(screen->findChild<DateTimePicker*>("DTPicker12(2)")->value().date(), QDate(2010, 6, 26));
        QCOMPARE(screen->addressText(), QStringLiteral("5"));
        screen->closeScreen();
    }

    // Both transports: every frame twice, serial first; the port stays open at closing. Serial
    // alone: the closing frame, then the port closed.
    void transportsAndThePort() {
        {
            ScreenRig rig(Switches::Both);
            storeTargets(rig.folder, QStringLiteral("5"));
            auto screen = rig.open<LongTimerScreen>();
            perform(screen, QStringLiteral("click:Command3"));
            rig.datagrams(1);
            screen->closeScreen();
            rig.datagrams(2);
            QVERIFY(app().serial().PortOpen());
            QCOMPARE(rig.device.wire.size(), 4);
            QCOMPARE(rig.device.wire[0].kind, WireEvent::Serial);
            QCOMPARE(rig.device.wire[0].bytes, expectedFrame(" 5", "17"));
            QCOMPARE(rig.device.wire[2].kind, WireEvent::Serial);
            QCOMPARE(rig.device.wire[3].bytes, expectedFrame(" 5", "11"));
        }
        {
            ScreenRig rig(Switches::Serial);
            storeTargets(rig.folder, QStringLiteral("5"));
            auto screen = rig.open<LongTimerScreen>();
            QVERIFY(app().serial().PortOpen());
            screen->closeScreen();
            QVERIFY(!app().serial().PortOpen());
            QCOMPARE(rig.frames(1), QList<QByteArray>{expectedFrame(" 5", "11")});
        }
    }

    // "Start" clicked during the first wait of "Set Real Time": 10, 52, 51, 11, 16, then the PC
    // time at the start of a second and 16 with the address Start stored last; each sequence
    // disables only its own button; the waits are 3 s, 3 s, 3 s and 1 s.
    void startDuringSetRealTime() {
        ScreenRig rig(Switches::Both);
        storeTargets(rig.folder, QString());
        auto screen = rig.open<LongTimerScreen>();
        perform(screen, QStringLiteral("set:Address1:5 "));
        QPushButton* start = button(screen, "Command1");
        QPushButton* setRealTime = button(screen, "Command2");
        auto* status = screen->findChild<QLabel*>("Label9");

        // How many datagrams went before each pause: 10 before Set Real Time's first wait; 52, 51
        // and 11 each before a 3 s wait of Start, none more before its 1 s; its 16 and the PC time
        // before Set Real Time's 3 s, none more before the last 1 s. What went has its chance to
        // arrive; nothing more goes while the pause runs this.
        const QList<int> sentBeforePause{1, 2, 3, 4, 4, 6, 6};
        QList<int> arrivedBeforePause;
        QDateTime beforeStartsLast16; // the PC time's wait for the next second comes after it
        // Start is clicked in Set Real Time's first wait; the controls are looked at there and in
        // Start's first wait, inside it.
        QStringList during;
        rig.duringPause = [&](int index, int) {
            if (index < sentBeforePause.size()) {
                rig.device.waitForDatagrams(sentBeforePause[index]);
                arrivedBeforePause << int(rig.device.datagrams.size());
            }
            if (index == 4)
                beforeStartsLast16 = QDateTime::currentDateTime();
            if (index > 1)
                return;
            during << status->text() << QString::number(start->isEnabled())
                   << QString::number(setRealTime->isEnabled());
            if (index == 0)
                QTest::mouseClick(start, Qt::LeftButton);
        };
        QTest::mouseClick(setRealTime, Qt::LeftButton);

        QCOMPARE(during,
                 (QStringList{"Set Timer to Real Time", "1", "0", "Sending the Target Time", "0", "0"}));
        QVERIFY(status->isHidden());
        QVERIFY(start->isEnabled());
        QVERIFY(setRealTime->isEnabled());

        const QList<QByteArray> got = rig.datagrams(7);
        QCOMPARE(got.size(), 7);
        const QByteArray pc = got[5];
        const QList<QByteArray> expected{expectedFrame(" 5", "10", "01"),
                                         expectedFrame(" 5", "52", " 3 2 1"),
                                         expectedFrame("5 ", "51", "26 62010"),
                                         expectedFrame("5 ", "11"),
                                         expectedFrame("5 ", "16"),
                                         pc,
                                         expectedFrame("5 ", "16")};
        QCOMPARE(got, expected);
        QCOMPARE(rig.frames(7), expected);
        // Serial first: each datagram came after its own serial copy.
        qsizetype serialBytes = 0;
        int datagramCount = 0;
        for (const WireEvent& w : rig.device.wire) {
            if (w.kind == WireEvent::Serial)
                serialBytes += w.bytes.size();
            else
                QVERIFY(serialBytes >= 35 * ++datagramCount);
        }

        // The PC time: local time of the second just begun, then the fixed tail.
        QCOMPARE(pc.size(), 35);
        QVERIFY(pc.startsWith('*'));
        QVERIFY(pc.endsWith("         1         #"));
        const QDateTime sent =
            QDateTime::fromString(QString::fromLatin1(pc.mid(1, 14)), QStringLiteral("ssmmHHddMMyyyy"));
        QVERIFY2(sent.isValid(), pc.constData());
        // The second it carries began after Start's last wait, and no later than it arrived.
        const QDateTime seenAt = rig.device.datagrams[5].at;
        QVERIFY2(beforeStartsLast16 < sent && sent <= seenAt,
                 qPrintable(beforeStartsLast16.toString(Qt::ISODateWithMs) + QLatin1Char(' ') +
                            sent.toString(Qt::ISODateWithMs) + QLatin1Char(' ') +
                            seenAt.toString(Qt::ISODateWithMs)));

        // Set Real Time's first 3 s wait holds Start's whole run: 3 s after each of 52, 51 and 11,
        // then 1 s before 16; then Set Real Time goes on, its wait long passed, with only the turn
        // of the second before the PC time, its 3 s after it and 1 s before its 16.
        QCOMPARE(rig.pauses, (QList<int>{3000, 3000, 3000, 3000, 1000, 3000, 1000}));
        QCOMPARE(arrivedBeforePause, sentBeforePause);
        screen->closeScreen();
    }

    // Closing in a wait of "Start": the closing steps run once, at once; the sequence then sends
    // nothing more and leaves the controls as they were. With the port unopened each serial write
    // is reported and the datagrams still go.
    void closingDuringAWait() {
        ScreenRig rig(Switches::Both, ScreenRig::Port::Missing);
        storeTargets(rig.folder, QStringLiteral("5"));
        auto screen = rig.open<LongTimerScreen>();
        QCOMPARE(rig.messages.messages.size(), 1);
        bool closed = false;
        rig.duringPause = [&](int index, int) {
            if (index == 0) { // after the first frame
                screen->closeScreen();
                closed = true;
            }
        };
        QTest::mouseClick(button(screen, "Command1"), Qt::LeftButton);
        QVERIFY(closed);
        rig.settle();
        QCOMPARE(rig.device.payloads(),
                 (QList<QByteArray>{expectedFrame(" 5", "52", " 3 2 1"), expectedFrame(" 5", "11")}));
        QCOMPARE(rig.messages.messages.size(), 3);
        QVERIFY(!button(screen, "Command1")->isEnabled());
        QCOMPARE(screen->findChild<QLabel*>("Label9")->text(), QStringLiteral("Sending the Target Time"));
        QCOMPARE(rig.folder.read(section, QStringLiteral("TargetDate")), QStringLiteral("2010-06-26"));
        screen->closeScreen();
        rig.settle();
        QCOMPARE(rig.device.payloads().size(), 2);
    }
};

QTEST_MAIN(TestLongTimer)
#include "test_long_timer.moc"
