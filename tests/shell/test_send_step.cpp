/*
 * Checks how SendFrame picks its routes from the Ethernet and Serial switches in the CommMethod
 * section of the test folder's settings. A FakeDevice records each serial write and datagram in
 * arrival order in its wire list, so the tests can check both which routes were used and their
 * order. MessageRecorder catches the messages shown for failed sends, including direct calls to
 * reportSendError and reportSocketError. The last test checks that switches read from the file win
 * over values changed in memory once the settings are unloaded.
 */
#include "platform/serial_port.h"
#include "platform/udp_socket.h"
#include "shell/comm_settings.h"
#include "shell/command_frame.h"
#include "shell/send_step.h"
#include "support/fake_device.h"
#include "support/message_recorder.h"
#include "support/serial_peer.h"
#include "support/test_folder.h"

#include <QTest>

class TestSendStep : public QObject {
    Q_OBJECT

    static void setSwitches(TestFolder& folder, const char* ethernet, const char* serial) {
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Ethernet"), QString::fromLatin1(ethernet));
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Serial"), QString::fromLatin1(serial));
        folder.restart();
    }

private slots:
    // Serial peer 1 is attached to the device, so the serial write joins the wire list; index 0
    // being Serial and index 1 being Datagram proves the serial write went first.
    void bothTickedSerialFirstThenDatagram() {
        TestFolder folder;
        setSwitches(folder, "1", "1");
        SerialPeer peer(1);
        FakeDevice device;
        device.attachSerial(&peer);
        UdpSocket socket;
        socket.bind(16000);
        socket.setRemoteHost(QStringLiteral("127.0.0.2"));
        QVERIFY(folder.context().serial().open().ok());
        const QByteArray frame = CommandFrame("16");
        SendFrame(frame, socket);
        QVERIFY(device.waitForDatagrams(1));
        QCOMPARE(device.wire.size(), 2);
        QCOMPARE(device.wire[0].kind, WireEvent::Serial);
        QCOMPARE(device.wire[0].bytes, frame);
        QCOMPARE(device.wire[1].kind, WireEvent::Datagram);
        QCOMPARE(device.wire[1].bytes, frame);
    }

    // No SerialPeer exists and the port is never opened, so the serial write fails; exactly one
    // Critical message titled with that error number appears, yet the datagram is still sent.
    void serialWriteToClosedPortIsReportedAndTheDatagramStillGoes() {
        TestFolder folder;
        setSwitches(folder, "1", "1");
        MessageRecorder messages;
        FakeDevice device;
        UdpSocket socket;
        socket.bind(16000);
        socket.setRemoteHost(QStringLiteral("127.0.0.2"));
        SendFrame(CommandFrame("11"), socket);
        QVERIFY(device.waitForDatagrams(1));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].icon, MessageIcon::Critical);
        QCOMPARE(messages.messages[0].title, QString::number(ErrorNumber::SerialPortNotOpen));
        QVERIFY(messages.messages[0].title != QStringLiteral("126"));
    }

    void neitherTickedSendsAndShowsNothing() {
        TestFolder folder;
        setSwitches(folder, "0", "2"); // greyed is not selected
        MessageRecorder messages;
        SerialPeer peer(1);
        FakeDevice device;
        UdpSocket socket;
        socket.bind(16000);
        socket.setRemoteHost(QStringLiteral("127.0.0.2"));
        QVERIFY(folder.context().serial().open().ok());
        SendFrame(CommandFrame("11"), socket);
        // With no arrival to wait on, a fixed 100 ms pause gives any stray send time to reach the
        // device or peer.
        QTest::qWait(100);
        QVERIFY(device.datagrams.isEmpty());
        QVERIFY(peer.takeAvailable().isEmpty());
        QVERIFY(messages.messages.isEmpty());
    }

    void transientFailurePassesSilently() {
        MessageRecorder messages;
        // An error numbered TransientDatagram is dropped, while 10051 is shown with its number as
        // the title; reportSocketError puts its first argument in the text and its second in the
        // title.
        reportSendError({ErrorNumber::TransientDatagram, QStringLiteral("no buffer space")});
        QVERIFY(messages.messages.isEmpty());
        reportSendError({10051, QStringLiteral("Network is unreachable")});
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].title, QStringLiteral("10051"));
        reportSocketError(QStringLiteral("D"), QStringLiteral("S"));
        QCOMPARE(messages.messages[1].title, QStringLiteral("S"));
        QCOMPARE(messages.messages[1].text, QStringLiteral("D"));
        QCOMPARE(messages.messages[1].icon, MessageIcon::Critical);
    }

    void switchesAreReloadedAfterTheScreenClosed() {
        TestFolder folder;
        FakeDevice device;
        CommSettings& comm = folder.context().comm();
        comm.ensureLoaded();
        // The zero lives only in memory. After unload, SendFrame has to load the file's "1" again,
        // which is why a datagram arrives and isLoaded becomes true.
        comm.setEthernet(0); // cleared on the screen, never saved...
        comm.unload();        // ...until the screen closes
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Ethernet"), QStringLiteral("1"));
        UdpSocket socket;
        socket.bind(16000);
        socket.setRemoteHost(QStringLiteral("127.0.0.2"));
        SendFrame(CommandFrame("11"), socket);
        QVERIFY(device.waitForDatagrams(1));
        QVERIFY(comm.isLoaded());
    }
};

QTEST_GUILESS_MAIN(TestSendStep)
#include "test_send_step.moc"
