/*
 * Checks the UDP socket wrapper against a fake device on the loopback. The address parser must
 * take only four dotted decimal octets. A send must reach the device as one datagram from the
 * bound port, and the device's replies must come back through dataArrived with their sender's
 * address. A refused destination must fail the send without any socketError signal. A burst must
 * be delivered in batches of ReadBatch per turn of the event loop, each datagram once and in
 * order.
 */
#include "platform/udp_socket.h"
#include "support/fake_device.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestUdpSocket : public QObject {
    Q_OBJECT
  private slots:
    void parsesDottedDecimalOnly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("plain") << "127.0.0.2"
                               << "127.0.0.2";
        QTest::newRow("leading zeros are decimal") << "192.168.001.010"
                                                   << "192.168.1.10";
        QTest::newRow("broadcast") << "255.255.255.255"
                                   << "255.255.255.255";
        QTest::newRow("octet too large") << "256.1.1.1"
                                         << "";
        QTest::newRow("three parts") << "10.1.1"
                                     << "";
        QTest::newRow("host name") << "localhost"
                                   << "";
        QTest::newRow("hex") << "0x7f.0.0.1"
                             << "";
        QTest::newRow("blank inside") << "127.0. 0.1"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("four digits") << "1.2.3.0004"
                                     << "";
    }
    void parsesDottedDecimalOnly() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // A refused text gives an empty string here, which is what the refused rows expect.
        const auto parsed = parseDottedIPv4(text);
        QCOMPARE(parsed ? parsed->toString() : QString(), expected);
    }

    void sendsOneDatagramToTheDevice() {
        FakeDevice device;
        UdpSocket socket;
        QVERIFY(socket.bind(16000));
        // The padded zeros go through the same parser as the data rows, and the replies below must
        // come from 127.0.0.2.
        socket.setRemoteHost(QStringLiteral("127.000.000.002"));
        QVERIFY(socket.SendData("*!  11xxxxxxxxxxxxxxxxxxxxxxxxxxxx#").ok());
        QVERIFY(device.waitForDatagrams(1));
        QCOMPARE(device.datagrams[0].data, QByteArray("*!  11xxxxxxxxxxxxxxxxxxxxxxxxxxxx#"));
        // The datagram must leave from the port bound above, so that the device's replies reach
        // this socket.
        QCOMPARE(device.datagrams[0].fromPort, quint16(16000));

        QSignalSpy arrivals(&socket, &UdpSocket::dataArrived);
        device.reply("first");
        device.reply("second");
        QTRY_COMPARE_WITH_TIMEOUT(arrivals.size(), 2, PatientWaitMs);
        // Each recorded signal holds the datagram at index 0 and the sender's address at index 1.
        QCOMPARE(arrivals[1][0].toByteArray(), QByteArray("second"));
        QCOMPARE(arrivals[0][1].value<QHostAddress>(), QHostAddress(QStringLiteral("127.0.0.2")));
    }

    void badOrOutsideDestinationIsAFailedSendAndSendsNothing() {
        FakeDevice device;
        UdpSocket socket;
        socket.bind(16000);
        QSignalSpy errors(&socket, &UdpSocket::socketError);
        // Both destinations must fail at send time, with an error whose description names the
        // host.
        for (const char* host : {"clock.local", "10.0.0.1"}) {
            socket.setRemoteHost(QString::fromLatin1(host));
            const PlatformError e = socket.SendData("frame");
            QVERIFY(e.number >= 10000);
            QVERIFY(e.description.contains(QString::fromLatin1(host)));
        }
        // The wait gives any datagram that did go out time to arrive before the device is checked
        // for none.
        QTest::qWait(50);
        QVERIFY(device.datagrams.isEmpty());
        QCOMPARE(errors.size(), 0); // a failed send is reported once, by the sender
    }

    // A burst is read a batch per turn of the event loop: a zero-time timer set at the first
    // arrival runs before the second batch, and every datagram still comes, once, in order.
    void aBurstIsReadInBatches() {
        FakeDevice device;
        UdpSocket socket;
        QVERIFY(socket.bind(16000));
        // Two full batches and ten more, so the burst needs more than two turns of the event loop.
        constexpr int Burst = 2 * UdpSocket::ReadBatch + 10; // well within the socket's buffer
        QList<QByteArray> arrived;
        int arrivedBeforeTimer = -1;
        connect(&socket, &UdpSocket::dataArrived, this, [&](const QByteArray& datagram, const QHostAddress&) {
            // The timer is set only at the first arrival, and it cannot run until control returns
            // to the event loop, so it records how many datagrams the first turn delivered.
            if (arrived.isEmpty())
                QTimer::singleShot(0, this, [&] { arrivedBeforeTimer = int(arrived.size()); });
            arrived << datagram;
        });
        for (int n = 0; n < Burst; ++n)
            device.sendTo(QByteArray::number(n), QHostAddress(QStringLiteral("127.0.0.1")), 16000);
        QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), Burst, PatientWaitMs);
        // Exactly ReadBatch shows that the first turn stopped at a full batch while more datagrams
        // were waiting.
        QCOMPARE(arrivedBeforeTimer, UdpSocket::ReadBatch);
        for (int n = 0; n < Burst; ++n)
            QCOMPARE(arrived[n], QByteArray::number(n));
        // The extra wait checks that no datagram is delivered a second time after all have
        // arrived.
        QTest::qWait(20);
        QCOMPARE(arrived.size(), Burst);
    }
};

QTEST_GUILESS_MAIN(TestUdpSocket)
#include "test_udp_socket.moc"
