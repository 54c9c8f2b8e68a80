#include "platform/serial_port.h"
#include "platform/wait_ms.h"
#include "support/patience.h"
#include "support/process_time.h"
#include "support/serial_peer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

const QByteArray Frame = "*!  16xxxxxxxxxxxxxxxxxxxxxxxxxxxx#";
const QByteArray OtherFrame = "*!  17xxxxxxxxxxxxxxxxxxxxxxxxxxxx#";

// Once the peer has read the bytes that filled the line, only OtherFrame follows them: nothing of
// a frame given up arrives, however late.
bool onlyOtherFrameFollows(SerialPeer& peer, qsizetype filled) {
    if (!peer.waitForBytes(int(filled) + 35))
        return false;
    WaitMs(100, nullptr); // a dropped frame would have its chance to come
    peer.takeAvailable();
    return peer.received.mid(filled) == OtherFrame;
}

} // namespace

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
        QVERIFY(port.Output(Frame).ok());
        QVERIFY(peer.waitForBytes(35));
        QCOMPARE(peer.received, Frame);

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

    // A device that goes away (its end of the line hangs up) closes the port at once, and the
    // port then costs the processor nothing. The loss is told once: by the write that finds it,
    // or, noticed while the port idles (the signal), by whichever comes first of a take and the
    // next write; the next open forgets a loss still untold. That open takes the device again
    // once it is back.
    void hangUpClosesThePortAndIsToldOnce_data() {
        QTest::addColumn<QString>("toldBy");
        QTest::newRow("found by a write") << "write";
        QTest::newRow("idle, taken") << "take";
        QTest::newRow("idle, the next write") << "next write";
        QTest::newRow("idle, never told before the next open") << "open";
    }
    void hangUpClosesThePortAndIsToldOnce() {
        QFETCH(QString, toldBy);
        SerialPort port;
        QVERIFY(port.setCommPort(2));
        int signalled = 0;
        connect(&port, &SerialPort::deviceLost, this, [&] { ++signalled; });
        const QString gone = QStringLiteral("The serial device is no longer available");
        auto isLoss = [&](const PlatformError& error) {
            return error.number == 8008 && error.description == gone;
        };
        {
            SerialPeer peer(2);
            QVERIFY(port.open().ok());
            peer.hangUp();
            if (toldBy == QLatin1String("write"))
                QVERIFY(isLoss(port.Output(Frame)));
            QTRY_VERIFY_WITH_TIMEOUT(!port.PortOpen(), PatientWaitMs);
            const double busy = busyShareOver(300);
            QVERIFY2(busy < 0.25, qPrintable(QStringLiteral("%1 of the processor").arg(busy)));
            QCOMPARE(signalled, toldBy == QLatin1String("write") ? 0 : 1);
            if (toldBy == QLatin1String("take")) {
                const auto loss = port.takeUntoldLoss();
                QVERIFY(loss && isLoss(*loss));
            } else if (toldBy == QLatin1String("next write")) {
                QVERIFY(isLoss(port.Output(Frame)));
            }
            if (toldBy != QLatin1String("open")) {
                QVERIFY(!port.takeUntoldLoss());
                QCOMPARE(port.Output(Frame).number, ErrorNumber::SerialPortNotOpen);
            }
        }
        SerialPeer back(2);
        QVERIFY(port.open().ok());
        QVERIFY(!port.takeUntoldLoss());
        QVERIFY(port.Output(Frame).ok());
        QVERIFY(back.waitForBytes(35));
        QCOMPARE(back.received, Frame);
        QCOMPARE(signalled, toldBy == QLatin1String("write") ? 0 : 1);
    }

    // A device that stops reading: the write waits with the event loop running, until a stop
    // raised from there (its screen closing) or, failing that, the write timeout ends it. The
    // frame is dropped: once the device reads again only the frames written after it come.
    void stalledWriteFailsAndIsNeverSentLater_data() {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("stopped") << true;
        QTest::newRow("timed out") << false;
    }
    void stalledWriteFailsAndIsNeverSentLater() {
        QFETCH(bool, stopped);
        SerialPeer peer(2);
        SerialPort port;
        QVERIFY(port.setCommPort(2));
        QVERIFY(port.open().ok());
        const qsizetype filled = peer.fillLine();
        WaitStop stop;
        int ticks = 0; // the event loop ran inside the write
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (++ticks == 1 && stopped)
                stop.raise();
        });
        ticker.start(50);
        QElapsedTimer clock;
        clock.start();
        const PlatformError stalled = port.Output(Frame, &stop);
        QVERIFY(ticks > 0);
        QCOMPARE(stalled.number, 8006);
        if (stopped) {
            QVERIFY2(stalled.description.contains(QStringLiteral("dropped")),
                     qPrintable(stalled.description));
            // Once stopped, a write the line cannot take at once fails without waiting.
            QCOMPARE(port.Output(Frame, &stop).number, 8006);
        } else {
            QVERIFY(clock.elapsed() >= SerialPort::WriteTimeoutMs);
        }
        QVERIFY(port.PortOpen());
        QVERIFY(peer.waitForBytes(int(filled)));
        QVERIFY(port.Output(OtherFrame).ok());
        QVERIFY(onlyOtherFrameFollows(peer, filled));
    }

    // A frame written from inside a stalled write's wait (another handler of the window, once
    // the device reads again) takes the line: the earlier frame is given up and reported, and the
    // two never mix on the wire.
    void writeFromInsideAStalledWriteTakesTheLine() {
        SerialPeer peer(2);
        SerialPort port;
        QVERIFY(port.setCommPort(2));
        QVERIFY(port.open().ok());
        const qsizetype filled = peer.fillLine();
        bool drained = false;
        PlatformError inner{-1, {}};
        QTimer::singleShot(50, &port, [&] {
            drained = peer.waitForBytes(int(filled));
            inner = port.Output(OtherFrame);
        });
        const PlatformError outer = port.Output(Frame);
        QVERIFY(drained);
        QVERIFY(inner.ok());
        QCOMPARE(outer.number, 8006);
        QVERIFY(onlyOtherFrameFollows(peer, filled));
    }

    // Noise costs no memory: only the newest bytes are kept, taken in as they come whether or not
    // anything reads them, so a reply that follows the noise is all there.
    void inputKeepsOnlyTheNewestBytes() {
        SerialPeer peer(2);
        SerialPort port;
        QVERIFY(port.setCommPort(2));
        QVERIFY(port.open().ok());
        const QByteArray noise = lineNoise(1 << 20);
        QSignalSpy arrivals(&port, &SerialPort::readyRead);
        peer.flood(noise);
        QVERIFY(port.InBufferCount() <= SerialPort::KeptInputBytes);
        const QByteArray reply = "*051201#";
        arrivals.clear();
        peer.write(reply);
        QVERIFY(arrivals.wait(PatientWaitMs));
        WaitMs(50, nullptr); // a reply in two pieces
        QCOMPARE(port.InBufferCount(), SerialPort::KeptInputBytes);
        port.setInputLen(0);
        QCOMPARE(port.Input(), (noise + reply).right(SerialPort::KeptInputBytes));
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
