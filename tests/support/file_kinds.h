#pragma once
// Files of every kind a program may be handed where it expects a plain file, and a way to tell
// that one was left as it was.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// Makes at `path` (which must not exist) a file of `kind`: "pipe" (a FIFO, `pipeMode` before the
// umask), "folder", "socket", "device" (a link to /dev/zero), or "sparse" (16 GB that take no disk).
inline bool makeFileOfKind(const QString& path, const QString& kind, mode_t pipeMode = 0600) {
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(name.constData(), pipeMode) == 0;
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
    if (kind == QLatin1String("device"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == QLatin1String("sparse")) {
        QFile sparse(path);
        return sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(16) << 30);
    }
    if (kind != QLatin1String("socket"))
        return false;
    // A socket file stays after its descriptor is closed.
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool made = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return made;
}

// What the file is, by its own name (a link not followed): kind, size, inode, the time of its last
// change, and a link's target.
inline QString identity(const QString& path) {
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("missing");
    return QStringLiteral("mode %1 size %2 inode %3 changed %4.%5 link %6")
        .arg(info.st_mode, 0, 8)
        .arg(info.st_size)
        .arg(info.st_ino)
        .arg(info.st_mtim.tv_sec)
        .arg(info.st_mtim.tv_nsec)
        .arg(QFileInfo(path).symLinkTarget());
}

// A reader that takes a file of endless or enormous size whole would eat the machine's memory
// before failing: while this lives, the process may take at most 4 GB more address space, so
// such a reader fails soon. The sanitizers' own mappings do not fit any such bound: there the
// bound is left off (the normal build runs these tests first).
class AddressSpaceBound {
  public:
    AddressSpaceBound() {
#if !defined(__SANITIZE_ADDRESS__)
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly) || ::getrlimit(RLIMIT_AS, &m_old) != 0)
            return;
        const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
        rlimit bounded = m_old;
        bounded.rlim_cur = rlim_t(pages * ::sysconf(_SC_PAGESIZE) + (qint64(4) << 30));
        m_set = ::setrlimit(RLIMIT_AS, &bounded) == 0;
#endif
    }
    ~AddressSpaceBound() {
        if (m_set)
            ::setrlimit(RLIMIT_AS, &m_old);
    }
    AddressSpaceBound(const AddressSpaceBound&) = delete;
    AddressSpaceBound& operator=(const AddressSpaceBound&) = delete;

  private:
    rlimit m_old = {};
    bool m_set = false;
};

// A pipe blocks whoever opens it for reading until a writer comes. Should the start still be
// waiting after a long while, this opens the pipe for writing (and closes it again), again and
// again, so the reader gets an empty file and the test goes on to fail instead of hanging.
class PipeRelease {
  public:
    explicit PipeRelease(QString path) : m_path(QFile::encodeName(path)), m_thread([this] { watch(); }) {}
    ~PipeRelease() {
        m_done = true;
        m_thread.join();
    }
    PipeRelease(const PipeRelease&) = delete;
    PipeRelease& operator=(const PipeRelease&) = delete;
    bool released() const { return m_released; }

  private:
    void watch() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!m_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (std::chrono::steady_clock::now() < deadline)
                continue;
            // Fails (ENXIO) while nobody has the pipe open for reading.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_released = true;
                ::close(fd);
            }
        }
    }
    QByteArray m_path;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};
