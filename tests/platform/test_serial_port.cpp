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

const QByteArray Reply = "*!01xxxx        1       24xxxxxxx#";

// The system takes the first `handed` bytes of the next frame written, and then the line is full
// (`filled` the bytes that filled it), as a device that stops reading in the middle of a frame.
void handOnlyThenFill(SerialPort& port, SerialPeer& peer, int handed, qsizetype& filled) {
    auto first = std::make_shared<bool>(true);
    port.setLineWrite([&peer, &filled, handed, first](int fd, const char* bytes, size_t count) -> ssize_t {
        if (!std::exchange(*first, false))
            return ::write(fd, bytes, count);
        const ssize_t n = ::write(fd, bytes, std::min(count, size_t(handed)));
        filled = peer.fillLine();
        return n;
    });
}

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
        const auto look = whenReady(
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

    // A frame written from inside another's wait (a handler that ran there) goes behind it: the
    // frame under way is never displaced, and ends whole (the device reads again), by its
    // screen's close or by its time, which the later frame's time counts too while the line
    // takes nothing. The device never gets one frame inside another; only the part of a frame
    // handed before its end stays.
    void laterFrameAndTheFrameUnderWay_data() {
        QTest::addColumn<int>("handed");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("outerFailure"); // "" when it succeeds
        QTest::addColumn<QString>("innerFailure");
        QTest::addColumn<QByteArray>("device");
        QTest::newRow("nothing handed: the later frame waits its turn") << 0 << "device reads"
                                                                        << ""
                                                                        << "" << Frame + OtherFrame;
        QTest::newRow("part handed: the later frame waits for the rest") << 10 << "device reads"
                                                                         << ""
                                                                         << "" << Frame + OtherFrame;
        QTest::newRow("part handed, its screen closes") << 10 << "stopped"
                                                        << "dropped"
                                                        << "" << Frame.left(10) + OtherFrame;
        QTest::newRow("part handed, the line takes nothing for the time of both")
            << 10 << "timed out"
            << "took nothing"
            << "took nothing" << Frame.left(10);
    }
    void laterFrameAndTheFrameUnderWay() {
        QFETCH(int, handed);
        QFETCH(QString, end);
        QFETCH(QString, outerFailure);
        QFETCH(QString, innerFailure);
        QFETCH(QByteArray, device);
        SerialPeer peer(2);
        SerialPort port;
        QVERIFY(port.setCommPort(2));
        QVERIFY(port.open().ok());
        port.setWriteTimeoutMs(300);
        qsizetype filled = 0;
        if (handed == 0)
            filled = peer.fillLine();
        else
            handOnlyThenFill(port, peer, handed, filled);
        bool read = end == QLatin1String("timed out"); // that device reads only at the end
        auto deviceReads = [&] { read = peer.waitForBytes(int(handed + filled)); };
        WaitStop outerStop;
        PlatformError inner{-1, {}};
        bool innerWaited = false;
        const auto look = whenReady(
            this, [&] { return port.writeWaiting(); },
            [&] {
                // Runs inside the later write's own wait.
                QTimer::singleShot(0, &port, [&] {
                    innerWaited = port.writeWaiting();
                    if (end == QLatin1String("stopped"))
                        outerStop.raise();
                    if (end != QLatin1String("timed out"))
                        deviceReads();
                });
                inner = port.Output(OtherFrame);
            });
        const PlatformError outer = port.Output(Frame, &outerStop);
        QVERIFY(innerWaited);
        QVERIFY(read);
        for (const auto& [error, failure] :
             {std::pair(outer, outerFailure), std::pair(inner, innerFailure)}) {
            if (failure.isEmpty()) {
                QVERIFY2(error.ok(), qPrintable(error.description));
            } else {
                QCOMPARE(error.number, 8006);
                QVERIFY2(error.description.contains(failure), qPrintable(error.description));
            }
        }
        QVERIFY(!port.writeWaiting());
        QCOMPARE(readOnceTheLineMoves(peer, port, filled, handed), device);
    }

    // Frames asked from handlers nested in each other's waits, while the line is backed up,
    // reach the device whole and in the order asked (not the innermost first, as nested waits
    // would end), once it reads again.
    void framesGoOutInTheOrderAsked_data() {
        QTest::addColumn<int>("handed");
        QTest::newRow("behind a frame part written") << 10;
        QTest::newRow("behind a frame not begun") << 0;
    }
    void framesGoOutInTheOrderAsked() {
        QFETCH(int, handed);
        SerialPeer peer(2);
        SerialPort port;
        QVERIFY(port.setCommPort(2));
        QVERIFY(port.open().ok());
        qsizetype filled = 0;
        if (handed == 0)
            filled = peer.fillLine();
        else
            handOnlyThenFill(port, peer, handed, filled);
        const QList<QByteArray> asked{"*!  16xxxxxxxxxxxxxxxxxxxxxxxxxxxx#",
                                      "*!  71xxxxxxxxxxxxxxxxxxxxxxxxxxxx#",
                                      "*!  11xxxxxxxxxxxxxxxxxxxxxxxxxxxx#"};
        QList<PlatformError> outcomes(asked.size(), PlatformError{-1, {}});
        bool read = false;
        // Each frame is asked from inside the wait of the one before; the device reads again from
        // inside the last one's.
        std::function<void(int)> ask = [&](int k) {
            if (k == asked.size()) {
                read = peer.waitForBytes(int(handed + filled));
                return;
            }
            QTimer::singleShot(0, &port, [&, k] { ask(k + 1); });
            outcomes[k] = port.Output(asked[k]);
        };
        const auto look = whenReady(
            this, [&] { return port.writeWaiting(); }, [&] { ask(0); });
        QVERIFY(port.Output(Frame).ok());
        QVERIFY(read);
        for (const PlatformError& outcome : outcomes)
            QVERIFY2(outcome.ok(), qPrintable(outcome.description));
        QCOMPARE(readOnceTheLineMoves(peer, port, filled, handed), Frame + asked.join());
    }

    // The port going while a frame waits for the line (deleted by a handler inside the wait):
    // the waiting frames end, and their screen's close afterwards reaches nothing of the port.
    void portGoneWhileFramesWait() {
        SerialPeer peer(2);
        auto* port = new SerialPort;
        QVERIFY(port->setCommPort(2));
        QVERIFY(port->open().ok());
        peer.fillLine();
        WaitStop stop;
        PlatformError inner{-1, {}};
        const auto look = whenReady(
            this, [&] { return port->writeWaiting(); },
            [&] {
                QTimer::singleShot(0, this, [&] {
                    delete port;
                    stop.raise(); // still inside both waits
                });
                inner = port->Output(OtherFrame, &stop);
            });
        const QPointer<SerialPort> alive(port);
        const PlatformError outer = port->Output(Frame, &stop);
        QVERIFY(!alive);
        QCOMPARE(outer.number, 8006);
        QCOMPARE(inner.number, 8006);
    }

    // What the next reads take (the head of the input: the first byte waiting, the characters
    // after a reply's lead) is never pushed out by what follows, however much; past the bound
    // only the newest bytes behind it are kept, and a read never joins characters across the
    // stretch dropped between the two. A reply behind a flood of noise is found by dropping up
    // to its lead.
    void theHeadOfTheInputIsKept_data() {
        QTest::addColumn<QString>("before");  // what comes first, in its own write
        QTest::addColumn<QByteArray>("sent"); // then, in one go
        QTest::addColumn<bool>("dropToLead"); // drop up to a lead before reading
        QTest::addColumn<QByteArray>("read"); // what the reads take: a lead, then the rest
        const QByteArray later = QByteArray("*!01xxxxxxxxxxxxxxxxxxxxxxxxx999#").repeated(2000);
        QTest::newRow("a reply, then later frames") << "" << Reply + later << false << Reply;
        QTest::newRow("a reply, then noise") << "" << Reply + lineNoise(8000) << false << Reply;
        QTest::newRow("a lead taken, then the reply and noise")
            << "lead" << Reply.mid(1) + lineNoise(1 << 20) << false << Reply;
        QTest::newRow("noise, then a reply") << "" << lineNoise(1 << 20) + Reply << true << Reply;
        QTest::newRow("noise, then a reply, before it more noise")
            << "noise" << lineNoise(8000) + Reply << true << Reply;
    }
    void theHeadOfTheInputIsKept() {
        QFETCH(QString, before);
        QFETCH(QByteArray, sent);
        QFETCH(bool, dropToLead);
        QFETCH(QByteArray, read);
        SerialPeer peer(2);
        SerialPort port;
        QVERIFY(port.setCommPort(2));
        QVERIFY(port.open().ok());
        port.setInputLen(1);
        if (before == QLatin1String("lead")) {
            peer.write("*");
            QTRY_COMPARE_WITH_TIMEOUT(port.InBufferCount(), 1, PatientWaitMs);
            QCOMPARE(port.Input(), QByteArray("*"));
        } else if (before == QLatin1String("noise")) {
            peer.flood(lineNoise(3000));
        }
        peer.flood(sent);
        if (dropToLead) {
            // As a reply poll does: noise ahead of a lead goes, whenever the reply comes.
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    port.dropBefore('*');
                    return port.InBufferCount() >= read.size();
                }(),
                PatientWaitMs);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(port.InBufferCount(), SerialPort::KeptInputBytes, PatientWaitMs);
        }
        QVERIFY(port.InBufferCount() <= SerialPort::KeptInputBytes);
        if (before != QLatin1String("lead"))
            QCOMPARE(port.Input(), QByteArray("*"));
        port.setInputLen(int(read.size() - 1));
        QCOMPARE(port.Input(), read.mid(1));
    }

    // A read ends where a stretch was dropped, and the one after it starts past the stretch; a
    // lead that was the last byte before it has lost its reply, so the read after it takes
    // nothing.
    void readsNeverJoinAcrossADroppedStretch() {
        SerialPeer peer(2);
        SerialPort port;
        QVERIFY(port.setCommPort(2));
        QVERIFY(port.open().ok());
        const QByteArray head = QByteArray(SerialPort::KeptHeadBytes - 1, 'n') + '*';
        // Far more than the line and the port hold on the way: by its end the head was kept and
        // what followed it dropped, up to the newest.
        peer.flood(head + lineNoise(1 << 20));
        QTRY_COMPARE_WITH_TIMEOUT(port.InBufferCount(), SerialPort::KeptInputBytes, PatientWaitMs);
        port.setInputLen(SerialPort::KeptHeadBytes - 1);
        QCOMPARE(port.Input(), head.chopped(1));
        port.setInputLen(SerialPort::KeptHeadBytes);
        QCOMPARE(port.Input(), QByteArray("*")); // not the bytes past the stretch with it
        QCOMPARE(port.Input(), QByteArray());    // the reply the lead began was dropped
        const QByteArray past = port.Input();    // the newest noise, the stretch before it gone
        QVERIFY(!past.isEmpty() && !past.contains('n') && !past.contains('*'));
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
