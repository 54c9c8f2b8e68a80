// The schedule send from the alarm schedule editor, end to end over both transports: the frames
// byte-exact with their pauses, where they go, what stays live and what is refused while it runs,
// a file without records, and a close in the middle. (Every step of the send: test_schedule_send.)
#include "editor_fixture.h"
#include "platform/serial_port.h"
#include "shell/app_context.h"
#include "shell/program_values.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <QWindow>

namespace {

// The window system's close box: a close event that reaches the widget as a spontaneous one.
void pressCloseBox(QWidget* window) {
    QCloseEvent event;
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

QByteArray sampleSchedule() {
    AlarmFields first = alarmFields(QStringLiteral("wake"), 7, QStringLiteral("Weekdays"));
    first.minute = 5;
    first.second = 9;
    first.channels[2] = 1;
    first.schedule = QStringLiteral("3");
    first.toggle = QStringLiteral("Alarm On");
    first.pulse = QStringLiteral("0");
    first.duration = QStringLiteral("10");
    AlarmFields raw = alarmFields(QStringLiteral("~12,3,456,7"), 1);
    AlarmFields third = alarmFields(QString(), 23, QStringLiteral("Everyday"));
    third.toggle = QStringLiteral("Reset & Start");
    return recordBytes(first) + recordBytes(raw) + recordBytes(third);
}
} // namespace

class TestAlarmEditorSend : public QObject {
    Q_OBJECT
  private slots:
    void scheduleWithItsPauses() {
        EditorFixture fx(sampleSchedule(), QStringLiteral("alarms.kwz"), ScreenRig::Switches::Both);
        fx.folder.write(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"),
                        QStringLiteral("127.0.0.3"));
        fx.folder.write(QStringLiteral("CommMethod"), QStringLiteral("Alarm_Delay"), QStringLiteral("40"));
        fx.folder.restart();
        const FakeDevice& device = fx.device;
        FakeDevice remoteIP(16000, QHostAddress(QStringLiteral("127.0.0.3")));
        AlarmEditor& editor = fx.open();
        QVERIFY(fx.folder.context().serial().PortOpen()); // opened as the screen opened
        EditorFixture::choose(fx.box("ClockAddress1"), QStringLiteral("5"));

        struct {
            bool labels = false, sendOff = false, exitOff = false, removeOff = false, fileOff = false,
                 addOn = false;
            bool escKept = false, closeBoxKept = false;
        } during;
        fx.duringPause = [&](int index, int) {
            if (index != 0)
                return;
            during.labels = fx.child<QLabel>(QStringLiteral("Label12"))->isVisible() &&
                            fx.child<QLabel>(QStringLiteral("Label15"))->text() == QStringLiteral("01");
            // Each shown whole, its text in full.
            for (const char* name : {"Label12", "Label15"}) {
                const QLabel* label = fx.child<QLabel>(QString::fromLatin1(name));
                during.labels = during.labels && label->width() >= label->sizeHint().width() &&
                                label->height() >= label->sizeHint().height();
            }
            during.sendOff = !fx.button("Command1")->isEnabled();
            during.exitOff = !fx.button("cmdExit")->isEnabled();
            during.removeOff = !fx.button("cmdRemove")->isEnabled();
            during.fileOff = !fx.child<QAction>(QStringLiteral("AlarmMenu"))->isEnabled();
            during.addOn = fx.button("cmdAdd")->isEnabled();
            QTest::keyClick(&editor, Qt::Key_Escape);
            pressCloseBox(&editor);
            during.escKept = during.closeBoxKept = editor.isVisible() && !editor.isClosed();
        };
        QTest::mouseClick(fx.button("Command1"), Qt::LeftButton);
        QVERIFY(fx.device.waitForDatagrams(5));
        const QList<QByteArray> frames{expectedFrame("05", "73", "01090507050903010010"),
                                       expectedFrame("05", "99", "12 3      456        7"),
                                       expectedFrame("05", "73", "03003023010801050000"),
                                       expectedFrame("05", "74", "04"), expectedSave("05")};
        QCOMPARE(device.payloads(), frames);
        // Each frame over the serial line first, then as a datagram.
        QCOMPARE(device.wire.size(), 10);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(device.wire[i].kind, i % 2 ? WireEvent::Datagram : WireEvent::Serial);
            QCOMPARE(device.wire[i].bytes, frames[i / 2]);
        }
        // AlarmDelay after every record and after the list end; none after the save.
        QCOMPARE(fx.pauses, QList<int>(4, 40));
        QVERIFY(during.labels && during.sendOff && during.exitOff && during.removeOff && during.fileOff &&
                during.addOn);
        QVERIFY(during.escKept && during.closeBoxKept);
        // The destination came from the clock IP box at the first record, not from the remote IP.
        QVERIFY(remoteIP.datagrams.isEmpty());
        QCOMPARE(values().CurrentRemoteIP, QStringLiteral("127.0.0.2"));
        QVERIFY(fx.button("Command1")->isEnabled() && fx.button("cmdExit")->isEnabled() &&
                fx.button("cmdRemove")->isEnabled());
        QVERIFY(fx.child<QAction>(QStringLiteral("AlarmMenu"))->isEnabled());
        QVERIFY(!fx.child<QLabel>(QStringLiteral("Label12"))->isVisible());
        QVERIFY(fx.messages.messages.isEmpty());
        QVERIFY(fx.folder.context().serial().PortOpen()); // the send leaves the port open
        editor.closeScreen();
        QVERIFY(!fx.folder.context().serial().PortOpen());
    }

    void fileWithoutRecords() {
        EditorFixture fx(sampleSchedule().left(91));
        fx.folder.write(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"),
                        QStringLiteral("127.0.0.3"));
        fx.folder.restart();
        const FakeDevice& clockIP = fx.device;
        FakeDevice remoteIP(16000, QHostAddress(QStringLiteral("127.0.0.3")));
        fx.open();
        fx.button("cmdRemove")->click();
        QCOMPARE(fileBytes(fx.path), QByteArray());
        values().ClockAddress = QStringLiteral(" 5");
        fx.clockIP()->setText(QStringLiteral("127.0.0.2")); // not read without records
        fx.button("Command1")->click();
        // To the remote IP the screen opened with.
        QVERIFY(remoteIP.waitForDatagrams(2));
        QCOMPARE(remoteIP.payloads(),
                 (QList<QByteArray>{expectedFrame(" 5", "74", "01"), expectedSave(" 5")}));
        QVERIFY(clockIP.datagrams.isEmpty());
        QCOMPARE(fx.child<QLabel>(QStringLiteral("Label15"))->text(), QString());
    }

    void programClosingEndsTheSend() {
        EditorFixture fx(sampleSchedule());
        fx.folder.write(QStringLiteral("CommMethod"), QStringLiteral("Alarm_Delay"), QStringLiteral("300"));
        fx.folder.restart();
        AlarmEditor& editor = fx.open();
        // Close in the pause after the second record.
        fx.duringPause = [&](int index, int) {
            if (index == 1)
                editor.close();
        };
        fx.button("Command1")->click();
        QVERIFY(editor.isClosed());
        QCOMPARE(fx.datagrams(2).size(), 2);
        fx.settle(100);
        QCOMPARE(fx.device.datagrams.size(), 2); // the records before the closing, nothing after
        QCOMPARE(fx.folder.read(QStringLiteral("Alarm"), QStringLiteral("AlarmDir")), fx.path);
    }
};

QTEST_MAIN(TestAlarmEditorSend)
#include "test_alarm_editor_send.moc"
