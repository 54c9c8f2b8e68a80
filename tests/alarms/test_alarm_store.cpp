// The record store of the alarm schedule editor without its screen: what it does with a file that
// changes under it, with the clock IP after a record could not be shown, and the path it keeps.
#include "platform/atomic_file.h"
#include "platform/code_page_1252.h"
#include "shell/program_values.h"
#include "store_fixture.h"
#include "support/limited_child.h"
#include "support/message_recorder.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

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

    // Another program put another file at the open file's path (a second editor's removal, by
    // rename) or removed it, between two steps: a write would go to a file nobody sees again. Each
    // step that writes refuses, says so once, and shows the file as it is now; the other program's
    // file stays as it made it, and no backup is made of the file no longer there.
    void fileReplacedUnderneath_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("removed");
        for (const char* step : {"save step", "day choice", "new record", "removal", "clock IP stamp"}) {
            QTest::addRow("%s after a replacement", step) << QString::fromLatin1(step) << false;
            QTest::addRow("%s after a removal", step) << QString::fromLatin1(step) << true;
        }
    }
    void fileReplacedUnderneath() {
        QFETCH(QString, step);
        QFETCH(bool, removed);
        write(m_path, record(QStringLiteral("a")).bytes() + record(QStringLiteral("b")).bytes() +
                          record(QStringLiteral("c")).bytes());
        MessageRecorder messages;
        FieldsView view;
        AlarmRecordStore store(view);
        store.OpenUserFile(m_path);
        QCOMPARE(store.currentRecord(), 1);

        const QByteArray theirs = record(QStringLiteral("x")).bytes() + record(QStringLiteral("y")).bytes();
        if (removed)
            QVERIFY(QFile::remove(m_path));
        else
            QVERIFY(replaceFileContents(m_path, theirs));
        view.shown.title = QStringLiteral("edited");
        if (step == QLatin1String("save step"))
            store.saveRecord();
        else if (step == QLatin1String("day choice"))
            QVERIFY(!store.ModifyRecord());
        else if (step == QLatin1String("new record"))
            QVERIFY(!store.addRecord());
        else if (step == QLatin1String("removal"))
            QVERIFY(!store.removeCurrentRecord());
        else
            store.RecordIP(QStringLiteral("10.9.8.7"));

        QCOMPARE(messages.messages.size(), 1);
        const QString told = messages.messages[0].text;
        QVERIFY2(told.startsWith(
                     QStringLiteral("The alarm file \"%1\" was %2 by another program")
                         .arg(m_path, removed ? QStringLiteral("removed") : QStringLiteral("replaced"))) &&
                     told.endsWith(QStringLiteral("nothing was written to it. It is shown as it is now.")),
                 qPrintable(told));
        QCOMPARE(contents(m_path), removed ? QByteArray() : theirs);
        QCOMPARE(contents(m_folder->path() + QStringLiteral("/KWZAlarm.bak")), QByteArray("<missing>"));
        if (removed) {
            QCOMPARE(store.recordCount(), 0);
            QCOMPARE(store.currentRecord(), 0);
            QVERIFY(view.titles.isEmpty());
        } else {
            QCOMPARE(store.recordCount(), 2);
            QCOMPARE(store.currentRecord(), 1);
            QCOMPARE(view.shown.title, QStringLiteral("x"));
            QCOMPARE(view.titles, (QList<ListedTitle>{{QStringLiteral("x"), 1}, {QStringLiteral("y"), 2}}));
        }
        // The store is on the file at the path now: the next change lands in it.
        if (!removed) {
            view.shown.title = QStringLiteral("X");
            store.saveRecord();
            QCOMPARE(contents(m_path).left(1), QByteArray("X"));
            QCOMPARE(messages.messages.size(), 1);
        }
    }

    // Started from a shell with a file-size limit (`ulimit -f`), a write that would cross it fails as
    // any refused write does: the program lives, says why (a backup that cannot be made is not
    // said, and the edit goes on), keeps the file to its whole records and leaves no temporary file.
    void writePastAShellsFileSizeLimit_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("shown");        // the record shown, and edited by the save step
        QTest::addColumn<QString>("toldFile"); // the file the one box names; empty: no box
        QTest::addColumn<int>("toldRecord");   // the record the box names; 0: none
        QTest::addColumn<bool>("backedUp");    // KWZAlarm.bak holds the file as it was
        QTest::addColumn<bool>("edited");      // the shown record's new title is in the file
        // The file is 45 records, 4,095 bytes.
        QTest::newRow("a new record, one byte of it within the limit")
            << "new record" << 4096 << 1 << "alarms.kwz" << 46 << true << false;
        QTest::newRow("a field's edit, its backup past the limit")
            << "save step" << 4000 << 1 << "" << 0 << false << true;
        // Record 45 is bytes 4,004 to 4,094: its first 10 bytes go in before the limit stops the rest.
        QTest::newRow("a field's edit of a record the limit cuts")
            << "save step" << 4014 << 45 << "alarms.kwz" << 45 << false << false;
        QTest::newRow("a removal") << "removal" << 4000 << 1 << "alarms.kwz" << 0 << false << false;
        QTest::newRow("the clock IP stamp")
            << "clock IP stamp" << 4000 << 1 << "alarms.kwz" << 0 << false << false;
        QTest::newRow("Save As") << "save as" << 4000 << 1 << "copy.kwz" << 0 << false << false;
    }
    void writePastAShellsFileSizeLimit() {
        QFETCH(QString, step);
        QFETCH(int, limit);
        QFETCH(int, shown);
        QFETCH(QString, toldFile);
        QFETCH(int, toldRecord);
        QFETCH(bool, backedUp);
        QFETCH(bool, edited);
        QByteArray before;
        for (int k = 1; k <= 45; ++k)
            before += record(QStringLiteral("r%1").arg(k)).bytes();
        write(m_path, before);
        const QString copy = m_folder->path() + QStringLiteral("/copy.kwz");
        const LimitedRun run = runUnderFileSizeLimit(rlim_t(limit), [&] {
            FieldsView view;
            AlarmRecordStore store(view);
            store.OpenUserFile(m_path);
            store.GetRecord(shown);
            view.shown.title = QStringLiteral("edited");
            if (step == QLatin1String("new record"))
                store.addRecord();
            else if (step == QLatin1String("save step"))
                store.saveRecord();
            else if (step == QLatin1String("removal"))
                store.removeCurrentRecord();
            else if (step == QLatin1String("clock IP stamp"))
                store.RecordIP(QStringLiteral("10.9.8.7"));
            else
                store.saveFileAs(copy);
        });
        QVERIFY2(run.ended, qPrintable(QStringLiteral("ended by signal %1").arg(run.signal)));
        if (toldFile.isEmpty()) {
            QVERIFY2(run.told.isEmpty(), qPrintable(run.told.value(0)));
        } else {
            QCOMPARE(run.told.size(), 1);
            QVERIFY2(run.told[0].contains(m_folder->path() + u'/' + toldFile) &&
                         run.told[0].endsWith(QString::fromLocal8Bit(std::strerror(EFBIG))),
                     qPrintable(run.told[0]));
            if (toldRecord != 0)
                QVERIFY2(run.told[0].startsWith(QStringLiteral("Record %1 ").arg(toldRecord)),
                         qPrintable(run.told[0]));
        }
        QByteArray after = before;
        if (edited)
            after.replace(qint64(shown - 1) * AlarmRecord::Size, AlarmRecord::Size,
                          record(QStringLiteral("edited")).bytes());
        QCOMPARE(contents(m_path), after);
        QCOMPARE(contents(m_folder->path() + QStringLiteral("/KWZAlarm.bak")),
                 backedUp ? before : QByteArray("<missing>"));
        QCOMPARE(contents(copy), QByteArray("<missing>"));
        const QStringList left =
            QDir(m_folder->path()).entryList(QDir::Files).filter(QStringLiteral("pellix-tmp"));
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
    }

    // New Alarm File leaves NewFile.KWZ holding one new record whatever it held (in one replacement,
    // not a replacement per record), and an empty backup. What it held is never read, so nothing
    // in it (a record that cannot be shown, a size past the bound) is said.
    void newFileLeavesOneRecord_data() {
        QTest::addColumn<QByteArray>("held");
        const QByteArray three = record(QStringLiteral("a")).bytes() + record(QStringLiteral("b")).bytes() +
                                 record(QStringLiteral("c")).bytes();
        QTest::newRow("three records") << three;
        QTest::newRow("a last record cut short") << three + record(QStringLiteral("d")).bytes().left(60);
        QTest::newRow("a piece of 20 bytes") << QByteArray(20, 'x');
        QByteArray unreadable = three;
        unreadable.replace(32, 2, "zz"); // record 1's minute is no number
        QTest::newRow("record 1 cannot be shown") << unreadable;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("past the bound") << QByteArray(int(AlarmFile::MaxBytes) + 91, 'x');
    }
    void newFileLeavesOneRecord() {
        QFETCH(QByteArray, held);
        const QString newFile = m_folder->path() + QStringLiteral("/NewFile.KWZ");
        write(newFile, held);
        write(m_path, record(QStringLiteral("other")).bytes());
        MessageRecorder messages;
        FieldsView view;
        AlarmRecordStore store(view);
        store.OpenUserFile(m_path);
        QVERIFY(store.newFile());
        QVERIFY(store.addRecord());
        QCOMPARE(contents(newFile), recordFromFields(newRecordFields(view.shown.clockIP)).bytes());
        QCOMPARE(contents(m_folder->path() + QStringLiteral("/KWZAlarm.bak")), QByteArray());
        QCOMPARE(contents(m_path), record(QStringLiteral("other")).bytes());
        QCOMPARE(store.recordCount(), 1);
        QCOMPARE(store.currentRecord(), 1);
        QCOMPARE(view.titles, (QList<ListedTitle>{{QString(), 1}}));
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.messages.value(0).text));
    }

    // New Alarm File where NewFile.KWZ cannot be replaced (no new file can be made on its disk):
    // said once, the file keeps its records, and no record is added.
    void newFileThatCannotBeEmptied() {
        SmallDisk disk("size=256k,nr_inodes=64");
        if (!disk.refusal().isEmpty())
            QSKIP(qPrintable(disk.refusal()));
        m_folder.reset();
        m_folder = std::make_unique<StoreFolder>(disk.path());
        const QString newFile = m_folder->path() + QStringLiteral("/NewFile.KWZ");
        const QByteArray held = record(QStringLiteral("x")).bytes() + record(QStringLiteral("y")).bytes();
        write(newFile, held);
        QVERIFY(disk.takeEveryInode());
        MessageRecorder messages;
        FieldsView view;
        AlarmRecordStore store(view);
        QVERIFY(!store.newFile());
        // The same disk keeps AlarmDir out of data.ini, told once too.
        QCOMPARE(messages.messages.size(), 2);
        QVERIFY2(messages.messages[0].text.contains(QStringLiteral("data.ini")),
                 qPrintable(messages.messages[0].text));
        QVERIFY2(messages.messages[1].text.contains(QStringLiteral("NewFile.KWZ")) &&
                     messages.messages[1].text.endsWith(SmallDisk::cause(ENOSPC)),
                 qPrintable(messages.messages[1].text));
        QCOMPARE(contents(newFile), held);
        QCOMPARE(store.openFilePath(), newFile);
        QCOMPARE(store.currentRecord(), 1);
        QCOMPARE(store.recordCount(), 2);
        m_folder.reset(); // before the disk it is on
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
