#include "platform/user_store.h"
#include "support/test_folder.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString confIn(const QTemporaryDir& dir) {
    return dir.path() + QStringLiteral("/pellix.conf");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

// pellix.conf stays the file QSettings kept: the store reads what QSettings reads there, and its
// writes leave the bytes QSettings's own writes leave.
class TestUserStore : public QObject {
    Q_OBJECT
  private slots:
    void sameFileAsQSettings_data() {
        QTest::addColumn<QByteArray>("before"); // a null array: no file
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("written by QSettings")
            << QByteArray("[Settings]\nMainHeight=4170\nMainLeft=1500\nMainTop=3000\nMainWidth=7200\n");
        QTest::newRow("other groups and keys, out of order, CR LF, a comment")
            << QByteArray("top=1\r\n; a note\r\n[Zed]\r\nb=2\r\na=1\r\n\r\n[Settings]\r\nMainTop = -77 \r\n"
                          "Other=x\r\nMainLeft=9\r\nMainLeft=12\r\n[Alpha]\r\nx=1\r\n[General]\r\nend=2\r\n");
        QTest::newRow("not a number") << QByteArray("[Settings]\nMainTop=twelve\nMainLeft=\n");
    }
    void sameFileAsQSettings() {
        QFETCH(QByteArray, before);
        QTemporaryDir ours, theirs;
        if (!before.isNull()) {
            put(confIn(ours), before);
            put(confIn(theirs), before);
        }
        std::optional<int> theirTop, theirLeft;
        {
            QSettings settings(confIn(theirs), QSettings::IniFormat);
            bool ok = false;
            if (const int n = settings.value(QStringLiteral("Settings/MainTop")).toInt(&ok); ok)
                theirTop = n;
            if (const int n = settings.value(QStringLiteral("Settings/MainLeft")).toInt(&ok); ok)
                theirLeft = n;
            settings.setValue(QStringLiteral("Settings/MainLeft"), QString::number(1234));
            settings.setValue(QStringLiteral("Settings/MainWidth"), QString::number(-15));
        }
        {
            UserStore store(ours.path());
            QCOMPARE(store.readInt(QStringLiteral("MainTop")), theirTop);
            QCOMPARE(store.readInt(QStringLiteral("MainLeft")), theirLeft);
            store.writeInt(QStringLiteral("MainLeft"), 1234);
            store.writeInt(QStringLiteral("MainWidth"), -15);
        }
        QCOMPARE(bytesOf(confIn(ours)), bytesOf(confIn(theirs)));
    }
};

QTEST_GUILESS_MAIN(TestUserStore)
#include "test_user_store.moc"
