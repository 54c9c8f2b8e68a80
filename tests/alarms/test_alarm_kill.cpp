// A process killed in the middle of changing an alarm file leaves every record old or new:
// never a shorter, longer or mixed file.
#include "alarm_kill_records.h"
#include "alarms/alarm_file.h"
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class AlarmKillTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // The moments of the kills: PELLIX_KILL_SEED replays a run, whose seed is printed.
    QRandomGenerator m_random;

    // Starts the worker, lets it run for a random moment and kills it.
    void runAndKill(const QString& mode, const QString& path) {
        QProcess worker;
        worker.start(QStringLiteral(ALARM_FILE_WORKER), {mode, path});
        QVERIFY(worker.waitForStarted());
        QVERIFY2(worker.waitForReadyRead(5000), qPrintable(worker.readAllStandardError()));
        QTest::qSleep(int(m_random.bounded(15)));
        worker.kill();
        QVERIFY(worker.waitForFinished());
        QCOMPARE(worker.exitStatus(), QProcess::CrashExit); // killed, not ended by a failure
    }

    QByteArray startFile(const QString& path) {
        QByteArray bytes;
        for (int k = 1; k <= KillTestRecords; ++k)
            bytes += killTestRecord(k, 'A').bytes();
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        return bytes;
    }

    static QByteArray contentsOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

  private slots:
    void initTestCase() {
        bool given = false;
        const quint32 seed = quint32(qEnvironmentVariable("PELLIX_KILL_SEED").toUInt(&given));
        const quint32 used = given ? seed : QRandomGenerator::system()->generate();
        qInfo("kill moments seeded with %u (set PELLIX_KILL_SEED=%u to replay)", used, used);
        m_random.seed(used);
    }

    void recordWrites() {
        const QString path = m_dir.filePath(QStringLiteral("write.kwz"));
        QVERIFY(!startFile(path).isEmpty());
        for (int run = 0; run < 25; ++run) {
            runAndKill(QStringLiteral("write"), path);
            const QByteArray bytes = contentsOf(path);
            QCOMPARE(bytes.size(), KillTestRecords * AlarmRecord::Size);
            for (int k = 1; k <= KillTestRecords; ++k) {
                const QByteArray r = bytes.mid((k - 1) * AlarmRecord::Size, AlarmRecord::Size);
                QVERIFY2(r == killTestRecord(k, 'A').bytes() || r == killTestRecord(k, 'B').bytes(),
                         qPrintable(QStringLiteral("run %1, record %2 mixed: %3")
                                        .arg(run)
                                        .arg(k)
                                        .arg(QString::fromLatin1(r))));
            }
        }
    }

    void removals() {
        const QString path = m_dir.filePath(QStringLiteral("remove.kwz"));
        QVERIFY(!startFile(path).isEmpty());
        QSet<QByteArray> known;
        for (int k = 1; k <= KillTestRecords; ++k)
            known << killTestRecord(k, 'A').bytes();
        for (int run = 0; run < 25; ++run) {
            runAndKill(QStringLiteral("remove"), path);
            const QByteArray bytes = contentsOf(path);
            // Killed between the removal and the append back, one record is missing; never more.
            QVERIFY2(bytes.size() == KillTestRecords * AlarmRecord::Size ||
                         bytes.size() == (KillTestRecords - 1) * AlarmRecord::Size,
                     qPrintable(QString::number(bytes.size())));
            QSet<QByteArray> seen;
            for (qsizetype at = 0; at < bytes.size(); at += AlarmRecord::Size) {
                const QByteArray r = bytes.mid(at, AlarmRecord::Size);
                QVERIFY2(known.contains(r), qPrintable(QStringLiteral("run %1: unknown record").arg(run)));
                QVERIFY(!seen.contains(r));
                seen << r;
            }
            if (seen.size() < KillTestRecords) {
                // Put the missing record back so the next run starts from a whole schedule.
                AlarmFile file;
                QVERIFY(file.open(path));
                for (const QByteArray& r : known)
                    if (!seen.contains(r))
                        QVERIFY(file.writeRecord(file.recordCount() + 1, AlarmRecord::fromBytes(r)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(AlarmKillTest)
#include "test_alarm_kill.moc"
