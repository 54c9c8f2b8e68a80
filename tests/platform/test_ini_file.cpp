#include "platform/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

class TestIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path() const { return dir.path() + QStringLiteral("/data.ini"); }
    void put(const QByteArray& bytes) {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray content() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init() { QFile::remove(path()); }

    void readsStoredValues_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks dropped") << QByteArray("[CommMethod]\nALARM_DELAY=  1000  \n") << "CommMethod"
                                        << "Alarm_Delay" << "1000";
        QTest::newRow("single quotes") << QByteArray("[S]\nK='x'\n") << "S" << "K" << "x";
        QTest::newRow("double quotes keep inner blanks") << QByteArray("[S]\nK=\" a b \"\n") << "S" << "K" << " a b ";
        QTest::newRow("unmatched quotes stay") << QByteArray("[S]\nK=\"x'\n") << "S" << "K" << "\"x'";
        QTest::newRow("case-insensitive section and key") << QByteArray("[commmethod]\nREMOTEIP=1.2.3.4\n")
                                                          << "CommMethod" << "RemoteIP" << "1.2.3.4";
        QTest::newRow("missing key") << QByteArray("[S]\nK=1\n") << "S" << "Other" << "";
        QTest::newRow("missing section") << QByteArray("[S]\nK=1\n") << "T" << "K" << "";
        QTest::newRow("key of another section") << QByteArray("[A]\nK=1\n[B]\nJ=2\n") << "B" << "K" << "";
        QTest::newRow("CRLF line ends") << QByteArray("[S]\r\nK=v\r\n") << "S" << "K" << "v";
        QTest::newRow("blanks around the key") << QByteArray("[S]\n  K  =v\n") << "S" << "K" << "v";
        QTest::newRow("empty value") << QByteArray("[S]\nK=\n") << "S" << "K" << "";
    }
    void readsStoredValues() {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        put(file);
        QCOMPARE(ReadIni(section, key, path()), expected);
    }

    void readCapsAt749Characters() {
        put("[S]\nK=" + QByteArray(1000, 'a') + "\n");
        QCOMPARE(ReadIni(QStringLiteral("S"), QStringLiteral("K"), path()), QString(749, QLatin1Char('a')));
    }

    void missingFileReadsEmpty() { QCOMPARE(ReadIni(QStringLiteral("S"), QStringLiteral("K"), path()), QString()); }

    void writeCreatesSectionThenReplacesInPlace() {
        WriteIni(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), QStringLiteral("255.255.255.255"), path());
        QCOMPARE(content(), QByteArray("[CommMethod]\nREMOTEIP=255.255.255.255\n"));
        WriteIni(QStringLiteral("COMMMETHOD"), QStringLiteral("remoteip"), QStringLiteral("10.0.0.5"), path());
        QCOMPARE(content(), QByteArray("[CommMethod]\nREMOTEIP=10.0.0.5\n"));
        QCOMPARE(ReadIni(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), path()), QStringLiteral("10.0.0.5"));
    }

    void writeAddsKeyToItsOwnSection() {
        put("[A]\nX=1\n\n[B]\nY=2\n");
        WriteIni(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3"), path());
        QCOMPARE(content(), QByteArray("[A]\nX=1\nZ=3\n\n[B]\nY=2\n"));
        WriteIni(QStringLiteral("C"), QStringLiteral("w"), QString(), path());
        QCOMPARE(content(), QByteArray("[A]\nX=1\nZ=3\n\n[B]\nY=2\n[C]\nW=\n"));
    }

    void lineBreakNeverReachesTheFile() {
        WriteIni(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("safe\n[Evil]\nX=1"), path());
        QCOMPARE(content(), QByteArray("[S]\nK=safe\n"));
        WriteIni(QStringLiteral("S"), QStringLiteral("J"), QStringLiteral("a\rB=2"), path());
        QCOMPARE(ReadIni(QStringLiteral("S"), QStringLiteral("B"), path()), QString());
    }

    void windowsFileKeepsLineEndsAndHighBytes() {
        const QByteArray original("[DL]\r\nFIVECHAR1=Z\xfcrich\r\nFIVECHAR2=K\xf8" "ben\r\n");
        put(original);
        QCOMPARE(ReadIni(QStringLiteral("DL"), QStringLiteral("FiveChar1"), path()), QStringLiteral("Z\u00fcrich"));
        WriteIni(QStringLiteral("DL"), QStringLiteral("FiveChar3"), QStringLiteral("Gen\u00e8ve"), path());
        QCOMPARE(content(), original + QByteArray("FIVECHAR3=Gen\xe8ve\r\n"));
    }

    void failedWriteLeavesTheFileAsItWas() {
        const QByteArray original("[S]\nK=" + QByteArray(100, 'v') + "\n");
        put(original);
        // A file-size limit below the new content makes the write fail part-way.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limited = old;
        limited.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &limited);
        WriteIni(QStringLiteral("S"), QStringLiteral("Other"), QString(200, QLatin1Char('w')), path());
        setrlimit(RLIMIT_FSIZE, &old);
        QCOMPARE(content(), original);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_ini_file.moc"
