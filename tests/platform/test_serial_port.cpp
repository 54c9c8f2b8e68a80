#include "platform/serial_port.h"
#include "support/patience.h"
#include "support/serial_peer.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

class TestSerialPort : public QObject {
    Q_OBJECT
  private slots:
    void settingsOutsideTheStandardListAreRefused_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("9600") << "9600,n,8,1" << true;
        QTest::newRow("19200") << "19200,n,8,1" << true;
        QTest::newRow("2400") << "2400,N,8,1" << true;
        QTest::newRow("odd rate") << "12345,n,8,1" << false;
        QTest::newRow("bad parity") << "9600,x,8,1" << false;
        QTest::newRow("too few parts") << "9600,n,8" << false;
        QTest::newRow("text") << "fast" << false;
    }
    void settingsOutsideTheStandardListAreRefused() {
        QFETCH(QString, settings);
        QFETCH(bool, accepted);
        SerialPort port;
        QCOMPARE(port.setSettings(settings), accepted);
        QCOMPARE(port.Settings(), accepted ? settings : QStringLiteral("9600,n,8,1"));
    }

    void portNumbersMapToDevices() {
        qunsetenv("PELLIX_COM3");
        QCOMPARE(SerialPort::devicePathFor(1), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(SerialPort::devicePathFor(8), QStringLiteral("/dev/ttyS7"));
        qputenv("PELLIX_COM3", "/dev/ttyUSB0");
        QCOMPARE(SerialPort::devicePathFor(3), QStringLiteral("/dev/ttyUSB0"));
        qunsetenv("PELLIX_COM3");
        SerialPort port;
        QVERIFY(!port.setCommPort(0));
        QVERIFY(port.setCommPort(3));
        QCOMPARE(port.CommPort(), 3);
    }

    void writesAndReadsOverThePseudoTerminal() {
        SerialPeer peer(2);
        SerialPort port;
        QVERIFY(port.setCommPort(2));
        QVERIFY(port.open().ok());
        QVERIFY(!port.setCommPort(3)); // a new number only while closed
        const QByteArray frame = "*!  16xxxxxxxxxxxxxxxxxxxxxxxxxxxx#";
        QVERIFY(port.Output(frame).ok());
        QVERIFY(peer.waitForBytes(35));
        QCOMPARE(peer.received, frame);

        peer.write("*123456789");
        QTRY_COMPARE_WITH_TIMEOUT(port.InBufferCount(), 10, PatientWaitMs);
        port.setInputLen(1);
        QCOMPARE(port.Input(), QByteArray("*"));
        port.setInputLen(4);
        QCOMPARE(port.Input(), QByteArray("1234"));
        port.clearInBuffer();
        QCOMPARE(port.InBufferCount(), 0);
        QCOMPARE(port.Input(), QByteArray());
        port.close();
        QVERIFY(!port.PortOpen());
    }

    // Every arrival is signalled once, whether the event loop or a read takes it in; bytes
    // already taken in bring no second signal.
    void arrivalsAreSignalled() {
        SerialPeer peer(2);
        SerialPort port;
        QVERIFY(port.setCommPort(2));
        QVERIFY(port.open().ok());
        QSignalSpy arrivals(&port, &SerialPort::readyRead);
        QTest::qWait(20);
        QCOMPARE(arrivals.count(), 0);
        peer.write("*12");
        QVERIFY(arrivals.wait(2000));
        QTRY_COMPARE_WITH_TIMEOUT(port.InBufferCount(), 3, PatientWaitMs);
        const int signalled = arrivals.count();
        QTest::qWait(20);
        QCOMPARE(arrivals.count(), signalled);
        peer.write("3");
        QThread::msleep(20);               // no event loop: the count takes the byte in itself
        QCOMPARE(port.InBufferCount(), 4); // and signals it
        QCOMPARE(arrivals.count(), signalled + 1);
    }

    void failuresCarryTheirOwnNumbers() {
        SerialPort port;
        const PlatformError notOpen = port.Output("x");
        QCOMPARE(notOpen.number, ErrorNumber::SerialPortNotOpen);
        QVERIFY(!notOpen.description.isEmpty());
        qputenv("PELLIX_COM4", "/nonexistent/tty");
        port.setCommPort(4);
        const PlatformError missing = port.open();
        qunsetenv("PELLIX_COM4");
        QVERIFY(!missing.ok());
        QVERIFY(missing.number >= 8000 && missing.number != ErrorNumber::TransientDatagram);
        QVERIFY(!port.PortOpen());
    }
};

QTEST_GUILESS_MAIN(TestSerialPort)
#include "test_serial_port.moc"
