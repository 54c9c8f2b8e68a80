#include "shell/pc_time.h"
#include "support/recording_link.h"

#include <QThread>
#include <QTimer>
#include <QtTest>

#include "setup_test_util.h"

namespace {

void setZone(const char* tz) {
    qputenv("TZ", tz);
    tzset();
}

QDateTime local(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

const QByteArray LocalTail = "         1         #";
const QByteArray UtcTail = "0000000001000000000#";

} // namespace

class TestPcTime : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { setZone("UTC"); }

    // The frame of each time base for a local time, on a PC in a fixed zone.
    void frames_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("localTime");
        QTest::addColumn<int>("base");
        QTest::addColumn<QByteArray>("fields"); // seconds, minutes, hours, day, month, year
        QTest::newRow("local") << QByteArray("XXX-2") << local(2010, 6, 26, 16, 5, 9) << int(TimeBase::Local)
                               << QByteArray("*09051626062010");
        QTest::newRow("two hours ahead, UTC") << QByteArray("XXX-2") << local(2010, 6, 26, 16, 5, 9)
                                              << int(TimeBase::Utc) << QByteArray("*09051426062010");
        QTest::newRow("five hours behind, rolls into the next year")
            << QByteArray("EST5") << local(2010, 12, 31, 20, 0, 0) << int(TimeBase::Utc)
            << QByteArray("*00000101012011");
        QTest::newRow("milliseconds dropped") << QByteArray("UTC") << local(2024, 2, 29, 23, 59, 59, 999)
                                              << int(TimeBase::Utc) << QByteArray("*59592329022024");
        QTest::newRow("daylight saving in force")
            << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3") << local(2021, 7, 1, 0, 30, 0) << int(TimeBase::Utc)
            << QByteArray("*00302230062021");
    }
    void frames() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, localTime);
        QFETCH(int, base);
        QFETCH(QByteArray, fields);
        setZone(zone.constData());
        // Built again after the zone is set, as the program reads the clock.
        const QDateTime reread(localTime.date(), localTime.time(), Qt::LocalTime);
        const QByteArray sent = timeFrame(TimeBase(base), reread);
        QCOMPARE(sent, fields + (base == int(TimeBase::Utc) ? UtcTail : LocalTail));
        QCOMPARE(sent.size(), 35);
    }

    void clockLabel_data() {
        QTest::addColumn<int>("base");
        QTest::addColumn<QString>("text");
        QTest::newRow("local") << int(TimeBase::Local) << QStringLiteral("09:05:07");
        QTest::newRow("utc, two hours ahead") << int(TimeBase::Utc) << QStringLiteral("07:05:07");
    }
    void clockLabel() {
        QFETCH(int, base);
        QFETCH(QString, text);
        setZone("XXX-2");
        QCOMPARE(clockLabelText(TimeBase(base), local(2010, 6, 26, 9, 5, 7, 400)), text);
    }

    // The wait ends as a new second begins, dispatches nothing, and sleeps rather than spins. A
    // busy machine can hold the thread back past the turn of the second, so when the wait ends is
    // looked at over a few tries, each begun well inside a second: a wait that misses the turn (one
    // second flat, a later turn) ends far from it in every try, a busy machine only now and then.
    void waitEndsAtTheNextSecondWithoutDispatching() {
        bool handlerRan = false;
        QTimer::singleShot(0, this, [&] { handlerRan = true; });
        constexpr int tries = 10;
        QStringList late;
        for (int i = 0; i < tries; ++i) {
            QDateTime before = QDateTime::currentDateTime();
            while (before.time().msec() < 200 || before.time().msec() >= 800) {
                QThread::msleep(10);
                before = QDateTime::currentDateTime();
            }
            const QDateTime nextTurn = before.addMSecs(1000 - before.time().msec());
            const double cpuBefore = processCpuMs();
            const QDateTime after = waitForNextSecond();
            const double cpu = processCpuMs() - cpuBefore;
            QVERIFY(!handlerRan);
            QVERIFY2(after >= nextTurn, qPrintable(after.toString(QStringLiteral("hh:mm:ss.zzz"))));
            QVERIFY2(cpu < 100, qPrintable(QStringLiteral("%1 ms of processor time").arg(cpu)));
            const qint64 pastTheTurn = nextTurn.msecsTo(after);
            if (pastTheTurn < 100)
                break;
            late << QString::number(pastTheTurn);
        }
        QVERIFY2(
            late.size() < tries,
            qPrintable(QStringLiteral("ended %1 ms after the turn").arg(late.join(QStringLiteral(", ")))));
        QTRY_VERIFY_WITH_TIMEOUT(handlerRan, PatientWaitMs);
    }

    // The frame sent carries the second that has just begun: one that began after the send started
    // and no later than it ended.
    void sendCarriesTheNewSecond() {
        setZone("XXX-2");
        struct ClockLink : RecordingLink {
            QDateTime waitForNextSecond() override { return ::waitForNextSecond(); }
        } link;
        const QDateTime before = QDateTime::currentDateTime();
        QVERIFY(runPlan(link, {pcTimeStep(TimeBase::Local)}).completed);
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(link.writes().size(), 1);
        const QByteArray frame = link.frames()[0];
        const QDateTime sent =
            QDateTime::fromString(QString::fromLatin1(frame.mid(1, 14)), QStringLiteral("ssmmHHddMMyyyy"));
        QVERIFY2(sent.isValid(), frame.constData());
        QCOMPARE(frame, PcTimeFrame(sent));
        QVERIFY2(before < sent && sent <= after,
                 qPrintable(before.toString(Qt::ISODateWithMs) + QLatin1Char(' ') +
                            sent.toString(Qt::ISODateWithMs) + QLatin1Char(' ') +
                            after.toString(Qt::ISODateWithMs)));
    }
};

QTEST_GUILESS_MAIN(TestPcTime)
#include "tst_pc_time.moc"
