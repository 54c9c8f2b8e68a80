// data.ini and pellix.conf written by a program that a shell with a file-size limit (`ulimit -f`)
// started: the write that would cross the limit fails, and the program lives, says why in its one
// box, keeps the file as it was and leaves nothing beside it.
#include "platform/user_store.h"
#include "support/limited_child.h"
#include "support/test_folder.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cstring>

class TestSettingsSizeLimit : public QObject {
    Q_OBJECT
  private slots:
    void writePastTheLimit_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("told"); // how the box begins
        QTest::newRow("data.ini") << "data.ini"
                                  << "The settings cannot be saved.";
        QTest::newRow("pellix.conf") << "pellix.conf"
                                     << "The window position cannot be saved.";
    }
    void writePastTheLimit() {
        QFETCH(QString, file);
        QFETCH(QString, told);
        TestFolder folder;
        const QString path = folder.path() + u'/' + file;
        if (file == QLatin1String("pellix.conf")) {
            QFile conf(path);
            QVERIFY(conf.open(QIODevice::WriteOnly));
            QVERIFY(conf.write("[Settings]\nMainLeft=1500\n") > 0);
        }
        const QByteArray before = bytesOf(path);
        // Any file longer than the one there now crosses the limit.
        const LimitedRun run = runUnderFileSizeLimit(rlim_t(before.size()), [&] {
            if (file == QLatin1String("data.ini")) {
                folder.context().write(QStringLiteral("Sample"), QStringLiteral("Key"),
                                       QStringLiteral("value"));
            } else {
                UserStore store(folder.path());
                store.writeInt(QStringLiteral("MainTop"), 3000);
            }
        });
        QVERIFY2(run.ended, qPrintable(QStringLiteral("ended by signal %1").arg(run.signal)));
        QCOMPARE(run.told.size(), 1);
        QVERIFY2(run.told[0].startsWith(told) && run.told[0].contains(path) &&
                     run.told[0].contains(QString::fromLocal8Bit(std::strerror(EFBIG))),
                 qPrintable(run.told[0]));
        QCOMPARE(bytesOf(path), before);
        const QStringList left =
            QDir(folder.path()).entryList(QDir::Files).filter(QStringLiteral("pellix-tmp"));
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
    }
};

QTEST_GUILESS_MAIN(TestSettingsSizeLimit)
#include "test_settings_size_limit.moc"
