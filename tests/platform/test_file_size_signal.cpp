// The program's start-up handling of SIGXFSZ: a write past a shell's file-size limit fails with its
// reason instead of ending the program, and a program started from here (telnet's terminal, a
// system tool) gets the signal at its default, as it would from the shell.
#include "platform/atomic_file.h"
#include "platform/file_size_signal.h"
#include "platform/launcher.h"
#include "platform/message_box.h"
#include "support/limited_child.h"
#include "support/patience.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <fcntl.h>

class TestFileSizeSignal : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

  private slots:
    void writePastTheLimitFails() {
        const QString path = m_dir.filePath(QStringLiteral("grown"));
        const LimitedRun run = runUnderFileSizeLimit(100, [&] {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0600);
            ShowErrorMessage(writeAllAt(fd, 0, QByteArray(200, 'x')));
        });
        QVERIFY2(run.ended, qPrintable(QStringLiteral("ended by signal %1").arg(run.signal)));
        QCOMPARE(run.told, QStringList{QString::fromLocal8Bit(std::strerror(EFBIG))});
        QCOMPARE(QFileInfo(path).size(), 100);
    }

    void programStartedFromHereHasTheDefault() {
        std::signal(SIGXFSZ, SIG_DFL);
        ignoreFileSizeSignal();
        const QString status = m_dir.filePath(QStringLiteral("status"));
        const QString done = m_dir.filePath(QStringLiteral("done"));
        QVERIFY(
            launchProgram(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"),
                           QStringLiteral("grep '^SigIgn:' /proc/self/status > \"$0\" && mv \"$0\" \"$1\""),
                           status, done}));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(done), PatientWaitMs);
        QFile file(done);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray line = file.readAll().trimmed();
        QVERIFY2(line.startsWith("SigIgn:"), line.constData());
        bool ok = false;
        const quint64 ignored = line.mid(7).trimmed().toULongLong(&ok, 16);
        QVERIFY2(ok, line.constData());
        QVERIFY2(!(ignored & (quint64(1) << (SIGXFSZ - 1))), line.constData());
    }
};

QTEST_GUILESS_MAIN(TestFileSizeSignal)
#include "test_file_size_signal.moc"
