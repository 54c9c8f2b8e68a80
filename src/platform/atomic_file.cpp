#include "platform/atomic_file.h"

#include "platform/file_read.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The new bytes go beside the file under a name only a replacement makes, so that one left over can
// be told from the user's own files: "<name>.pellix-tmp-" and eight of these characters. A name too
// long for that within the system's 255 bytes (236 bytes or more) keeps only its first bytes (at most
// 218, cut at the edge of a character), followed by ".pellix-tmp-", sixteen hexadecimal digits of a
// digest of the whole name, "-" and the eight characters. The digest ties such a leftover to its own
// file: another long name that starts with the same bytes has other digits, and a digit of the
// digest stands where the short form has the "p" of "tmp", so neither form is ever taken for the
// other.
constexpr char TemporaryMarker[] = ".pellix-tmp-";
constexpr char TemporaryLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int TemporaryLetterCount = 8;
constexpr int DigestDigits = 16;
constexpr int MaxLinkHops = 40; // as the system allows in a path

QString describe(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

  private:
    int m_fd;
};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What every temporary name of the file `name` starts with; the eight characters follow it.
QByteArray temporaryPrefix(const QByteArray& name) {
    const QByteArray marker(TemporaryMarker);
    if (name.size() + marker.size() + TemporaryLetterCount <= NAME_MAX)
        return name + marker;
    qsizetype kept = NAME_MAX - marker.size() - DigestDigits - 1 - TemporaryLetterCount;
    while (kept > 0 && (quint8(name[kept]) & 0xC0) == 0x80) // not inside a UTF-8 character
        --kept;
    const QByteArray digest = QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex();
    return name.left(kept) + marker + digest.left(DigestDigits) + '-';
}

// The file that gets the bytes: `path` with every link followed, a link to a file not made yet too
// (the system's own reading of each link, relative ones from the link's folder).
QString followLinks(QByteArray path, QByteArray& placed) {
    for (int hop = 0;; ++hop) {
        struct stat info = {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            placed = path;
            return {};
        }
        if (hop == MaxLinkHops)
            return describe(ELOOP);
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        if (length < 0)
            return describe(errno);
        if (length == ssize_t(sizeof target))
            return describe(ENAMETOOLONG);
        QByteArray next(target, length);
        if (!next.startsWith('/'))
            next.prepend(path.left(path.lastIndexOf('/') + 1));
        path = next;
    }
}

bool isTemporaryOf(const char* entry, const QByteArray& prefix) {
    const qsizetype length = qsizetype(std::strlen(entry));
    if (length != prefix.size() + TemporaryLetterCount ||
        std::strncmp(entry, prefix.constData(), prefix.size()))
        return false;
    for (const char* c = entry + prefix.size(); *c; ++c) {
        if (!std::strchr(TemporaryLetters, *c))
            return false;
    }
    return true;
}

// One leftover goes when it is a regular file of this user's, under the one name, and no
// replacement holds it: each holds a lock on its file from before the file is named until after the
// rename, and the system drops that lock with the process however it ended. Anything else (a link,
// someone else's file, a file with other names too, a file system without locks) stays.
void removeIfAbandoned(int folder, const char* leftover) {
    struct stat named = {}, opened = {};
    if (::fstatat(folder, leftover, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != ::geteuid() || named.st_nlink != 1)
        return;
    const Descriptor file(
        ::openat(folder, leftover, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid() || ::fstat(file.get(), &opened) != 0 || !sameFile(opened, named))
        return;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    if (::fstatat(folder, leftover, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, opened))
        ::unlinkat(folder, leftover, 0);
}

// What earlier replacements of this file left when they were killed before their rename.
void removeLeftovers(int folder, const QByteArray& name) {
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR* listing = ::fdopendir(listed);
    if (!listing) {
        ::close(listed);
        return;
    }
    const QByteArray prefix = temporaryPrefix(name);
    QList<QByteArray> leftovers;
    while (const dirent* entry = ::readdir(listing)) {
        if (isTemporaryOf(entry->d_name, prefix))
            leftovers << QByteArray(entry->d_name);
    }
    ::closedir(listing);
    for (const QByteArray& leftover : leftovers)
        removeIfAbandoned(folder, leftover.constData());
}

// A new file under a temporary name, locked before anything is written to it. A name that was
// taken for a leftover between its creation and the lock is given up for another.
QString createTemporary(int folder, const QByteArray& name, const struct stat* existing, Descriptor& file,
                        QByteArray& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryPrefix(name);
        for (int i = 0; i < TemporaryLetterCount; ++i)
            temporary +=
                TemporaryLetters[QRandomGenerator::system()->bounded(int(sizeof TemporaryLetters) - 1)];
        // Until the old file's permissions are copied, nobody else may read the new bytes.
        const int fd = ::openat(folder, temporary.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, existing ? 0600 : 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return describe(errno);
        file.reset(fd);
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat mine = {}, named = {};
        if (::fstat(fd, &mine) == 0 &&
            ::fstatat(folder, temporary.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(mine, named)) {
            // The old file's permissions, and its owner may write it (as the library's save file
            // leaves it).
            if (existing)
                ::fchmod(fd, (existing->st_mode & 0777) | S_IWUSR);
            return {};
        }
        file.reset();
    }
    return describe(EEXIST);
}

// Every byte to the file and then to the disk, each step checked with the cause the system gave;
// an empty text means all went well.
QString writeAndSync(int fd, const QByteArray& contents) {
    const QString cause = writeAllAt(fd, 0, contents);
    if (!cause.isEmpty())
        return cause;
    // A file system that cannot sync (EINVAL) has nothing held back to lose.
    if (::fsync(fd) != 0 && errno != EINVAL)
        return describe(errno);
    return {};
}

QString replace(const QByteArray& path, const QByteArray& contents) {
    QByteArray placed;
    QString cause = followLinks(path, placed);
    if (!cause.isEmpty())
        return cause;
    const qsizetype slash = placed.lastIndexOf('/');
    const QByteArray folderPath = slash < 0    ? QByteArray(".")
                                  : slash == 0 ? QByteArray("/")
                                               : placed.left(slash);
    const QByteArray name = placed.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return fileKindOf(S_IFDIR);

    Descriptor folder(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid() && errno == EACCES) // a folder that may be entered but not listed
        folder.reset(::open(folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return describe(errno);
    struct stat existing = {};
    const bool exists = ::fstatat(folder.get(), name.constData(), &existing, 0) == 0;
    if (!exists && errno != ENOENT)
        return describe(errno);
    if (exists && !S_ISREG(existing.st_mode))
        return fileKindOf(existing.st_mode);
    // A file the user made read-only stays as it is.
    if (exists && ::faccessat(folder.get(), name.constData(), W_OK, 0) != 0)
        return describe(errno);

    removeLeftovers(folder.get(), name);
    Descriptor file;
    QByteArray temporary;
    cause = createTemporary(folder.get(), name, exists ? &existing : nullptr, file, temporary);
    if (!cause.isEmpty())
        return cause;
    cause = writeAndSync(file.get(), contents);
    if (cause.isEmpty() &&
        ::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) != 0)
        cause = describe(errno);
    if (!cause.isEmpty()) {
        ::unlinkat(folder.get(), temporary.constData(), 0);
        return cause;
    }
    // The folder's record of the new name goes to the disk too: without it a power loss soon after
    // the rename can bring the old file back. A failure here is not reported: the file is replaced
    // by now and every reader sees the new one, so "cannot be written" would be untrue (a file
    // system that cannot sync a folder at all, EINVAL, is no failure in the first place).
    ::fsync(folder.get());
    return {};
}

} // namespace

QString writeAllAt(int fd, qint64 offset, const QByteArray& bytes, qint64* written) {
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    if (written)
        *written = 0;
    while (left > 0) {
        const ssize_t taken = ::pwrite(fd, next, size_t(left), off_t(offset));
        if (taken < 0 && errno == EINTR)
            continue;
        // A write that takes nothing without a reason is a full disk.
        if (taken <= 0)
            return describe(taken < 0 ? errno : ENOSPC);
        next += taken;
        offset += taken;
        left -= taken;
        if (written)
            *written += taken;
    }
    return {};
}

// As after a replacement's rename, for a file made in place (a new alarm file).
void syncFolderOf(const QString& path) {
    // The folder that holds the file itself, where a link was followed to it.
    QString placed = QFileInfo(path).canonicalFilePath();
    if (placed.isEmpty())
        placed = path;
    const int fd = ::open(QFile::encodeName(QFileInfo(placed).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool replaceFileContents(const QString& path, const QByteArray& contents, QString* error) {
    const QString cause = replace(QFile::encodeName(path), contents);
    if (cause.isEmpty())
        return true;
    if (error)
        *error = QStringLiteral("\"%1\" cannot be written: %2").arg(QDir::toNativeSeparators(path), cause);
    return false;
}
