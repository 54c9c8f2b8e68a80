/*
 * Drives the counter screens under test: CounterRig writes the comm settings, attaches a serial
 * peer or points COM1 at a missing device, then restarts the folder. It collects sent datagrams
 * and 35-byte serial frames. Helpers build expected frames, feed a serial reply at line pace to a
 * poll, and run comma-separated UI steps on a screen.
 */
#include "counter_rig.h"

#include "shell/app_context.h"
#include "shell/serial_poll.h"

#include "support/screen_driver.h"

#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// Without stored settings, only RemoteIP is written. Ethernet and Serial are always written, as
// "1" or "0".
CounterRig::CounterRig(bool ethernet, bool serial, Port port, bool withSettings) : folder(withSettings) {
    if (!withSettings)
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), QStringLiteral("127.0.0.2"));
    folder.write(QStringLiteral("CommMethod"), QStringLiteral("Ethernet"),
                 ethernet ? QStringLiteral("1") : QStringLiteral("0"));
    folder.write(QStringLiteral("CommMethod"), QStringLiteral("Serial"),
                 serial ? QStringLiteral("1") : QStringLiteral("0"));
    if (port == Port::Peer) {
        peer = std::make_unique<SerialPeer>(1);
        device.attachSerial(peer.get());
    } else {
        // With no peer, COM1 names a device that cannot exist, so opening the port fails.
        qputenv("PELLIX_COM1", "/nonexistent/pellix-tty");
    }
    // Restarts only after every write above, so the restart reads the finished settings.
    folder.restart();
}

CounterRig::~CounterRig() {
    device.attachSerial(nullptr);
    // Only the no-peer case set PELLIX_COM1, so only that case unsets it.
    if (!peer)
        qunsetenv("PELLIX_COM1");
}

QList<QByteArray> CounterRig::datagrams(int count) {
    device.waitForDatagrams(count, 3000);
    return device.payloads();
}

QList<QByteArray> CounterRig::serialFrames(int count) {
    if (!peer)
        return {};
    // Each frame is 35 bytes, 34 padded plus "#", so count frames means count*35 bytes. After 3000
    // ms it returns whatever frames arrived, possibly fewer.
    peer->waitForBytes(count * 35, 3000);
    return peer->frames();
}

void CounterRig::settle(int ms) {
    QTest::qWait(ms);
    // Throws away what the peer received while waiting, so later reads see only new frames.
    if (peer)
        peer->takeAvailable();
}

QByteArray expectedFrame(const QByteArray& address, const QByteArray& code, const QByteArray& data) {
    QByteArray f = "*!" + address + code + data;
    // Pads with 'x' to 34 bytes, then adds "#". For example "12","74","03" gives "*!127403", then
    // 26 x's, then "#".
    return f + QByteArray(34 - f.size(), 'x') + "#";
}

void sendReplyAtPace(SerialPeer& peer, SerialReplyPoll* poll, const QByteArray& reply, int baud) {
    // Assumes 10 bits per character, so 9600 baud gives about 1.04 ms per character.
    const double msPerChar = 10000.0 / baud;
    QElapsedTimer clock;
    qsizetype sent = 1;
    bool done = false;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    peer.write(reply.left(1));
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!clock.isValid()) {
            // The line delivers the rest while the poll pauses after the "*".
            if (!poll->isPolling())
                return;
            clock.start();
        }
        // Counts the "*" already written as one. At 9600 baud, after 10.4 ms due is 11, so 10 more
        // bytes go out.
        const qsizetype due = std::min<qsizetype>(reply.size(), 1 + qsizetype(clock.elapsed() / msPerChar));
        if (due > sent) {
            peer.write(reply.mid(sent, due - sent));
            sent = due;
        }
        if (sent == reply.size()) {
            timer.stop();
            done = true;
        }
    });
    timer.start();
    if (!QTest::qWaitFor([&] { return done; }, 5000))
        qWarning("the reply was not written in time");
    timer.stop();
}

void perform(QWidget* screen, const QString& steps) {
    // Each step is verb:name[:args]. Text with "," or ":" would be split, so it cannot be typed.
    for (const QString& step : steps.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = step.split(QLatin1Char(':'));
        const QString& verb = parts[0];
        if (verb == QLatin1String("click")) {
            clickChild(screen, parts[1]);
            continue;
        }
        if (verb == QLatin1String("step")) {
            auto* picker = screen->findChild<QDateTimeEdit*>(parts[1]);
            if (!picker)
                qFatal("no picker %s", qPrintable(parts[1]));
            static const QHash<QString, QDateTimeEdit::Section> sections{
                {QStringLiteral("hour"), QDateTimeEdit::HourSection},
                {QStringLiteral("minute"), QDateTimeEdit::MinuteSection},
                {QStringLiteral("second"), QDateTimeEdit::SecondSection},
                {QStringLiteral("day"), QDateTimeEdit::DaySection}};
            picker->setFocus();
            picker->setCurrentSection(sections.value(parts[2]));
            QTest::keyClick(picker, parts[3] == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down);
            continue;
        }
        auto* box = screen->findChild<QLineEdit*>(parts[1]);
        if (!box)
            qFatal("no box %s", qPrintable(parts[1]));
        if (verb == QLatin1String("type")) {
            box->setFocus();
            // Moves the cursor to the end without selecting, so typed text is appended rather than
            // replacing a selection.
            box->end(false);
            QTest::keyClicks(box, parts[2]);
        } else if (verb == QLatin1String("clear")) {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
        } else if (verb == QLatin1String("set")) {
            // A missing third part sets the box to empty text.
            box->setText(parts.value(2));
        } else {
            qFatal("unknown step %s", qPrintable(step));
        }
    }
}
