#include "platform/platform_error.h"
#include "platform/serial_port.h"
#include "setup/setup_frames.h"
#include "setup/utility_screen.h"
#include "setup_test_util.h"
#include "shell/app_context.h"
#include "shell/command_frame.h"
#include "shell/program_values.h"
#include "support/fake_device.h"
#include "support/message_recorder.h"
#include "support/serial_peer.h"
#include "support/test_folder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// The erase frames for address box "0": 15 title frames, save, reset.
QList<QByteArray> eraseFrames() {
    QList<QByteArray> frames;
    for (int zone = 1; zone <= 15; ++zone)
        frames << "*! 032" + QByteArray::number(zone).rightJustified(2, ' ') + blanks(16) + xs(10) + "#";
    frames << "*! 011" + xs(28) + "#"
           << "*! 016" + xs(28) + "#";
    return frames;
}

// Runs a handler the way the operator's click does, from the event loop, so that the test can
// wait while the sequence runs inside it.
void clickSoon(QWidget* screen, const char* name) {
    QTimer::singleShot(
        0, screen, [screen, name] { QTest::mouseClick(child<QPushButton>(screen, name), Qt::LeftButton); });
}

constexpr int Slack = 3; // timer rounding between the program's clock and the device's

} // namespace

class TestErase : public QObject {
    Q_OBJECT
  private slots:
    // Both transports: each frame over serial then by datagram, 300 ms apart, the save after
    // 600 ms, the reset 6000 ms after it, and the port closed at the end.
    void bothTransports() {
        TestFolder folder;
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Serial"), QStringLiteral("1"));
        folder.restart();
        SerialPeer peer(1);
        FakeDevice device;
        device.attachSerial(&peer);
        MessageRecorder messages;
        UtilityScreen screen;
        screen.openScreen();
        screen.show();
        screen.addressBox()->setText(QStringLiteral("0"));

        QStringList statuses;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            const QString text = child<QLabel>(&screen, "SendStatus")->text();
            if (statuses.isEmpty() || statuses.last() != text)
                statuses << text;
        });
        watch.start(5);
        clickSoon(&screen, "Command10");
        QVERIFY(device.waitForDatagrams(17, 15000));
        watch.stop();

        const QList<QByteArray> expected = eraseFrames();
        QCOMPARE(device.payloads(), expected);
        QCOMPARE(device.wire.size(), 34);
        for (int i = 0; i < 17; ++i) {
            QCOMPARE(device.wire[2 * i].kind, WireEvent::Serial);
            QCOMPARE(device.wire[2 * i].bytes, expected[i]);
        }
        const auto& d = device.datagrams;
        for (int i = 0; i + 1 < 15; ++i)
            QVERIFY2(d[i + 1].atMs - d[i].atMs >= 300 - Slack,
                     qPrintable(QString::number(d[i + 1].atMs - d[i].atMs)));
        QVERIFY(d[15].atMs - d[14].atMs >= 600 - Slack);
        QVERIFY(d[16].atMs - d[15].atMs >= 6000 - Slack);
        QVERIFY(!folder.context().serial().PortOpen());

        if (!statuses.isEmpty() && statuses.first().isEmpty())
            statuses.removeFirst(); // seen before the click, when the watch was first
        QStringList sending;
        for (int zone = 1; zone <= 15; ++zone)
            sending << QStringLiteral("Sending ") + QString::number(zone).rightJustified(2, QLatin1Char(' '));
        sending << QString();
        QCOMPARE(statuses, sending);
        QVERIFY(messages.messages.isEmpty());

        // The port stays closed: a later serial write is reported, its datagram still goes.
        QTest::mouseClick(child<QPushButton>(&screen, "Command1"), Qt::LeftButton);
        QVERIFY(device.waitForDatagrams(18));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].title, QString::number(ErrorNumber::SerialPortNotOpen));
        screen.closeScreen();
    }

    // Closing in the middle of an erase ends it: nothing more goes out, and nothing breaks.
    void closingMidErase() {
        TestFolder folder;
        FakeDevice device;
        auto* screen = new UtilityScreen;
        screen->openScreen();
        clickSoon(screen, "Command10");
        // Closed once two frames are out, whenever that is on this machine.
        QTimer watch;
        connect(&watch, &QTimer::timeout, screen, [&] {
            if (device.datagrams.size() >= 2) {
                watch.stop();
                QTest::mouseClick(screen->exitButton(), Qt::LeftButton);
            }
        });
        watch.start(5);
        screen->exec();
        QTest::qWait(200); // a datagram sent just before the close arrives
        const int sent = int(device.datagrams.size());
        QVERIFY(sent >= 2);
        QVERIFY2(sent < 17, "the whole erase went out"); // 15 titles, save, reset
        QTest::qWait(400);
        QCOMPARE(int(device.datagrams.size()), sent);
        QVERIFY(screen->isClosed());
        delete screen;
    }
};

QTEST_MAIN(TestErase)
#include "tst_erase.moc"
