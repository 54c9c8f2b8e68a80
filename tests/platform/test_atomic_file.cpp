#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/user_store.h"
#include "support/message_recorder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The calls that put a file in place and sync it, as this process makes them (its own code and Qt's
// alike): each is recorded here, then handed to the system's own. A process can also be killed at
// one of them.
namespace {

enum class KillAt { Nowhere, FileSync, Rename };
KillAt g_killAt = KillAt::Nowhere;

void killHereAt(KillAt step) {
    if (g_killAt == step)
        ::kill(::getpid(), SIGKILL);
}

struct Call {
    enum Kind { Placed, Synced } kind;
    QString to;          // Placed: the name the file was renamed or linked to
    bool folder = false; // Synced: what was synced was a folder...
    dev_t device = 0;    // ...this one
    ino_t inode = 0;
};

bool g_recording = false;
QList<Call> g_calls;
int g_folderSyncError = 0; // a folder's sync fails with this number (0: it does not fail)

template <typename F> F realCall(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// `to` is taken from `folder` when it is relative, as the system takes it.
void placed(int result, int folder, const char* to) {
    if (!g_recording || result != 0)
        return;
    QString path = QFile::decodeName(to);
    if (!path.startsWith(u'/') && folder != AT_FDCWD)
        path.prepend(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(folder)) + u'/');
    g_calls.append({Call::Placed, path});
}

} // namespace

extern "C" int fsync(int fd) {
    struct stat info = {};
    const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    if (!folder)
        killHereAt(KillAt::FileSync);
    if (g_recording)
        g_calls.append({Call::Synced, {}, folder, info.st_dev, info.st_ino});
    if (folder && g_folderSyncError != 0) {
        errno = g_folderSyncError;
        return -1;
    }
    static const auto real = realCall<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    killHereAt(KillAt::Rename);
    static const auto real = realCall<int (*)(const char*, const char*)>("rename");
    const int result = real(from, to);
    placed(result, AT_FDCWD, to);
    return result;
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
    killHereAt(KillAt::Rename);
    static const auto real = realCall<int (*)(int, const char*, int, const char*)>("renameat");
    const int result = real(fromFolder, from, toFolder, to);
    placed(result, toFolder, to);
    return result;
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned flags) noexcept {
    killHereAt(KillAt::Rename);
    static const auto real = realCall<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    const int result = real(fromFolder, from, toFolder, to, flags);
    placed(result, toFolder, to);
    return result;
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept {
    static const auto real = realCall<int (*)(int, const char*, int, const char*, int)>("linkat");
    const int result = real(fromFolder, from, toFolder, to, flags);
    placed(result, toFolder, to);
    return result;
}

namespace {

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs `replace` in a child process that is killed at `step`; true when it died so.
bool killedAt(KillAt step, const std::function<void()>& replace) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(30); // a child that hangs ends all the same, by another signal
        g_killAt = step;
        replace();
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

// Makes what `setup` lists under `root`: "d <folder>", "f <file> <octal mode> <bytes>" or
// "l <link> <target>" ("$" in a target stands for `root`).
void build(const QString& root, const QStringList& setup) {
    for (const QString& entry : setup) {
        const QStringList part = entry.split(u' ');
        const QByteArray path = QFile::encodeName(root + u'/' + part[1]);
        if (part[0] == QLatin1String("d")) {
            QCOMPARE(::mkdir(path.constData(), 0755), 0);
        } else if (part[0] == QLatin1String("l")) {
            QCOMPARE(::symlink(QFile::encodeName(QString(part[2]).replace(u'$', root)).constData(),
                               path.constData()),
                     0);
        } else {
            put(QFile::decodeName(path), part[3].toLatin1());
            QCOMPARE(::chmod(path.constData(), mode_t(part[2].toInt(nullptr, 8))), 0);
        }
    }
}

// Everything under `root`, by its path there: a folder's or a file's permissions and a file's bytes,
// a link's own text ("$" for `root`).
QMap<QString, QByteArray> snapshot(const QString& root) {
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray name = QFile::encodeName(path);
        struct stat info = {};
        QByteArray what = "missing";
        if (::lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t length = ::readlink(name.constData(), target, sizeof target);
            what =
                "link " + QByteArray(target, length < 0 ? 0 : length).replace(QFile::encodeName(root), "$");
        } else if (S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)) {
            what = (S_ISDIR(info.st_mode) ? "folder " : "file ") +
                   QByteArray::number(info.st_mode & 07777, 8) + ' ' + bytesOf(path);
        }
        entries.insert(path.mid(root.size() + 1), what);
    }
    return entries;
}

} // namespace

// A replaced file is on the disk only once the folder that names it is: after the rename, that
// folder is synced.
class TestAtomicFile : public QObject {
    Q_OBJECT
  private slots:
    // Each way a settings or alarm file is replaced, and a folder whose sync fails: the file is
    // replaced, the folder that holds it synced after it was put in place, and a failed folder sync
    // is no failure of the replacement.
    void folderIsSyncedAfterTheFileIsPutInPlace_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("name");   // the name the program writes
        QTest::addColumn<QString>("target"); // the file that gets the bytes (a link's file)
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("syncError");
        QTest::newRow("a new file") << "replace"
                                    << "file"
                                    << "file" << false << 0;
        QTest::newRow("an existing file") << "replace"
                                          << "file"
                                          << "file" << true << 0;
        QTest::newRow("a link to an existing file in another folder") << "replace"
                                                                      << "file"
                                                                      << "real/file" << true << 0;
        QTest::newRow("a link to a file not made yet") << "replace"
                                                       << "file"
                                                       << "real/file" << false << 0;
        QTest::newRow("data.ini") << "data.ini"
                                  << "data.ini"
                                  << "data.ini" << true << 0;
        QTest::newRow("pellix.conf") << "pellix.conf"
                                     << "pellix.conf"
                                     << "pellix.conf" << false << 0;
        QTest::newRow("a folder that cannot be synced") << "replace"
                                                        << "file"
                                                        << "file" << true << EINVAL;
        QTest::newRow("a folder whose sync fails") << "replace"
                                                   << "file"
                                                   << "file" << true << EIO;
    }
    void folderIsSyncedAfterTheFileIsPutInPlace() {
        QFETCH(QString, how);
        QFETCH(QString, name);
        QFETCH(QString, target);
        QFETCH(bool, existing);
        QFETCH(int, syncError);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
        const QString path = dir.filePath(name);
        const QString targetPath = dir.filePath(target);
        if (target != name)
            QVERIFY(QFile::link(targetPath, path));
        if (existing)
            put(targetPath, "[S]\nK=old\n");
        struct stat folder = {};
        QVERIFY(::stat(QFile::encodeName(QFileInfo(targetPath).absolutePath()).constData(), &folder) == 0);

        MessageRecorder messages;
        const std::function<bool()> replace = [&] {
            if (how == QLatin1String("data.ini"))
                return WriteIni(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("new"), path);
            if (how == QLatin1String("pellix.conf")) {
                UserStore(dir.path()).writeInt(QStringLiteral("MainLeft"), 15);
                return messages.messages.isEmpty();
            }
            return replaceFileContents(path, "[S]\nK=new\n");
        };
        g_calls.clear();
        g_folderSyncError = syncError;
        g_recording = true;
        const bool replaced = replace();
        g_recording = false;
        g_folderSyncError = 0;

        QVERIFY(replaced);
        QVERIFY(bytesOf(targetPath).contains("new") || bytesOf(targetPath).contains("15"));
        QCOMPARE(QFileInfo(path).isSymLink(), target != name);
        const QString placedFile = QFileInfo(targetPath).canonicalFilePath();
        qsizetype placedAt = -1;
        for (qsizetype i = 0; i < g_calls.size(); ++i) {
            if (g_calls[i].kind == Call::Placed && QFileInfo(g_calls[i].to).canonicalFilePath() == placedFile)
                placedAt = i;
        }
        QVERIFY2(placedAt >= 0, "no rename or link that put the file in place was seen");
        bool folderSynced = false;
        for (qsizetype i = placedAt + 1; i < g_calls.size(); ++i) {
            const Call& call = g_calls[i];
            folderSynced = folderSynced || (call.kind == Call::Synced && call.folder &&
                                            call.device == folder.st_dev && call.inode == folder.st_ino);
        }
        QVERIFY2(folderSynced, "the folder was not synced after the file was put in place");
    }

    // Where a file is followed to, what it is left with and what it refuses, as the save file of
    // the library does it.
    void replacesAsTheSaveFileDoes_data() {
        QTest::addColumn<QStringList>("setup"); // what the folder holds first; the file is "file"
        QTest::newRow("a new file") << QStringList{};
        QTest::newRow("an existing file") << QStringList{"f file 640 old"};
        QTest::newRow("an existing file only its owner reads") << QStringList{"f file 600 old"};
        QTest::newRow("a read-only file") << QStringList{"f file 444 old"};
        QTest::newRow("an empty file") << QStringList{"f file 664 "};
        QTest::newRow("a link to a file in another folder")
            << QStringList{"d real", "f real/file 604 old", "l file real/file"};
        QTest::newRow("an absolute link to a file not made yet")
            << QStringList{"d real", "l file $/real/file"};
        QTest::newRow("a chain of relative links")
            << QStringList{"d a", "d b", "f b/file 640 old", "l a/link ../b/file", "l file a/link"};
        QTest::newRow("a link into a missing folder") << QStringList{"l file missing/file"};
        QTest::newRow("a link to a folder") << QStringList{"d real", "l file real"};
        QTest::newRow("a folder in place of the file") << QStringList{"d file"};
    }
    void replacesAsTheSaveFileDoes() {
        QFETCH(QStringList, setup);
        const QByteArray contents = "[S]\nK=new\n";
        QTemporaryDir theirs, ours;
        build(theirs.path(), setup);
        build(ours.path(), setup);
        QSaveFile out(theirs.filePath(QStringLiteral("file")));
        const bool saved =
            out.open(QIODevice::WriteOnly) && out.write(contents) == contents.size() && out.commit();
        QString error;
        QCOMPARE(replaceFileContents(ours.filePath(QStringLiteral("file")), contents, &error), saved);
        QCOMPARE(snapshot(ours.path()), snapshot(theirs.path()));
        QCOMPARE(error.isEmpty(), saved);
    }

    // A replacement killed before its rename leaves its temporary file beside the file; the next
    // replacement of that file removes it, and only it: the user's files of like names, a link, a
    // file someone else owns, a replacement running at the time and another file's leftover stay.
    void killedReplacementLeavesNothingThatLasts_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("killAt");
        QTest::addColumn<bool>("linked");
        QTest::newRow("killed at the rename") << "replace" << int(KillAt::Rename) << false;
        QTest::newRow("killed at the file's sync") << "replace" << int(KillAt::FileSync) << false;
        QTest::newRow("a link's file, killed at the rename") << "replace" << int(KillAt::Rename) << true;
        QTest::newRow("data.ini, killed at the rename") << "data.ini" << int(KillAt::Rename) << false;
    }
    void killedReplacementLeavesNothingThatLasts() {
        QFETCH(QString, how);
        QFETCH(int, killAt);
        QFETCH(bool, linked);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
        const QString path = dir.filePath(QStringLiteral("data.ini"));
        const QString folder = linked ? dir.filePath(QStringLiteral("real")) : dir.path();
        const QString file = folder + QStringLiteral("/data.ini");
        if (linked)
            QVERIFY(QFile::link(file, path));
        put(file, "[S]\nK=old\n");
        const auto save = [&](const QString& value) {
            if (how == QLatin1String("data.ini"))
                return WriteIni(QStringLiteral("S"), QStringLiteral("K"), value, path);
            return replaceFileContents(path, "[S]\nK=" + value.toLatin1() + '\n');
        };

        QVERIFY(killedAt(KillAt(killAt), [&] { save(QStringLiteral("lost")); }));
        QCOMPARE(bytesOf(file), QByteArray("[S]\nK=old\n"));
        const QStringList leftovers = QDir(folder).entryList({QStringLiteral("data.ini?*")}, QDir::Files);
        QCOMPARE(leftovers.size(), 1);

        // The user's own files beside it, each with what it holds.
        const QString ourNaming = QStringLiteral("data.ini.pellix-tmp-");
        QMap<QString, QByteArray> kept;
        kept.insert(QStringLiteral("data.ini.backup"), "a backup");
        kept.insert(QStringLiteral("data.ini.AbCdEf"), "an earlier naming");
        kept.insert(ourNaming + QStringLiteral("abcdefghi"), "one letter more");
        kept.insert(QStringLiteral("pellix.conf.pellix-tmp-abcd1234"), "another file's leftover");
        kept.insert(ourNaming + QStringLiteral("held0000"), "a replacement running now");
        if (::geteuid() == 0)
            kept.insert(ourNaming + QStringLiteral("others00"), "someone else's");
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            put(folder + u'/' + it.key(), it.value());
        const QByteArray others = QFile::encodeName(folder + u'/' + ourNaming + QStringLiteral("others00"));
        if (::geteuid() == 0)
            QCOMPARE(::chown(others.constData(), 65534, 65534), 0);
        const int held =
            ::open(QFile::encodeName(folder + u'/' + ourNaming + QStringLiteral("held0000")).constData(),
                   O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX), 0);
        put(dir.filePath(QStringLiteral("elsewhere")), "elsewhere");
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")),
                            folder + u'/' + ourNaming + QStringLiteral("link0000")));
        QVERIFY(QDir(folder).mkdir(ourNaming + QStringLiteral("folder00")));

        const bool saved = save(QStringLiteral("new"));
        ::close(held);
        QVERIFY(saved);
        QCOMPARE(bytesOf(file), QByteArray("[S]\nK=new\n"));
        QStringList expected = kept.keys();
        expected << QStringLiteral("data.ini") << ourNaming + QStringLiteral("link0000")
                 << ourNaming + QStringLiteral("folder00");
        if (!linked)
            expected << QStringLiteral("elsewhere") << QStringLiteral("real");
        expected.sort();
        QStringList found =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        found.sort();
        QCOMPARE(found, expected);
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            QCOMPARE(bytesOf(folder + u'/' + it.key()), it.value());
        QCOMPARE(bytesOf(folder + u'/' + ourNaming + QStringLiteral("link0000")), QByteArray("elsewhere"));
        QVERIFY(QFileInfo(folder + u'/' + ourNaming + QStringLiteral("link0000")).isSymLink());
    }

    // Every name the system takes can be replaced: a temporary name fits the system's 255 bytes
    // whatever the file's name, is cut at a character's edge, and its leftover is removed by the
    // next replacement of that file alone. Names that differ only past the part a temporary keeps,
    // and look-alikes of the leftover's name, are left alone.
    void namesUpToTheSystemsLimit_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("235 bytes") << QString(231, u'n') + QStringLiteral(".kwz");
        QTest::newRow("236 bytes") << QString(232, u'n') + QStringLiteral(".kwz");
        QTest::newRow("255 bytes") << QString(251, u'n') + QStringLiteral(".kwz");
        QTest::newRow("255 bytes of two-byte characters") << QString(125, u'Ж') + QStringLiteral("a.kwz");
        QTest::newRow("255 bytes of three-byte characters") << QString(85, QChar(0x6587));
    }
    void namesUpToTheSystemsLimit() {
        QFETCH(QString, name);
        QVERIFY(QFile::encodeName(name).size() >= 235 && QFile::encodeName(name).size() <= 255);
        // Another name with the same first 250 bytes.
        const QString sibling = name.left(name.size() - 1) + (name.endsWith(u'z') ? u'Z' : u'x');
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QString siblingPath = dir.filePath(sibling);
        put(path, "old");
        put(siblingPath, "sibling");
        const auto entries = [&] {
            QStringList list =
                QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            list.sort();
            return list;
        };
        const auto leftoverAfter = [&](const QString& file) {
            const QStringList before = entries();
            if (!killedAt(KillAt::Rename, [&] { replaceFileContents(dir.filePath(file), "lost"); }))
                return QString();
            QStringList added = entries();
            for (const QString& entry : before)
                added.removeOne(entry);
            return added.size() == 1 ? added.first() : QString();
        };
        const QString leftover = leftoverAfter(name);
        QVERIFY(!leftover.isEmpty());
        const QString siblingLeftover = leftoverAfter(sibling);
        QVERIFY(!siblingLeftover.isEmpty());
        QVERIFY(siblingLeftover != leftover);
        QCOMPARE(bytesOf(path), QByteArray("old"));
        const QByteArray leftoverBytes = QFile::encodeName(leftover);
        QVERIFY2(leftoverBytes.size() <= 255, leftoverBytes.constData());
        QCOMPARE(QFile::encodeName(QFile::decodeName(leftoverBytes)), leftoverBytes); // whole characters
        QVERIFY(leftover.contains(QStringLiteral(".pellix-tmp-")));
        if (QFile::encodeName(name).size() <= 235)
            QVERIFY(leftover.startsWith(name + QStringLiteral(".pellix-tmp-")));

        // Look-alikes of the leftover's name: a letter fewer, capitals, another character in the
        // digest (or in "tmp").
        const QStringList lookAlikes = {leftover.chopped(1), leftover.chopped(8) + QStringLiteral("ABCDEFGH"),
                                        QString(leftover).replace(leftover.size() - 10, 1,
                                                                  leftover[leftover.size() - 10] == u'0'
                                                                      ? QStringLiteral("1")
                                                                      : QStringLiteral("0"))};
        for (const QString& lookAlike : lookAlikes)
            put(dir.filePath(lookAlike), "the user's");

        QVERIFY(replaceFileContents(path, "new"));
        QCOMPARE(bytesOf(path), QByteArray("new"));
        QStringList expected = {name, sibling, siblingLeftover};
        expected += lookAlikes;
        expected.sort();
        QCOMPARE(entries(), expected);
        for (const QString& lookAlike : lookAlikes)
            QCOMPARE(bytesOf(dir.filePath(lookAlike)), QByteArray("the user's"));

        // The sibling's own leftover goes with the sibling's next replacement.
        QVERIFY(replaceFileContents(siblingPath, "sibling new"));
        expected.removeOne(siblingLeftover);
        QCOMPARE(entries(), expected);
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "test_atomic_file.moc"
