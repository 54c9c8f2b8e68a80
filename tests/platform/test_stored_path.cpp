// A file path kept in a settings file: the file name's own bytes, read back as UTF-8 when they are
// valid UTF-8 and through the code page when not (a path an earlier build stored).
#include "platform/ini_file.h"
#include "platform/stored_path.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestStoredPath : public QObject {
    Q_OBJECT
  private slots:
    void readBack_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("storedSo"); // what this program stores for that path
        QTest::newRow("plain ASCII") << QByteArray("/home/op/.config/pellix/NewFile.KWZ")
                                     << QStringLiteral("/home/op/.config/pellix/NewFile.KWZ") << true;
        QTest::newRow("Cyrillic") << QByteArray(
                                         "/home/op/\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD"
                                         "\xD1\x82\xD1\x8B/a.kwz")
                                  << QStringLiteral("/home/op/Документы/a.kwz") << true;
        QTest::newRow("CJK") << QByteArray("/home/op/\xE6\x96\x87\xE6\xA1\xA3/a.kwz")
                             << QStringLiteral("/home/op/文档/a.kwz") << true;
        QTest::newRow("beyond the basic plane")
            << QByteArray("/x/\xF0\x9F\x93\x81.kwz") << QStringLiteral("/x/\U0001F4C1.kwz") << true;
        QTest::newRow("é in UTF-8") << QByteArray("/home/op/caf\xC3\xA9/a.kwz")
                                    << QStringLiteral("/home/op/café/a.kwz") << true;
        QTest::newRow("é in the code page")
            << QByteArray("/home/op/caf\xE9/a.kwz") << QStringLiteral("/home/op/café/a.kwz") << false;
        QTest::newRow("code-page bytes 80-9F")
            << QByteArray("/x/\x80\x8A\x9F.kwz") << QStringLiteral("/x/€ŠŸ.kwz") << false;
        // Not valid UTF-8, each read through the code page: a lead byte without its follower, an
        // overlong form, an encoded surrogate.
        QTest::newRow("a cut sequence") << QByteArray("/x/\xC3(.kwz") << QStringLiteral("/x/Ã(.kwz") << false;
        QTest::newRow("an overlong form")
            << QByteArray("/x/\xC0\xAF.kwz") << QStringLiteral("/x/À¯.kwz") << false;
        QTest::newRow("an encoded surrogate")
            << QByteArray("/x/\xED\xA0\x80.kwz") << QStringLiteral("/x/í\u00A0€.kwz") << false;
    }
    void readBack() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, path);
        QFETCH(bool, storedSo);
        QCOMPARE(pathFromStored(stored), path);
        QCOMPARE(storedPath(path) == stored, storedSo);
        QCOMPARE(pathFromStored(storedPath(path)), path);

        // Through the settings file, byte for byte.
        const QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("data.ini"));
        QVERIFY(writeIniBytes(QStringLiteral("Alarm"), QStringLiteral("AlarmDir"), storedPath(path), ini));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), "[Alarm]\nALARMDIR=" + storedPath(path) + '\n');
        QCOMPARE(pathFromStored(readIniBytes(QStringLiteral("alarm"), QStringLiteral("alarmdir"), ini)),
                 path);
    }

    // A value's bytes are written up to its first line break, and read with no length cap.
    void bytesAsTheyStand() {
        const QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("data.ini"));
        const QByteArray longPath = '/' + QByteArray(1500, 'd') + "/\xE6\x96\x87.kwz";
        QVERIFY(writeIniBytes(QStringLiteral("S"), QStringLiteral("K"), longPath + "\nX=forged", ini));
        QCOMPARE(readIniBytes(QStringLiteral("S"), QStringLiteral("K"), ini), longPath);
        QCOMPARE(readIniBytes(QStringLiteral("S"), QStringLiteral("X"), ini), QByteArray());
        QCOMPARE(ReadIni(QStringLiteral("S"), QStringLiteral("K"), ini).size(), 749);
    }
};

QTEST_GUILESS_MAIN(TestStoredPath)
#include "test_stored_path.moc"
