#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString describe(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

// Every byte to the file and then to the disk, each step checked with the cause the system gave.
// Through QSaveFile a write that stops part-way (the disk filled) only says "Unknown error", and a
// failed sync is ignored; an empty text means all went well.
QString writeAndSync(int fd, const QByteArray& contents) {
    const char* next = contents.constData();
    qsizetype left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return describe(written < 0 ? errno : ENOSPC);
        next += written;
        left -= written;
    }
    // A file system that cannot sync (EINVAL) has nothing held back to lose.
    if (::fsync(fd) != 0 && errno != EINVAL)
        return describe(errno);
    return {};
}

} // namespace

// The folder's record of the new name goes to the disk too: without it a power loss soon after the
// rename can bring the old file back. A failure here is not reported: the file is replaced by now
// and every reader sees the new one, so "cannot be written" would be untrue (a file system that
// cannot sync a folder at all, EINVAL, is no failure in the first place).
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
    // The save file makes the file beside the target (with the target's permissions) and renames it
    // into place only on commit; the bytes go through its descriptor unbuffered.
    QSaveFile out(path);
    QString cause;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        cause = out.errorString();
    } else {
        cause = writeAndSync(out.handle(), contents);
        if (cause.isEmpty() && !out.commit())
            cause = out.errorString();
    }
    if (cause.isEmpty()) {
        syncFolderOf(path);
        return true;
    }
    if (error)
        *error = QStringLiteral("\"%1\" cannot be written: %2").arg(QDir::toNativeSeparators(path), cause);
    out.cancelWriting();
    return false;
}
