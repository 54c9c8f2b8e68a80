#include "platform/platform_error.h"
#include "platform/serial_port.h"
#include "setup/setup_frames.h"
#include "setup/utility_screen.h"
#include "shell/app_context.h"
#include "shell/command_frame.h"
#include "shell/program_values.h"
#include "support/screen_rig.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// The erase frames: 15 title frames, save, reset.
QList<QByteArray> eraseFrames(const QByteArray& address) {
    QList<QByteArray> frames;
    for (int zone = 1; zone <= 15; ++zone)
        frames << expectedFrame(address, "32", zoneField(zone) + blanks(16));
    frames << expectedSave(address) << expectedReset(address);
    return frames;
}

// Runs a handler the way the operator's click does, from the event loop, so that the test can
// wait while the sequence runs inside it.
void clickSoon(QWidget* screen, const char* name) {
    QTimer::singleShot(0, screen, [screen, name] {
        QTest::mouseClick(child<QPushButton>(screen, QString::fromLatin1(name)), Qt::LeftButton);
    });
}

} // namespace

class TestErase : public QObject {
    Q_OBJECT
  private slots:
    // Both transports: each frame over serial then by datagram, 300 ms apart, the save after
    // 600 ms, the reset 6000 ms after it, and the port closed at the end.
    void bothTransports() {
        ScreenRig rig(ScreenRig::Switches::Both);
        UtilityScreen& screen = *rig.open<UtilityScreen>();
        screen.addressBox()->setText(QStringLiteral("0"));
        const FakeDevice& device = rig.device;

        QStringList statuses; // as each pause begins
        rig.duringPause = [&](int, int) {
            const QString text = rig.child<QLabel>(QStringLiteral("SendStatus"))->text();
            if (statuses.isEmpty() || statuses.last() != text)
                statuses << text;
        };
        clickSoon(&screen, "Command10");
        QVERIFY(rig.device.waitForDatagrams(17));

        const QList<QByteArray> expected = eraseFrames(" 0");
        QCOMPARE(device.payloads(), expected);
        QCOMPARE(device.wire.size(), 34);
        for (int i = 0; i < 17; ++i) {
            QCOMPARE(device.wire[2 * i].kind, WireEvent::Serial);
            QCOMPARE(device.wire[2 * i].bytes, expected[i]);
        }
        // 300 ms after each title frame, the save 600 ms after the last (its own 300 and the tail's
        // 300), the reset 6000 ms after the save.
        QCOMPARE(rig.pauses, QList<int>(16, 300) + QList<int>{6000});
        QVERIFY(!rig.folder.context().serial().PortOpen());

        QStringList sending;
        for (int zone = 1; zone <= 15; ++zone)
            sending << QStringLiteral("Sending ") + QString::number(zone).rightJustified(2, QLatin1Char(' '));
        sending << QString();
        QCOMPARE(statuses, sending);
        QVERIFY(rig.messages.messages.isEmpty());

        // The port stays closed: a later serial write is reported, its datagram still goes.
        QTest::mouseClick(rig.child<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
        QVERIFY(rig.device.waitForDatagrams(18));
        QCOMPARE(rig.messages.messages.size(), 1);
        QCOMPARE(rig.messages.messages[0].title, QString::number(ErrorNumber::SerialPortNotOpen));
        screen.closeScreen();
    }

    // Closing in the middle of an erase ends it: nothing more goes out, and nothing breaks.
    void closingMidErase() {
        ScreenRig rig;
        auto* screen = new UtilityScreen;
        screen->openScreen();
        clickSoon(screen, "Command10");
        rig.duringPause = [screen](int index, int) {
            if (index == 2) // after the third frame
                QTest::mouseClick(screen->exitButton(), Qt::LeftButton);
        };
        screen->exec();
        rig.settle(100);
        QCOMPARE(rig.device.payloads(), eraseFrames("  ").mid(0, 3));
        rig.settle(100);
        QCOMPARE(rig.device.datagrams.size(), 3);
        QVERIFY(screen->isClosed());
        delete screen;
    }
};

QTEST_MAIN(TestErase)
#include "tst_erase.moc"
