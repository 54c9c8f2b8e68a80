#include "counter_steps.h"

#include "shell/app_context.h"
#include "shell/serial_poll.h"

#include "support/screen_driver.h"

#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

void sendReplyAtPace(SerialPeer& peer, SerialReplyPoll* poll, const QByteArray& reply, int baud) {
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
