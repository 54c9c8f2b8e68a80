// The alarm file: records read and written by number, whole-file replacements that never leave
// a shorter or mixed file, copies and the backup, and files it does not open (another kind of file,
// a file too large).
#include "alarms/alarm_fields.h"
#include "alarms/alarm_file.h"
#include "support/file_kinds.h"
#include "support/file_limit.h"
#include "support/small_disk.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sys/stat.h>

namespace {
AlarmRecord recordNamed(const QString& title) {
    AlarmFields f = newRecordFields(QStringLiteral("127.0.0.2"));
    f.title = title;
    return recordFromFields(f);
}

QByteArray contentsOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

ino_t inodeOf(const QString& path) {
    struct stat s {};
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? s.st_ino : 0;
}

QByteArray records(std::initializer_list<const char*> titles) {
    QByteArray bytes;
    for (const char* t : titles)
        bytes += recordNamed(QString::fromLatin1(t)).bytes();
    return bytes;
}
} // namespace

class AlarmFileTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

  private slots:
    void openCreatesAnEmptyFile() {
        AlarmFile file;
        QVERIFY(file.open(path(QStringLiteral("new.kwz"))));
        QCOMPARE(file.recordCount(), 0);
        QVERIFY(QFile::exists(path(QStringLiteral("new.kwz"))));
        QVERIFY(!file.open(m_dir.filePath(QStringLiteral("no/such/folder/a.kwz"))));
        QVERIFY(file.lastError().contains(QStringLiteral("cannot be opened")));
        AlarmRecord r;
        QVERIFY(!file.readRecord(1, r));
        QVERIFY(!file.writeRecord(1, recordNamed(QStringLiteral("x"))));
    }

    void recordsInPlace() {
        const QString p = path(QStringLiteral("place.kwz"));
        AlarmFile file;
        QVERIFY(file.open(p));
        QVERIFY(file.writeRecord(1, recordNamed(QStringLiteral("one"))));
        QVERIFY(file.writeRecord(2, recordNamed(QStringLiteral("two"))));
        QVERIFY(file.writeRecord(3, recordNamed(QStringLiteral("three"))));
        // One past the end appends; further out, nothing is written.
        QVERIFY(!file.writeRecord(5, recordNamed(QStringLiteral("five"))));
        QVERIFY(!file.writeRecord(0, recordNamed(QStringLiteral("zero"))));
        QVERIFY(file.writeRecord(2, recordNamed(QStringLiteral("TWO"))));
        QCOMPARE(contentsOf(p), records({"one", "TWO", "three"}));
        AlarmRecord r;
        QVERIFY(file.readRecord(3, r));
        QCOMPARE(r, recordNamed(QStringLiteral("three")));
        QVERIFY(!file.readRecord(4, r));
        QCOMPARE(file.titles().size(), 3);
        QCOMPARE(file.titles().at(1).trimmed(), QStringLiteral("TWO"));
    }

    void damagedLastRecord() {
        const QString p = path(QStringLiteral("damaged.kwz"));
        writeFile(p, records({"one", "two"}) + recordNamed(QStringLiteral("part")).bytes().left(60));
        AlarmFile file;
        QVERIFY(file.open(p));
        QCOMPARE(file.recordCount(), 3);
        AlarmRecord r;
        QVERIFY(!file.readRecord(3, r));
        QVERIFY(file.lastError().contains(QStringLiteral("incomplete")));
        QCOMPARE(file.readRaw(3).size(), 60);
        QCOMPARE(file.titles().at(2).trimmed(), QStringLiteral("part"));
        // A removal that would have to copy it stops, and the file stays as it was.
        const QByteArray before = contentsOf(p);
        QVERIFY(!file.removeRecord(1));
        QCOMPARE(contentsOf(p), before);
        // The stamp leaves it as it is; removing the damaged record itself works.
        QVERIFY(file.stampClockIP(QStringLiteral("10.1.1.1")));
        QCOMPARE(contentsOf(p).right(60), before.right(60));
        QVERIFY(file.readRecord(2, r));
        QCOMPARE(r.text(AlarmRecord::ClockIP), QStringLiteral("10.1.1.1       "));
        QVERIFY(file.removeRecord(3));
        QCOMPARE(contentsOf(p).size(), 182);
    }

    void removal_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("first") << 1 << records({"b", "c"});
        QTest::newRow("middle") << 2 << records({"a", "c"});
        QTest::newRow("last") << 3 << records({"a", "b"});
    }
    void removal() {
        QFETCH(int, number);
        QFETCH(QByteArray, after);
        const QString p = path(QStringLiteral("remove.kwz"));
        writeFile(p, records({"a", "b", "c"}));
        AlarmFile file;
        QVERIFY(file.open(p));
        QVERIFY(file.removeRecord(number));
        QCOMPARE(contentsOf(p), after);
        // The store now works on the new file.
        QCOMPARE(file.recordCount(), 2);
        QVERIFY(file.writeRecord(3, recordNamed(QStringLiteral("d"))));
        QCOMPARE(contentsOf(p), after + recordNamed(QStringLiteral("d")).bytes());
        QVERIFY(!file.removeRecord(4));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).filter(QStringLiteral("remove")).size(), 1);
    }

    void failedReplacementKeepsTheFile() {
        const QString p = path(QStringLiteral("full.kwz"));
        const QByteArray before = records({"a", "b", "c"});
        writeFile(p, before);
        const QString copy = path(QStringLiteral("copy.kwz"));
        writeFile(copy, "the user's own file");
        AlarmFile file;
        QVERIFY(file.open(p));
        {
            FileSizeLimit full(100); // no file may grow past 100 bytes
            QVERIFY(!file.removeRecord(1));
            QVERIFY(!file.lastError().isEmpty());
            QVERIFY(!file.stampClockIP(QStringLiteral("1.2.3.4")));
            QVERIFY(!file.copyTo(copy));
            QVERIFY(!file.writeRecord(4, recordNamed(QStringLiteral("d"))));
        }
        QCOMPARE(contentsOf(p), before);
        QCOMPARE(contentsOf(copy), QByteArray("the user's own file"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).filter(QStringLiteral("full")).size(), 1);
        // Still open on the same file.
        QVERIFY(file.writeRecord(1, recordNamed(QStringLiteral("A"))));
        QCOMPARE(contentsOf(p).left(1), QByteArray("A"));
    }

    void appendCutShortLeavesNoPiece() {
        const QString p = path(QStringLiteral("short.kwz"));
        writeFile(p, records({"a"}));
        AlarmFile file;
        QVERIFY(file.open(p));
        bool written = true;
        {
            FileSizeLimit full(150); // the second record gets 59 of its 91 bytes
            written = file.writeRecord(2, recordNamed(QStringLiteral("b")));
        }
        QVERIFY(!written);
        QCOMPARE(contentsOf(p), records({"a"}));
        // One record is "1 record".
        AlarmRecord r;
        QVERIFY(!file.readRecord(2, r));
        QVERIFY2(file.lastError().endsWith(QStringLiteral("(it holds 1 record).")),
                 qPrintable(file.lastError()));
        QVERIFY(!file.writeRecord(3, r));
        QVERIFY2(file.lastError().endsWith(QStringLiteral("the alarm file holds 1 record.")),
                 qPrintable(file.lastError()));
    }

    // A record write the system refuses names the system's reason, also when the write stopped
    // part-way (the first byte of the new record fits the last page left, the rest does not), and
    // the file is cut back to its whole records.
    void refusedRecordWriteSaysWhy_data() {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("reason");
        QTest::newRow("a file size limit") << "limit" << EFBIG;
        QTest::newRow("a full disk") << "full" << ENOSPC;
        QTest::newRow("a read-only file system") << "read-only" << EROFS;
    }
    void refusedRecordWriteSaysWhy() {
        QFETCH(QString, refusal);
        QFETCH(int, reason);
        std::optional<SmallDisk> disk;
        QString folder = m_dir.path();
        if (refusal != QLatin1String("limit")) {
            disk.emplace();
            if (!disk->refusal().isEmpty())
                QSKIP(qPrintable(disk->refusal()));
            folder = disk->path();
        }
        const QString p = folder + QStringLiteral("/sched.kwz");
        QByteArray before;
        // As many records as a page holds (45 of a page of 4096 bytes): the next one crosses into a
        // page the disk no longer has.
        const int held = int(SmallDisk::pageSize() / AlarmRecord::Size);
        for (int k = 1; k <= held; ++k)
            before += recordNamed(QString::number(k)).bytes();
        writeFile(p, before);
        if (refusal == QLatin1String("full"))
            QVERIFY(disk->leave(0));
        if (refusal == QLatin1String("read-only"))
            QVERIFY(disk->makeReadOnly());
        AlarmFile file;
        QVERIFY(file.open(p));
        bool written = true;
        {
            std::optional<FileSizeLimit> limit;
            if (refusal == QLatin1String("limit"))
                limit.emplace(rlim_t(SmallDisk::pageSize()));
            written = file.writeRecord(held + 1, recordNamed(QStringLiteral("new")));
        }
        QVERIFY(!written);
        const QString expected = QStringLiteral("Record %1 cannot be written to \"%2\": %3")
                                     .arg(held + 1)
                                     .arg(QDir::toNativeSeparators(p), SmallDisk::cause(reason));
        QCOMPARE(file.lastError(), expected);
        QCOMPARE(contentsOf(p), before);
        QCOMPARE(file.recordCount(), held);
    }

    void copies() {
        const QString p = path(QStringLiteral("source.kwz"));
        const QByteArray before = records({"a", "b"});
        writeFile(p, before);
        AlarmFile file;
        QVERIFY(file.open(p));
        const QString target = path(QStringLiteral("target.kwz"));
        writeFile(target, "older");
        QVERIFY(file.copyTo(target));
        QCOMPARE(contentsOf(target), before);

        // The same file under another name (a hard link) is not copied onto itself.
        const QString link = path(QStringLiteral("link.kwz"));
        QCOMPARE(::link(QFile::encodeName(p).constData(), QFile::encodeName(link).constData()), 0);
        const ino_t inode = inodeOf(p);
        QVERIFY(file.isSameFile(link));
        QVERIFY(file.copyTo(link));
        makeBackup(file, link);
        QCOMPARE(inodeOf(p), inode);
        QCOMPARE(inodeOf(link), inode);
        QCOMPARE(contentsOf(p), before);

        const QString backup = path(QStringLiteral("KWZAlarm.bak"));
        makeBackup(file, backup);
        QCOMPARE(contentsOf(backup), before);
        QVERIFY(!file.isSameFile(backup));
    }

    // Anything but a regular file is neither opened nor written (a pipe nobody may write hung the
    // program in its open; a sparse file of 16 GB aborted it when its titles were listed): the
    // reason names what it is, or its size, and the file stays as it was.
    void onlyARegularFileIsOpened_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("what");
        QTest::newRow("a pipe nobody may write") << "pipe"
                                                 << "is a pipe";
        QTest::newRow("a folder") << "folder"
                                  << "is a folder";
        QTest::newRow("a socket") << "socket"
                                  << "is a socket";
        QTest::newRow("a link to a device") << "device"
                                            << "is a device";
        QTest::newRow("a sparse file of 16 GB") << "sparse"
                                                << "it is 16.0 GB (17179869184 bytes)";
    }
    void onlyARegularFileIsOpened() {
        QFETCH(QString, kind);
        QFETCH(QString, what);
        const QString cause = QStringLiteral("cannot be opened: ") + what;
        const QTemporaryDir dir;
        const QString p = dir.filePath(QStringLiteral("kind.kwz"));
        QVERIFY(makeFileOfKind(p, kind, 0444));
        const QString before = identity(p);
        {
            std::optional<PipeRelease> release;
            if (kind == QLatin1String("pipe"))
                release.emplace(p);
            const AddressSpaceBound bound;
            AlarmFile file;
            QVERIFY(!file.open(p));
            QVERIFY2(file.lastError().contains(cause), qPrintable(file.lastError()));
            QCOMPARE(file.recordCount(), 0);
            QVERIFY(file.titles().isEmpty());
            QVERIFY(!file.writeRecord(1, recordNamed(QStringLiteral("a"))));
            QVERIFY(file.lastError().contains(cause));

            // Nor is such a file the target of a copy.
            const QString source = dir.filePath(QStringLiteral("source.kwz"));
            writeFile(source, records({"a"}));
            QVERIFY(file.open(source));
            if (kind != QLatin1String("sparse")) {
                QVERIFY(!file.copyTo(p));
                QVERIFY2(file.lastError().endsWith(QStringLiteral("cannot be written: ") + what),
                         qPrintable(file.lastError()));
            }
            QVERIFY2(!release || !release->released(), "the open waited on the pipe");
        }
        QCOMPARE(identity(p), before);
    }

    // The largest file opened holds MaxRecords records: listed record by record, written in place,
    // but no record is added after them. A last record cut short counts, within the same bytes, and
    // is the reason given when a record cannot be added after it.
    void recordBound() {
        constexpr qint64 Bound = qint64(AlarmFile::MaxRecords) * AlarmRecord::Size;
        QCOMPARE(AlarmFile::MaxRecords, 100000);
        QCOMPARE(AlarmFile::MaxBytes, Bound);
        const QString p = path(QStringLiteral("bound.kwz"));
        const auto resize = [&](qint64 size) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::ReadWrite) && f.resize(size));
        };
        resize(Bound);
        AlarmFile file;
        QVERIFY(file.open(p));
        QVERIFY(file.writeRecord(AlarmFile::MaxRecords, recordNamed(QStringLiteral("last"))));
        QCOMPARE(file.recordCount(), AlarmFile::MaxRecords);
        const QStringList titles = file.titles();
        QCOMPARE(titles.size(), AlarmFile::MaxRecords);
        QCOMPARE(titles.last().trimmed(), QStringLiteral("last"));
        QVERIFY(!file.canAppend());
        QVERIFY(!file.writeRecord(AlarmFile::MaxRecords + 1, recordNamed(QStringLiteral("more"))));
        QVERIFY2(file.lastError().contains(QStringLiteral("holds 100000 records, the most")),
                 qPrintable(file.lastError()));
        QCOMPARE(QFileInfo(p).size(), Bound);
        file.close();

        resize(Bound - AlarmRecord::Size + 60); // 99,999 whole records and 60 bytes of another
        QVERIFY(file.open(p));
        QCOMPARE(file.recordCount(), AlarmFile::MaxRecords);
        QVERIFY(!file.canAppend());
        QVERIFY2(file.lastError().startsWith(QStringLiteral("Record 100000 of the alarm file")) &&
                     file.lastError().contains(QStringLiteral("is incomplete (60 of 91 bytes)")),
                 qPrintable(file.lastError()));
    }

    // A file past the bound by any number of bytes, whatever its size (sparse files of 91 x 2^31
    // and 91 x 2^32 bytes counted as a negative number of records and as none, and aborted the
    // program), is refused, naming its size, and left as it is. One that grows past the bound while
    // open shows its first MaxRecords and is never read whole.
    void sizesPastTheBound_data() {
        QTest::addColumn<qint64>("size");
        constexpr qint64 Bound = qint64(AlarmFile::MaxRecords) * AlarmRecord::Size;
        QTest::newRow("one byte past") << Bound + 1;
        QTest::newRow("a piece of 45 bytes past") << Bound + 45;
        QTest::newRow("one record past") << Bound + 46;
        QTest::newRow("16 GB") << (qint64(16) << 30);
        QTest::newRow("91 x 2^31") << 91 * (qint64(1) << 31);
        QTest::newRow("91 x 2^32") << 91 * (qint64(1) << 32);
    }
    void sizesPastTheBound() {
        QFETCH(qint64, size);
        const QString p = path(QStringLiteral("huge.kwz"));
        const auto resize = [&](qint64 to) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::ReadWrite) && f.resize(to));
        };
        resize(size);
        const QString cause =
            QStringLiteral("(%1 bytes); an alarm file holds at most 100000 records (9100000 bytes)")
                .arg(size);
        const AddressSpaceBound bound;
        const QString before = identity(p);
        AlarmFile file;
        QVERIFY(!file.open(p));
        QVERIFY2(file.lastError().contains(cause), qPrintable(file.lastError()));
        QCOMPARE(identity(p), before);

        resize(AlarmFile::MaxBytes);
        QVERIFY(file.open(p));
        resize(size);
        QCOMPARE(file.recordCount(), AlarmFile::MaxRecords);
        QCOMPARE(file.titles().size(), AlarmFile::MaxRecords);
        QVERIFY(!file.removeRecord(1));
        QVERIFY2(file.lastError().contains(cause), qPrintable(file.lastError()));
        QVERIFY(!file.stampClockIP(QStringLiteral("1.2.3.4")));
        const QString backup = path(QStringLiteral("huge.bak"));
        QVERIFY(!file.copyTo(backup));
        QVERIFY2(file.lastError().contains(cause), qPrintable(file.lastError()));
        makeBackup(file, backup);
        QVERIFY(!QFile::exists(backup));
        QCOMPARE(QFileInfo(p).size(), size);
        file.close();
        QVERIFY(QFile::remove(p));
    }

    void replacementFollowsASymlink() {
        const QString real = path(QStringLiteral("real.kwz"));
        const QString link = path(QStringLiteral("sym.kwz"));
        writeFile(real, records({"a", "b"}));
        QVERIFY(QFile::link(real, link));
        AlarmFile file;
        QVERIFY(file.open(link));
        QVERIFY(file.removeRecord(1));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contentsOf(real), records({"b"}));
    }
};

QTEST_GUILESS_MAIN(AlarmFileTest)
#include "test_alarm_file.moc"
