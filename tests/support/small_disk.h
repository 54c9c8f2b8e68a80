#pragma once
// A file system of its own (64 KB by default), mounted on a temporary folder inside the private mount
// namespace the test runs in (so nothing of it is seen outside, even if the test dies). Tests that
// use it are registered with MOUNTS; where no such namespace is given, refusal() says why.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class SmallDisk {
  public:
    // `options`: the tmpfs options ("size=64k", "nr_inodes=4", ...).
    explicit SmallDisk(const char* options = "size=64k") {
        if (qEnvironmentVariableIsEmpty("PELLIX_PRIVATE_MOUNTS")) {
            m_refusal = QStringLiteral("no private mount namespace here, so no small file system");
            return;
        }
        if (::mount("tmpfs", m_mountPoint.path().toLocal8Bit().constData(), "tmpfs", 0, options) != 0) {
            m_refusal = QStringLiteral("mounting a small file system was refused: %1").arg(cause(errno));
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(m_mountPoint.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const QString& refusal() const { return m_refusal; }
    QString path() const { return m_mountPoint.path(); }
    static qsizetype pageSize() { return ::sysconf(_SC_PAGESIZE); }

    // Fills the disk with a file of its own until `pages` pages of it are left.
    bool leave(int pages) const {
        const int fd =
            ::open((path() + QStringLiteral("/filler")).toLocal8Bit().constData(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0)
            return false;
        const QByteArray page(pageSize(), 'f');
        off_t written = 0;
        while (::write(fd, page.constData(), page.size()) == page.size())
            written += page.size();
        const bool left = ::ftruncate(fd, written - pages * page.size()) == 0;
        ::close(fd);
        struct statvfs disk = {};
        return left && ::statvfs(path().toLocal8Bit().constData(), &disk) == 0 &&
               disk.f_bavail * disk.f_bsize == fsblkcnt_t(pages * page.size());
    }

    // Takes every inode left with empty files of its own, so no new file can be made there.
    bool takeEveryInode() const {
        for (int n = 0; n < 100000; ++n) {
            const int fd = ::open((path() + QStringLiteral("/inode%1").arg(n)).toLocal8Bit().constData(),
                                  O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (fd < 0)
                return errno == ENOSPC;
            ::close(fd);
        }
        return false;
    }

    // From now on the file system takes no write at all.
    bool makeReadOnly() const {
        return ::mount(nullptr, path().toLocal8Bit().constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) ==
               0;
    }

    static QString cause(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

  private:
    QTemporaryDir m_mountPoint;
    QString m_refusal;
    bool m_mounted = false;
};
