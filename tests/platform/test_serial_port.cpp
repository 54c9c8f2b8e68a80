#include "platform/serial_port.h"
#include "platform/wait_ms.h"
#include "support/patience.h"
#include "support/process_time.h"
#include "support/serial_peer.h"
#include "support/when_ready.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

const QByteArray Frame = "*!  16xxxxxxxxxxxxxxxxxxxxxxxxxxxx#";
const QByteArray OtherFrame = "*!  17xxxxxxxxxxxxxxxxxxxxxxxxxxxx#";

const QByteArray LastFrame = "*!  11xxxxxxxxxxxxxxxxxxxxxxxxxxxx#";

// What the device gets once it reads again, the bytes that filled the line (handed after the
// first `handed` bytes) left out. A last frame written at the end closes the check: the line
// keeps order, so anything the port would still send has come before that frame has.
QByteArray readOnceTheLineMoves(SerialPeer& peer, SerialPort& port, qsizetype filled, qsizetype handed = 0) {
    // The filling bytes first: until they are read the line takes nothing.
    if (!peer.waitForBytes(int(handed + filled)) || !port.Output(LastFrame).ok())
        return "(the line did not move)";
    const bool last = QTest::qWaitFor(
        [&] {
            peer.takeAvailable();
            return peer.received.endsWith(LastFrame);
        },
        PatientWaitMs);
    if (!last)
        return "(no last frame)";
    QByteArray got = peer.received;
    got.remove(handed, filled);
    return got.chopped(LastFrame.size());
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
        port.setWriteTimeoutMs(300);
        const qsizetype filled = peer.fillLine();
        WaitStop stop;
        bool waited = false; // the event loop ran inside the write, while it waited
        whenReady(
            this, [&] { return port.writeWaiting(); },
            [&] {
                waited = true;
                if (stopped)
                    stop.raise();
            });
        QElapsedTimer clock;
        clock.start();
        const PlatformError stalled = port.Output(Frame, &stop);
        QVERIFY(waited);
        QCOMPARE(stalled.number, 8006);
        if (stopped) {
            QVERIFY2(stalled.description.contains(QStringLiteral("dropped")),
                     qPrintable(stalled.description));
            // Once stopped, a write the line cannot take at once fails without waiting.
            QCOMPARE(port.Output(Frame, &stop).number, 8006);
        } else {
            QVERIFY2(stalled.description.contains(QStringLiteral("took nothing for 0.3 seconds")),
                     qPrintable(stalled.description));
            QVERIFY(clock.elapsed() >= port.writeTimeoutMs());
        }
        QVERIFY(port.PortOpen());
        QVERIFY(!port.writeWaiting());
        QCOMPARE(readOnceTheLineMoves(peer, port, filled), QByteArray());
    }

    // A frame written from inside another's wait (a handler that ran there): a frame of which
    // the system has taken nothing gives the line up to it, and fails. A frame of which it has
    // taken a part is never displaced: the later frame waits until it ends, whole (the device
    // reads again), by its screen's close or by its time. The device never gets one frame inside
    // another; only the part of a frame handed before its end stays.
    void laterFrameAndTheFrameUnderWay_data() {
        QTest::addColumn<int>("handed");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("outerFailure"); // "" when it succeeds
        QTest::addColumn<QByteArray>("device");
        QTest::newRow("nothing handed: the later frame takes the line")
            << 0 << "device reads"
            << "a later frame took the line" << OtherFrame;
        QTest::newRow("part handed: the later frame waits for the rest") << 10 << "device reads"
                                                                         << "" << Frame + OtherFrame;
        QTest::newRow("part handed, its screen closes") << 10 << "stopped"
                                                        << "dropped" << Frame.left(10) + OtherFrame;
        QTest::newRow("part handed, its time runs out") << 10 << "timed out"
                                                        << "took nothing" << Frame.left(10) + OtherFrame;
    }
    void laterFrameAndTheFrameUnderWay() {
        QFETCH(int, handed);
        QFETCH(QString, end);
        QFETCH(QString, outerFailure);
        QFETCH(QByteArray, device);
        SerialPeer peer(2);
        SerialPort port;
        QVERIFY(port.setCommPort(2));
        QVERIFY(port.open().ok());
        port.setWriteTimeoutMs(300);
        qsizetype filled = 0;
        bool first = true;
        if (handed == 0) {
            filled = peer.fillLine();
        } else {
            // The system takes the first bytes of the frame, and then the line is full.
            port.setLineWrite([&](int fd, const char* bytes, size_t count) -> ssize_t {
                if (!std::exchange(first, false))
                    return ::write(fd, bytes, count);
                const ssize_t n = ::write(fd, bytes, std::min(count, size_t(handed)));
                filled = peer.fillLine();
                return n;
            });
        }
        bool read = false;
        auto deviceReads = [&] { read = peer.waitForBytes(int(handed + filled)); };
        WaitStop outerStop;
        PlatformError inner{-1, {}};
        bool innerWaited = false;
        whenReady(
            this, [&] { return port.writeWaiting(); },
            [&] {
                // Runs inside the later write's own wait.
                QTimer::singleShot(0, &port, [&] {
                    innerWaited = port.writeWaiting();
                    if (end == QLatin1String("device reads")) {
                        deviceReads();
                    } else if (end == QLatin1String("stopped")) {
                        outerStop.raise();
                        deviceReads();
                    } else { // the device reads once the frame under way has timed out
                        auto once = std::make_shared<QMetaObject::Connection>();
                        *once = connect(&port, &SerialPort::lineFreed, &port, [&, once] {
                            disconnect(*once);
                            deviceReads();
                        });
                    }
                });
                inner = port.Output(OtherFrame);
            });
        const PlatformError outer = port.Output(Frame, &outerStop);
        QVERIFY(innerWaited);
        QVERIFY(read);
        QVERIFY2(inner.ok(), qPrintable(inner.description));
        if (outerFailure.isEmpty()) {
            QVERIFY2(outer.ok(), qPrintable(outer.description));
        } else {
            QCOMPARE(outer.number, 8006);
            QVERIFY2(outer.description.contains(outerFailure), qPrintable(outer.description));
        }
        QVERIFY(!port.writeWaiting());
        QCOMPARE(readOnceTheLineMoves(peer, port, filled, handed), device);
    }

    // Noise costs bounded memory, taken in as it comes whether or not anything reads it: the
    // oldest bytes go, so a reply that follows the noise is all there. But once a read has taken
    // a reply's lead, the characters behind it are kept in order, and the newest go instead.
    void inputIsBoundedAndKeepsTheReplyBeingRead_data() {
        QTest::addColumn<bool>("leadTaken");
        QTest::newRow("noise, then a reply") << false;
        QTest::newRow("a lead taken, then the reply and noise") << true;
    }
    void inputIsBoundedAndKeepsTheReplyBeingRead() {
        QFETCH(bool, leadTaken);
        SerialPeer peer(2);
        SerialPort port;
        QVERIFY(port.setCommPort(2));
        QVERIFY(port.open().ok());
        const QByteArray noise = lineNoise(1 << 20);
        const QByteArray reply = "*051201#";
        port.setInputLen(0);
        if (leadTaken) {
            peer.write(reply.left(1));
            QTRY_COMPARE_WITH_TIMEOUT(port.InBufferCount(), 1, PatientWaitMs);
            port.setInputLen(1);
            QCOMPARE(port.Input(), QByteArray("*"));
            port.setInputLen(0);
            const QByteArray sent = reply.mid(1) + noise;
            peer.flood(sent);
            // Once the bound is reached nothing more is kept, whenever the rest arrives.
            QTRY_COMPARE_WITH_TIMEOUT(port.InBufferCount(), SerialPort::KeptInputBytes, PatientWaitMs);
            QCOMPARE(port.Input(), sent.left(SerialPort::KeptInputBytes));
        } else {
            peer.flood(noise);
            QVERIFY(port.InBufferCount() <= SerialPort::KeptInputBytes);
            QSignalSpy arrivals(&port, &SerialPort::readyRead);
            peer.write(reply);
            QVERIFY(arrivals.wait(PatientWaitMs));
            WaitMs(50, nullptr); // the last of the noise and the reply, in more pieces
            QCOMPARE(port.InBufferCount(), SerialPort::KeptInputBytes);
            QCOMPARE(port.Input(), (noise + reply).right(SerialPort::KeptInputBytes));
        }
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
