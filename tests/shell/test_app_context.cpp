#include "platform/ini_file.h"
#include "shell/app_context.h"
#include "shell/device_screen.h"
#include "shell/program_values.h"
#include "support/message_recorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// When data.ini cannot be written, the first failed write of the run shows one message naming the
// file and the reason; the run goes on, and later failures (through any writer) stay quiet.
class TestAppContext : public QObject {
    Q_OBJECT
  private slots:
    void unwritableSettingsShowOneMessage_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("a folder in place of data.ini") << "folder";
        QTest::newRow("a program folder that cannot be made") << "no folder";
        QTest::newRow("a read-only data.ini") << "read-only";
    }
    void unwritableSettingsShowOneMessage() {
        QFETCH(QString, way);
        if (way == QLatin1String("read-only") && geteuid() == 0)
            QSKIP("the super-user writes a read-only file all the same");
        QTemporaryDir dir;
        QString folder = dir.path() + QStringLiteral("/pellix");
        QByteArray original;
        if (way == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/data.ini")));
        } else if (way == QLatin1String("no folder")) {
            QFile blocker(dir.path() + QStringLiteral("/pellix"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            folder += QStringLiteral("/inner");
        } else {
            QVERIFY(QDir().mkpath(folder));
            QFile file(folder + QStringLiteral("/data.ini"));
            original = "[Main]\nCLOCKADDR=4\n";
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(original);
            file.close();
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadUser));
        }
        MessageRecorder messages;
        AppContext context(folder);
        context.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("5"));
        QCOMPARE(messages.messages.size(), 1);
        const QString text = messages.messages[0].text;
        QVERIFY2(text.contains(QDir::toNativeSeparators(context.dataIni())), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("cannot be")), qPrintable(text));
        // The run goes on: more writes, through the context or straight to the file, stay quiet.
        context.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("6"));
        WriteIni(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), QStringLiteral("127.0.0.2"),
                 context.dataIni());
        QCOMPARE(messages.messages.size(), 1);
        if (!original.isEmpty()) {
            QFile file(context.dataIni());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), original);
        }
    }

    // LoadRemoteIP: an empty RemoteIP gives the broadcast address, written back. Blanks in quotes read
    // as blanks: a screen that takes them as empty (the alarm editor) does the same with them, the
    // others use them as stored and write nothing.
    void remoteIPLoaded_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("blanksAreEmpty");
        QTest::addColumn<QString>("loaded");
        const QString all = QStringLiteral("255.255.255.255");
        QTest::newRow("empty") << QByteArray("REMOTEIP=") << false << all;
        QTest::newRow("blanks, which read as empty") << QByteArray("REMOTEIP=   ") << false << all;
        QTest::newRow("blanks in quotes, kept") << QByteArray("REMOTEIP=\"   \"") << false << "   ";
        QTest::newRow("blanks in quotes, taken as empty") << QByteArray("REMOTEIP=\"   \"") << true << all;
        QTest::newRow("an address") << QByteArray("REMOTEIP= 127.0.0.2 ") << true << "127.0.0.2";
    }
    void remoteIPLoaded() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, blanksAreEmpty);
        QFETCH(QString, loaded);
        QTemporaryDir dir;
        const QByteArray original = "[CommMethod]\n" + stored + "\nETHERNET=1\n";
        {
            QFile file(dir.path() + QStringLiteral("/data.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(original);
        }
        MessageRecorder messages;
        AppContext context(dir.path());
        QCOMPARE(loadRemoteIP(blanksAreEmpty), loaded);
        QCOMPARE(values().CurrentRemoteIP, loaded);
        QFile file(context.dataIni());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), loaded == QLatin1String("255.255.255.255")
                                     ? "[CommMethod]\nREMOTEIP=255.255.255.255\nETHERNET=1\n"
                                     : original);
        QVERIFY(messages.messages.isEmpty());
    }

    // A data.ini that an editor saved with a UTF-8 byte-order mark: its first section is found, so
    // the stored clock address is the destination and nothing is appended.
    void byteOrderMarkHidesNoSection() {
        QTemporaryDir dir;
        const QByteArray original("\xEF\xBB\xBF[CommMethod]\r\nREMOTEIP=127.0.0.2\r\nETHERNET=1\r\n");
        {
            QFile file(dir.path() + QStringLiteral("/data.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(original);
        }
        MessageRecorder messages;
        AppContext context(dir.path());
        QCOMPARE(loadRemoteIP(), QStringLiteral("127.0.0.2"));
        QFile file(context.dataIni());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        QVERIFY2(after.startsWith(original), after.constData()); // what is added goes after it
        QCOMPARE(after.count("[CommMethod]"), 1);
        QVERIFY(!after.contains("255.255.255.255"));
        QVERIFY(messages.messages.isEmpty());
    }

    // A new run (a new context) tells again; a file that can be written tells nothing.
    void eachRunTellsOnce() {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/data.ini")));
        MessageRecorder messages;
        {
            AppContext first(dir.path());
            first.write(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        }
        AppContext second(dir.path());
        second.write(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        QCOMPARE(messages.messages.size(), 2);
        QVERIFY(QDir().rmdir(dir.path() + QStringLiteral("/data.ini")));
        second.write(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        QCOMPARE(second.read(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("v"));
        QCOMPARE(messages.messages.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestAppContext)
#include "test_app_context.moc"
