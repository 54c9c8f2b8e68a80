// The record store of the alarm schedule editor without its screen: what it does with a file that
// changes under it, with the clock IP after a record could not be shown, and the path it keeps.
#include "platform/code_page_1252.h"
#include "shell/program_values.h"
#include "store_fixture.h"
#include "support/message_recorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
AlarmRecord record(const QString& title, const QString& clockIP = QStringLiteral("127.0.0.2")) {
    AlarmFields f = newRecordFields(clockIP);
    f.title = title;
    f.hour = 6;
    f.minute = 30;
    f.day = QStringLiteral("Monday");
    return recordFromFields(f);
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}
} // namespace

class AlarmStoreTest : public QObject {
    Q_OBJECT
    std::unique_ptr<StoreFolder> m_folder;
    QString m_path;

  private slots:
    void init() {
        m_folder = std::make_unique<StoreFolder>();
        m_path = m_folder->path() + QStringLiteral("/alarms.kwz");
    }
    void cleanup() { m_folder.reset(); }

    // Another program appended a record since the file was opened: the new record goes after it,
    // and the one appended is neither written over nor lost from the lists.
    void addGoesPastRecordsAppendedElsewhere() {
        write(m_path, record(QStringLiteral("one")).bytes() + record(QStringLiteral("two")).bytes());
        FieldsView view;
        AlarmRecordStore store(view);
        store.OpenUserFile(m_path);
        QCOMPARE(store.recordCount(), 2);
        {
            AlarmFile other;
            QVERIFY(other.open(m_path));
            QVERIFY(other.writeRecord(3, record(QStringLiteral("elsewhere"))));
        }
        QVERIFY(store.addRecord());
        const QByteArray bytes = contents(m_path);
        QCOMPARE(bytes.size(), 4 * AlarmRecord::Size);
        QCOMPARE(bytes.mid(2 * AlarmRecord::Size, AlarmRecord::Size),
                 record(QStringLiteral("elsewhere")).bytes());
        QCOMPARE(bytes.mid(3 * AlarmRecord::Size),
                 recordFromFields(newRecordFields(QStringLiteral("127.0.0.2"))).bytes());
        QCOMPARE(store.recordCount(), 4);
        QCOMPARE(store.currentRecord(), 4);
        QCOMPARE(view.titles.size(), 4);
        QCOMPARE(view.titles[2], (ListedTitle{QStringLiteral("elsewhere"), 3}));
        QCOMPARE(store.listedNumber(2), 3);
        QCOMPARE(store.listedNumber(4), 0); // past the list: no record
    }

    // After a record could not be shown, the clock IP box still holding what it showed is no new
    // address: nothing is stamped. A changed box is stamped into every record, once.
    void clockIPAfterARecordThatCouldNotBeShown() {
        QByteArray start = record(QStringLiteral("a")).bytes() +
                           record(QStringLiteral("b"), QStringLiteral("10.9.9.9")).bytes();
        start.replace(AlarmRecord::Size + 32, 2, "zz"); // record 2's minute is no number
        write(m_path, start);
        MessageRecorder messages;
        FieldsView view;
        AlarmRecordStore store(view);
        store.OpenUserFile(m_path);
        store.GetRecord(2);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(store.currentRecord(), 2);

        QCOMPARE(view.fields().clockIP, QStringLiteral("127.0.0.2")); // still record 1's
        store.RecordIP(view.fields().clockIP);
        QCOMPARE(contents(m_path), start);
        store.RecordIP(QStringLiteral("10.1.2.3"));
        const QByteArray stamped = contents(m_path);
        for (int k = 0; k < 2; ++k)
            QCOMPARE(stamped.mid(k * AlarmRecord::Size + 76, 15), QByteArray("10.1.2.3       "));
        QCOMPARE(stamped.mid(AlarmRecord::Size + 32, 2), QByteArray("zz")); // the rest as it was
        write(m_path, start);
        store.RecordIP(QStringLiteral("10.1.2.3")); // the same box again: no new address
        QCOMPARE(contents(m_path), start);
        QCOMPARE(contents(m_folder->path() + QStringLiteral("/KWZAlarm.bak")), QByteArray("<missing>"));
        QCOMPARE(messages.messages.size(), 1);
    }

    // The program folder inside a folder whose name the code page cannot hold: [Alarm] AlarmDir
    // keeps the name's own bytes, and the next start opens the same file with its records.
    void storedPathKeepsEveryCharacter_data() {
        QTest::addColumn<QString>("folderName");
        QTest::newRow("Cyrillic") << QStringLiteral("Документы");
        QTest::newRow("CJK") << QStringLiteral("文档");
        QTest::newRow("beyond the basic plane") << QStringLiteral("\U0001F4C1 alarms");
    }
    void storedPathKeepsEveryCharacter() {
        QFETCH(QString, folderName);
        const QTemporaryDir home;
        const QString parent = home.filePath(folderName);
        QVERIFY(QDir().mkpath(parent));
        m_folder.reset();
        m_folder = std::make_unique<StoreFolder>(parent);
        MessageRecorder messages;
        FieldsView view;
        {
            AlarmRecordStore store(view);
            QVERIFY(!store.openAtStart());
            QVERIFY(store.addRecord());
            view.shown.title = QStringLiteral("kept");
            store.saveRecord();
            store.closeAtEnd();
        }
        const QString file = m_folder->path() + QStringLiteral("/NewFile.KWZ");
        QVERIFY2(m_folder->dataIniBytes().contains("\nALARMDIR=" + file.toUtf8() + '\n'),
                 m_folder->dataIniBytes().constData());

        m_folder->restart();
        AlarmRecordStore again(view);
        QVERIFY(again.openAtStart());
        QCOMPARE(again.openFilePath(), file);
        QCOMPARE(view.titles, (QList<ListedTitle>{{QStringLiteral("kept"), 1}}));
        QVERIFY(messages.messages.isEmpty());
        again.CloseFile();
        m_folder.reset(); // before the folder it is in
    }

    // A path stored as code-page bytes by an earlier build (é as E9) still opens its file, and the
    // closing stores it as the name's own bytes; a plain-ASCII path is stored as it always was.
    void pathStoredAsCodePageBytes() {
        const QString folder = m_folder->path() + QStringLiteral("/café");
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/alarms.kwz");
        write(file, record(QStringLiteral("old")).bytes());
        m_folder->setDataIniBytes(m_folder->dataIniBytes() + "[Alarm]\nALARMDIR=" + toBytes(file) + '\n');
        QVERIFY(m_folder->dataIniBytes().contains("caf\xE9/alarms.kwz\n"));
        MessageRecorder messages;
        FieldsView view;
        AlarmRecordStore store(view);
        QVERIFY(store.openAtStart());
        QCOMPARE(store.openFilePath(), file);
        QCOMPARE(view.titles, (QList<ListedTitle>{{QStringLiteral("old"), 1}}));
        store.closeAtEnd();
        QVERIFY(m_folder->dataIniBytes().endsWith("ALARMDIR=" + file.toUtf8() + '\n'));

        store.openFile(m_path);
        store.closeAtEnd();
        QVERIFY(m_folder->dataIniBytes().endsWith("ALARMDIR=" + toBytes(m_path) + '\n'));
        QVERIFY(messages.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(AlarmStoreTest)
#include "test_alarm_store.moc"
