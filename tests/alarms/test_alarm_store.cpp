// The record store of the alarm schedule editor without its screen: what it does with a file that
// changes under it, and with the clock IP after a record could not be shown.
#include "alarms/alarm_record_store.h"
#include "shell/program_values.h"
#include "support/message_recorder.h"
#include "support/test_folder.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// The controls as plain values: what is shown is what is read back.
struct FieldsView : AlarmRecordView {
    AlarmFields shown;
    QList<ListedTitle> titles;
    AlarmFields fields() const override { return shown; }
    void showFields(const AlarmFields& f) override { shown = f; }
    void enableRecordFields(bool) override {}
    void showOpenFile(const QString&, const QString&) override {}
    void showRecordNumber(const QString&) override {}
    void showNavButtons(const NavButtons&) override {}
    void enableAdd(bool) override {}
    void allowRemove(bool) override {}
    void showTitles(const QList<ListedTitle>& t) override { titles = t; }
    void showFound(const QList<ListedTitle>&) override {}
};

AlarmRecord record(const QString& title, const QString& clockIP = QStringLiteral("127.0.0.2")) {
    AlarmFields f = newRecordFields(clockIP);
    f.title = title;
    f.hour = 6;
    f.minute = 30;
    f.day = QStringLiteral("Monday");
    return recordFromFields(f);
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}
} // namespace

class AlarmStoreTest : public QObject {
    Q_OBJECT
    QString m_previousDir;
    std::unique_ptr<TestFolder> m_folder;
    QString m_path;

  private slots:
    void init() {
        m_folder = std::make_unique<TestFolder>();
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_folder->path()); // where the backup goes
        m_path = m_folder->path() + QStringLiteral("/alarms.kwz");
    }
    void cleanup() {
        QDir::setCurrent(m_previousDir);
        m_folder.reset();
    }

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
};

QTEST_GUILESS_MAIN(AlarmStoreTest)
#include "test_alarm_store.moc"
