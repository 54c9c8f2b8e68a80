/*
 * Checks how `signSendPlan` turns a frame into 30-byte pieces and plays them on a `RecordingLink`.
 * Each piece goes out either wrapped with the stored two-character address or bare, serial before
 * datagram, and a wait follows each full piece. `planSteps` runs a table of frame lengths, address
 * boxes and switches against the recorded wire. The remaining tests change the link during waits,
 * close the port or the send, or give a negative delay. `init` resets the program values before
 * every case.
 */
#include "marquee/sign_send.h"
#include "shell/command_frame.h"
#include "shell/program_values.h"
#include "support/recording_link.h"

#include <QTest>
#include <functional>

namespace {

// What reaches the wire, in the recording link's form.
QString S(const QByteArray& bytes) {
    // Each helper turns bytes or a wait into the same string the link records, so expected wire
    // lists compare one-to-one with `link.wire()`.
    return recorded::serial(bytes);
}
QString D(const QByteArray& bytes) {
    return recorded::udp(bytes);
}
QString P(int ms) {
    return recorded::pause(ms);
}

// A frame of `length` bytes holding every byte value in turn (NUL and 0x80-0xFF included).
QByteArray frameOf(int length) {
    QByteArray frame;
    // The step of 7 gives neighbouring bytes different values. For example, i = 37 gives 259,
    // which wraps to byte 3, so misplaced slices show up in a comparison.
    for (int i = 0; i < length; ++i)
        frame.append(char(i * 7));
    return frame;
}

QByteArray relayed(const QByteArray& address, const QByteArray& piece) {
    // Builds the expected pass-through piece: "*~", the two-character address, the piece, then
    // "#". A 30-byte piece becomes 35 bytes.
    return "*~" + address + piece + "#";
}

} // namespace

class TestSignSend : public QObject {
    Q_OBJECT
  private slots:
    void init() { resetValues(); }

    // Piece count is the length divided by 30, rounded up: 0 gives 0 and 31 gives 2. Piece indexes
    // start at 0, and a short last piece is filled to 30 with 0x04.
    void piecesOfAFrame() {
        const QByteArray f = frameOf(61);
        QCOMPARE(marqueePieceCount(QByteArray()), 0);
        QCOMPARE(marqueePieceCount(f.left(30)), 1);
        QCOMPARE(marqueePieceCount(f.left(31)), 2);
        QCOMPARE(marqueePieceCount(f.left(60)), 2);
        QCOMPARE(MarqueePiece(f.left(60), 1), f.mid(30, 30));
        // Piece 2 of 61 bytes holds only byte 60, so 29 fill bytes follow it.
        QCOMPARE(MarqueePiece(f, 2), f.mid(60, 1) + QByteArray(29, '\x04'));
        const QByteArray wrapped = PassThroughFrame("05", f.left(30));
        QCOMPARE(wrapped.size(), 35);
        QCOMPARE(wrapped, "*~05" + f.left(30) + "#");
    }

    // Each row: a frame, the address box, the switches; what reaches the wire in order.
    void planSteps_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<bool>("serial");
        QTest::addColumn<bool>("direct");
        QTest::addColumn<QStringList>("wire");
        QTest::addColumn<QString>("storedAfter");
        const QByteArray f = frameOf(61);
        // The second piece of a 31-byte frame: byte 30 plus 29 bytes of 0x04.
        const QByteArray fill29 = f.mid(30, 1) + QByteArray(29, '\x04');
        QTest::newRow("30 bytes: one piece, one wait")
            << 30 << "5" << true << false << false << QStringList{D(relayed("05", f.left(30))), P(7)} << "05";
        QTest::newRow("31 bytes: a full piece, a wait, the filled piece, no wait")
            << 31 << "5" << true << false << false
            << QStringList{D(relayed("05", f.left(30))), P(7), D(relayed("05", fill29))} << "05";
        QTest::newRow("60 bytes: two pieces, two waits")
            << 60 << "0" << true << false << false
            << QStringList{D(relayed("00", f.left(30))), P(7), D(relayed("00", f.mid(30, 30))), P(7)} << "00";
        // Even with no pieces to send, the box is still turned into an address and stored: ""
        // becomes " 0".
        QTest::newRow("empty frame: nothing, but the address is stored")
            << 0 << "" << true << true << false << QStringList{} << " 0";
        // An empty box becomes blank-then-zero, while "5" becomes "05" and "12" stays as it is.
        QTest::newRow("empty box gives blank zero")
            << 30 << "" << true << false << false << QStringList{D(relayed(" 0", f.left(30))), P(7)} << " 0";
        QTest::newRow("both transports: serial first per piece")
            << 31 << "12" << true << true << false
            << QStringList{S(relayed("12", f.left(30))), D(relayed("12", f.left(30))), P(7),
                           S(relayed("12", fill29)), D(relayed("12", fill29))}
            << "12";
        QTest::newRow("direct: bare pieces on both transports")
            << 31 << "5" << true << true << true
            << QStringList{S(f.left(30)), D(f.left(30)), P(7), S(fill29), D(fill29)} << "05";
        // With both transports off, only the two waits after the two full pieces are left.
        QTest::newRow("neither transport: the waits still run")
            << 60 << "5" << false << false << false << QStringList{P(7), P(7)} << "05";
    }
    void planSteps() {
        QFETCH(int, length);
        QFETCH(QString, address);
        QFETCH(bool, ethernet);
        QFETCH(bool, serial);
        QFETCH(bool, direct);
        QFETCH(QStringList, wire);
        QFETCH(QString, storedAfter);
        RecordingLink link;
        // Starting from "99" proves the send overwrites the stored address rather than leaving it.
        link.stored = QStringLiteral("99");
        link.ethernet = ethernet;
        link.serialTicked = serial;
        link.box = address;
        const RunResult result = runPlan(link, signSendPlan(
                                                   frameOf(length), [direct] { return direct; }, 7));
        QCOMPARE(link.wire(), wire);
        QVERIFY(result.completed);
        // Exactly one recorded address store per send, whatever the frame length.
        QCOMPARE(link.addresses(), QStringList{storedAfter});
        QCOMPARE(link.stored, storedAfter);
    }

    void closedPortStillSendsDatagrams() {
        RecordingLink link;
        link.serialTicked = true;
        // A ticked serial switch with a closed port is still attempted for every piece, as the
        // expected wire shows.
        link.portOpen = false;
        link.box = QStringLiteral("3");
        const QByteArray f = frameOf(45);
        const RunResult result = runPlan(link, signSendPlan(
                                                   f, [] { return false; }, 0));
        // Every piece tries the port (one box each) and still goes as a datagram.
        QCOMPARE(link.wire(), (QStringList{S(relayed("03", f.left(30))), D(relayed("03", f.left(30))), P(0),
                                           S(relayed("03", f.mid(30) + QByteArray(15, '\x04'))),
                                           D(relayed("03", f.mid(30) + QByteArray(15, '\x04')))}));
        QVERIFY(result.completed);
        // The send completes, yet it reports the closed-port error.
        QCOMPARE(result.error.number, ErrorNumber::SerialPortNotOpen);
    }

    // The box stays "5" throughout, so the " 7" on the second piece shows each piece reads the
    // stored address, not the box.
    void switchAndAddressReadAsEachPieceGoesOut() {
        // During the first wait the operator types another address (the box's change stores it)
        // and the direct switch changes: the next pieces follow both.
        RecordingLink link;
        link.box = QStringLiteral("5");
        bool direct = false;
        // Pause 0 stores a new address and pause 1 turns on direct. With 90 bytes there are three
        // full pieces, each followed by a wait.
        link.duringPause = [&](int n) {
            if (n == 0)
                link.stored = SpacePaddedAddress(QStringLiteral("7"));
            else
                direct = true;
        };
        const QByteArray f = frameOf(90);
        runPlan(link, signSendPlan(
                          f, [&direct] { return direct; }, 1));
        QCOMPARE(link.wire(), (QStringList{D(relayed("05", f.left(30))), P(1),
                                           D(relayed(" 7", f.mid(30, 30))), P(1), D(f.mid(60, 30)), P(1)}));
    }

    void closingDuringAWaitEndsTheSend() {
        RecordingLink link;
        // A close at the first wait leaves only the first piece and that wait on the wire, and the
        // result is not completed.
        link.closeAtPause = 0;
        const QByteArray f = frameOf(90);
        const RunResult result = runPlan(link, signSendPlan(
                                                   f, [] { return false; }, 1));
        QCOMPARE(link.wire(), (QStringList{D(relayed(" 0", f.left(30))), P(1)}));
        QVERIFY(!result.completed);
    }

    void delayBelowZeroWaitsNothing() {
        RecordingLink link;
        runPlan(link, signSendPlan(
                          frameOf(30), [] { return true; }, -5));
        // A delay of -5 is recorded as a wait of 0. The 30-byte frame is one full piece, so the
        // wait is the last event.
        QCOMPARE(link.wire().last(), P(0));
    }
};

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestSignSend)
#include "test_sign_send.moc"
