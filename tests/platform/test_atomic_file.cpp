#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/user_store.h"
#include "support/message_recorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

// The calls that put a file in place and sync it, as this process makes them (its own code and Qt's
// alike): each is recorded here, then handed to the system's own.
namespace {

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

void placed(int result, const char* to) {
    if (g_recording && result == 0)
        g_calls.append({Call::Placed, QFile::decodeName(to)});
}

} // namespace

extern "C" int fsync(int fd) {
    struct stat info = {};
    const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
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
    static const auto real = realCall<int (*)(const char*, const char*)>("rename");
    const int result = real(from, to);
    placed(result, to);
    return result;
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
    static const auto real = realCall<int (*)(int, const char*, int, const char*)>("renameat");
    const int result = real(fromFolder, from, toFolder, to);
    placed(result, to);
    return result;
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned flags) noexcept {
    static const auto real = realCall<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    const int result = real(fromFolder, from, toFolder, to, flags);
    placed(result, to);
    return result;
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept {
    static const auto real = realCall<int (*)(int, const char*, int, const char*, int)>("linkat");
    const int result = real(fromFolder, from, toFolder, to, flags);
    placed(result, to);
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
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "test_atomic_file.moc"
