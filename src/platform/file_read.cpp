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

QByteArray readRegularFile(const QString& path, qint64 limit, QString* error) {
    // Non-blocking: opening a pipe for reading would otherwise wait for a writer; no device may
    // become the controlling terminal.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR && error)
            *error = describe(errno);
        return {};
    }
    QString cause;
    QByteArray bytes;
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        cause = describe(errno);
    else if (!S_ISREG(info.st_mode))
        cause = QStringLiteral("not a regular file");
    else if (info.st_size > limit)
        cause = tooLarge(limit);
    else
        cause = readBounded(fd, info.st_size, limit, bytes);
    ::close(fd);
    if (cause.isEmpty())
        return bytes;
    if (error)
        *error = cause;
    return {};
}
