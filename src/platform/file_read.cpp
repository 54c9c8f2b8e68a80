#include "platform/file_read.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString describe(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QString tooLarge(qint64 limit) {
    constexpr qint64 Megabyte = 1 << 20;
    return limit % Megabyte == 0 ? QStringLiteral("larger than %1 MB").arg(limit / Megabyte)
                                 : QStringLiteral("larger than %1 bytes").arg(limit);
}

// Up to `limit` + 1 bytes of an open regular file: one byte past the limit tells a file too large,
// whatever size it claimed (a file of the kernel's own claims none).
QString readBounded(int fd, qint64 claimedSize, qint64 limit, QByteArray& bytes) {
    constexpr qint64 Step = 64 * 1024;
    bytes.resize(qsizetype(std::min(std::max(claimedSize, Step), limit) + 1));
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > limit)
                return tooLarge(limit);
            bytes.resize(qsizetype(std::min(qint64(bytes.size()) * 2, limit + 1)));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return describe(errno);
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return {};
}

} // namespace

QString fileKindOf(unsigned mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("is a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("is a pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("is a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("is a socket");
    return QStringLiteral("is not a regular file");
}

RegularFile openRegularFile(const QString& path, int flags) {
    RegularFile file;
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: opening a device can act on it (a serial line's control
    // lines), and a pipe or a socket may refuse the open with a reason that does not say what it is.
    struct stat info = {};
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        file.error = fileKindOf(info.st_mode);
        return file;
    }
    // Non-blocking: should it have become a pipe meanwhile, the open must not wait for a writer; no
    // device may become the controlling terminal.
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        file.systemError = errno;
        file.error = describe(file.systemError);
        return file;
    }
    if (::fstat(fd, &info) != 0) {
        file.systemError = errno;
        file.error = describe(file.systemError);
    } else if (!S_ISREG(info.st_mode)) {
        file.error = fileKindOf(info.st_mode);
    }
    if (!file.error.isEmpty()) {
        ::close(fd);
        return file;
    }
    // A regular file: from here on each read and write waits as it does on any file.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.fd = fd;
    file.size = info.st_size;
    return file;
}

QByteArray readRegularFile(const QString& path, qint64 limit, QString* error) {
    const RegularFile file = openRegularFile(path, O_RDONLY);
    if (file.fd < 0) {
        if (file.systemError != ENOENT && file.systemError != ENOTDIR && error)
            *error = file.error;
        return {};
    }
    QByteArray bytes;
    const QString cause = file.size > limit ? tooLarge(limit) : readBounded(file.fd, file.size, limit, bytes);
    ::close(file.fd);
    if (cause.isEmpty())
        return bytes;
    if (error)
        *error = cause;
    return {};
}
