// A record written in place is on the disk before its step ends (or, when its sync fails, put back
// as it was), and a new alarm file's name is in its folder on the disk once the file exists.
#include "store_fixture.h"
#include "support/message_recorder.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The syncs this process makes (its own code and Qt's alike): each is recorded here, with what the
// synced file held at that moment, then handed to the system's own. A test can make the next data
// syncs fail instead, as a failing disk does.
namespace {

struct Sync {
    dev_t device = 0;
    ino_t inode = 0;
    bool folder = false;
    QByteArray contents;         // a file's bytes as it was synced
    bool watchedExisted = false; // a folder's sync: the file watched was there
};

bool g_recording = false;
QList<Sync> g_syncs;
QByteArray g_watched;
int g_failingDataSyncs = 0;

void recordSync(int fd) {
    struct stat info = {};
    if (!g_recording || ::fstat(fd, &info) != 0)
        return;
    Sync sync{info.st_dev, info.st_ino, S_ISDIR(info.st_mode), {}, false};
    if (sync.folder) {
        sync.watchedExisted = ::access(g_watched.constData(), F_OK) == 0;
    } else if (S_ISREG(info.st_mode)) {
        // Read afresh: the descriptor synced may be open for writing only.
        const int reader =
            ::open(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), O_RDONLY | O_CLOEXEC);
        if (reader >= 0) {
            sync.contents.resize(qsizetype(info.st_size));
            if (::pread(reader, sync.contents.data(), size_t(info.st_size), 0) != info.st_size)
                sync.contents = "<unread>";
            ::close(reader);
        }
    }
    g_syncs.append(sync);
}

template <typename F> F realCall(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd) {
    recordSync(fd);
    static const auto real = realCall<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    if (g_failingDataSyncs > 0) {
        --g_failingDataSyncs;
        errno = EIO;
        return -1;
    }
    recordSync(fd);
    static const auto real = realCall<int (*)(int)>("fdatasync");
    return real(fd);
}

namespace {

struct stat statOf(const QString& path) {
    struct stat info = {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

// Records the syncs made while it lives.
struct Recording {
    explicit Recording(const QString& watched = {}) {
        g_syncs.clear();
        g_watched = QFile::encodeName(watched);
        g_recording = true;
    }
    ~Recording() { g_recording = false; }
};

} // namespace

class AlarmSyncTest : public QObject {
    Q_OBJECT
    std::unique_ptr<StoreFolder> m_folder;
    QString m_path;

  private slots:
    void init() {
        m_folder = std::make_unique<StoreFolder>();
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("alarms")));
        m_path = m_folder->path() + QStringLiteral("/alarms/schedule.kwz");
    }
    void cleanup() { m_folder.reset(); }

    // "Create New Alarm Record", a field's save step and the clock IP stamp: the file is synced
    // before the step ends, and after its write (what was synced already held what the step left).
    void everyWriteIsSynced_data() {
        QTest::addColumn<QString>("step");
        QTest::newRow("a new record") << "add";
        QTest::newRow("a field's save step") << "edit";
        QTest::newRow("the clock IP stamp") << "clock IP";
    }
    void everyWriteIsSynced() {
        QFETCH(QString, step);
        MessageRecorder messages;
        FieldsView view;
        AlarmRecordStore store(view);
        store.OpenUserFile(m_path);
        QVERIFY(store.addRecord());
        const QByteArray before = contents(m_path);
        {
            const Recording recording;
            if (step == QLatin1String("add")) {
                QVERIFY(store.addRecord());
            } else if (step == QLatin1String("edit")) {
                view.shown.title = QStringLiteral("changed");
                store.saveRecord();
            } else {
                store.RecordIP(QStringLiteral("10.1.2.3"));
            }
        }
        QVERIFY(messages.messages.isEmpty());
        const QByteArray after = contents(m_path);
        QVERIFY(after != before);
        const struct stat file = statOf(m_path);
        const bool synced = std::any_of(g_syncs.cbegin(), g_syncs.cend(), [&](const Sync& sync) {
            return !sync.folder && sync.device == file.st_dev && sync.inode == file.st_ino &&
                   sync.contents == after;
        });
        QVERIFY2(synced, "the alarm file was not synced after its write");
    }

    // A record whose sync fails is written back as it was, so the refused edit leaves the old record
    // and one box gives the reason; when the old record cannot be synced back either, the box says
    // the record is damaged.
    void failedSyncPutsTheRecordBack_data() {
        QTest::addColumn<int>("failing"); // data syncs that fail in turn
        QTest::addColumn<bool>("damaged");
        QTest::newRow("the new record's sync") << 1 << false;
        QTest::newRow("the old record's sync too") << 2 << true;
    }
    void failedSyncPutsTheRecordBack() {
        QFETCH(int, failing);
        QFETCH(bool, damaged);
        MessageRecorder messages;
        FieldsView view;
        AlarmRecordStore store(view);
        store.OpenUserFile(m_path);
        QVERIFY(store.addRecord());
        QVERIFY(store.addRecord());
        store.GetRecord(1);
        const QByteArray before = contents(m_path);
        view.shown.title = QStringLiteral("edited");
        g_failingDataSyncs = failing;
        store.saveRecord();
        g_failingDataSyncs = 0;
        QCOMPARE(messages.messages.size(), 1);
        const QString told = messages.messages[0].text;
        const QString begins = damaged ? QStringLiteral("Record 1 of \"%1\" is damaged")
                                       : QStringLiteral("Record 1 cannot be written to \"%1\"");
        QVERIFY2(told.startsWith(begins.arg(m_path)) &&
                     told.endsWith(QString::fromLocal8Bit(std::strerror(EIO))),
                 qPrintable(told));
        if (!damaged)
            QCOMPARE(contents(m_path), before);
    }

    // A new alarm file has its folder synced once it is there: a file the store opens and makes
    // (NewFile.KWZ at the first opening), and a copy under a new name.
    void newFileHasItsFolderSynced_data() {
        QTest::addColumn<bool>("copy");
        QTest::newRow("a file opened and made") << false;
        QTest::newRow("a copy under a new name") << true;
    }
    void newFileHasItsFolderSynced() {
        QFETCH(bool, copy);
        MessageRecorder messages;
        FieldsView view;
        AlarmRecordStore store(view);
        if (copy) {
            store.OpenUserFile(m_path);
            QVERIFY(store.addRecord());
        }
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("new")));
        const QString made = m_folder->path() + QStringLiteral("/new/made.kwz");
        {
            const Recording recording(made);
            if (copy)
                store.saveFileAs(made);
            else
                store.OpenUserFile(made);
        }
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(store.openFilePath(), made);
        const struct stat folder = statOf(m_folder->path() + QStringLiteral("/new"));
        const bool synced = std::any_of(g_syncs.cbegin(), g_syncs.cend(), [&](const Sync& sync) {
            return sync.folder && sync.device == folder.st_dev && sync.inode == folder.st_ino &&
                   sync.watchedExisted;
        });
        QVERIFY2(synced, "the folder was not synced once the new file was there");
    }
};

QTEST_GUILESS_MAIN(AlarmSyncTest)
#include "test_alarm_sync.moc"
