#include "shell/app_context.h"
#include "shell/main_window.h"
#include "shell/program_values.h"
#include "support/file_kinds.h"
#include "support/message_recorder.h"
#include "support/test_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// Settings files of kinds that are not plain files of settings, met by the program's start.
class TestSettingsFileKinds : public QObject {
    Q_OBJECT
  private slots:
    // A settings file that is a pipe, a folder, a socket, a file far larger than any settings file (a
    // sparse one), or a link to an endless device: the file is not read, the start finishes with
    // what it has (the defaults), one message names the file and what it is or why, and the file is
    // left as it was.
    void fileThatNeverEndsIsNotRead_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        for (const char* file : {"pellix.conf", "data.ini"}) {
            const QString name = QString::fromLatin1(file);
            const QString bound = name == QLatin1String("data.ini") ? QStringLiteral("larger than 128 MB")
                                                                    : QStringLiteral("larger than 1 MB");
            QTest::addRow("%s, a pipe", file) << name << "pipe"
                                              << "is a pipe";
            QTest::addRow("%s, a folder", file) << name << "folder"
                                                << "is a folder";
            QTest::addRow("%s, a socket", file) << name << "socket"
                                                << "is a socket";
            QTest::addRow("%s, a sparse file of 16 GB", file) << name << "sparse" << bound;
            QTest::addRow("%s, a link to /dev/zero", file) << name << "device"
                                                           << "is a device";
        }
    }
    void fileThatNeverEndsIsNotRead() {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        const bool dataIni = file == QLatin1String("data.ini");
        TestFolder folder(!dataIni);
        const QString path = folder.path() + u'/' + file;
        QFile::remove(path);
        QVERIFY(makeFileOfKind(path, kind));
        const QString before = identity(path);

        MessageRecorder messages;
        {
            std::optional<PipeRelease> release;
            if (kind == QLatin1String("pipe"))
                release.emplace(path);
            const AddressSpaceBound bound;
            MainWindow window;
            if (dataIni) {
                QCOMPARE(values().CurrentRemoteIP, QStringLiteral("255.255.255.255"));
            } else {
                QCOMPARE(window.pos(), QPoint(1000 / 15, 1000 / 15));
            }
            window.show();
            window.move(window.pos() + QPoint(20, 10)); // a place to save
            window.close();
            QVERIFY2(!release || !release->released(), "the start waited on the pipe");
        }
        QCOMPARE(messages.messages.size(), 1);
        const QString text = messages.messages[0].text;
        QVERIFY2(text.contains(file) && text.contains(QStringLiteral("cannot be read: ") + cause),
                 qPrintable(text));
        QCOMPARE(identity(path), before);
    }

    // A settings file that is a link to a file not made yet: the program makes the file the link
    // names, and the link stays.
    void linkToAMissingFileIsWrittenThrough_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("pellix.conf") << "pellix.conf" << QByteArray("[Settings]\nMainHeight=");
        QTest::newRow("data.ini") << "data.ini" << QByteArray("[CommMethod]\nALARM_DELAY=1000\n");
    }
    void linkToAMissingFileIsWrittenThrough() {
        QFETCH(QString, file);
        QFETCH(QByteArray, written);
        TestFolder folder(file != QLatin1String("data.ini"));
        const QString path = folder.path() + u'/' + file;
        QFile::remove(path);
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("real")));
        QVERIFY(QFile::link(QStringLiteral("real/") + file, path));
        MessageRecorder messages;
        {
            MainWindow window;
            window.show();
            window.close();
        }
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.messages.value(0).text));
        QVERIFY(QFileInfo(path).isSymLink());
        QVERIFY2(bytesOf(folder.path() + QStringLiteral("/real/") + file).startsWith(written),
                 bytesOf(folder.path() + QStringLiteral("/real/") + file).constData());
    }
};

QTEST_MAIN(TestSettingsFileKinds)
#include "test_settings_file_kinds.moc"
