#include "counter_steps.h"

#include "platform/serial_port.h"
#include "shell/app_context.h"
#include "shell/serial_poll.h"

#include "support/screen_driver.h"

#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

enum class Try { Whole, Late, Untaken };

// One reply on the line: the "*", and once the poll has taken it (it is in its pause) the rest at
// the line's pace, from a timer so that it goes on inside the pause. The writer shares the
// program's thread, so a busy machine can hold it back past the pause, and bytes written in
// several pieces can reach the port a moment apart: the try counts only if the characters the
// poll reads were all at the port before the pause ended. Returns once the poll has read and the
// whole reply has been written.
Try sendOnce(SerialPeer& peer, SerialReplyPoll* poll, const QByteArray& reply, int baud, int readLength) {
    SerialPort& port = app().serial();
    const qsizetype wanted = std::min<qsizetype>(reply.size(), readLength) - 1; // after the "*"
    const double msPerChar = 10000.0 / baud;
    QElapsedTimer clock; // from the moment this test sees the poll in its pause
    qsizetype sent = 1;
    bool whole = false;
    bool pauseOver = false;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    peer.write(reply.left(1));
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!clock.isValid()) {
            if (!poll->isPolling())
                return;
            clock.start();
        }
        const qsizetype due = std::min<qsizetype>(reply.size(), 1 + qsizetype(clock.elapsed() / msPerChar));
        if (due > sent) {
            peer.write(reply.mid(sent, due - sent));
            sent = due;
        }
        if (!poll->isPolling())
            pauseOver = true;
        else if (!whole && port.InBufferCount() >= wanted)
            whole = true;
        if (pauseOver && sent == reply.size())
            timer.stop();
    });
    timer.start();
    const bool written = QTest::qWaitFor([&] { return !timer.isActive(); }, PatientWaitMs);
    timer.stop();
    if (!written)
        return Try::Untaken;
    return whole ? Try::Whole : Try::Late;
}

} // namespace

bool lineSettles(SerialReplyPoll* poll) {
    SerialPort& port = app().serial();
    // With nothing waiting, a look at the port also brings in what the system still delivers.
    return QTest::qWaitFor(
        [&] { return port.InBufferCount() == 0 && !poll->isPolling() && !poll->isTicking(); }, PatientWaitMs);
}

bool sendReplyAtPace(SerialPeer& peer, SerialReplyPoll* poll, const QByteArray& reply, int baud,
                     int readLength) {
    // A try that the machine held back says nothing about the program; one that was not is enough.
    constexpr int tries = 20;
    for (int i = 0; i < tries; ++i) {
        if (!lineSettles(poll))
            return false;
        switch (sendOnce(peer, poll, reply, baud, readLength)) {
        case Try::Whole:
            return true;
        case Try::Untaken:
            qWarning("the poll did not take the reply's lead \"*\" and end its pause");
            return false;
        case Try::Late:
            qInfo("try %d: the reply reached the port after the poll's pause; sending it again", i + 1);
            break;
        }
    }
    qWarning("no try had the whole reply at the port within the poll's pause");
    return false;
}

void perform(QWidget* screen, const QString& steps) {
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
            box->end(false);
            QTest::keyClicks(box, parts[2]);
        } else if (verb == QLatin1String("clear")) {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
        } else if (verb == QLatin1String("set")) {
            box->setText(parts.value(2));
        } else {
            qFatal("unknown step %s", qPrintable(step));
        }
    }
}
