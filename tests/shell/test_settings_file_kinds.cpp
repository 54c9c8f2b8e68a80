#include "shell/app_context.h"
#include "shell/main_window.h"
#include "shell/program_values.h"
#include "support/message_recorder.h"
#include "support/test_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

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

// What the file is, by its own name (a link not followed): kind, size, inode, the time of its last
// change, and a link's target.
QString identity(const QString& path) {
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

} // namespace

// Settings files of kinds that are not plain files of settings, met by the program's start.
class TestSettingsFileKinds : public QObject {
    Q_OBJECT
  private slots:
    // A settings file that is a pipe, a file far larger than any settings file (a sparse one), or a
    // link to an endless device: the file is not read, the start finishes with what it has (the
    // defaults), one message names the file and why, and the file is left as it was.
    void fileThatNeverEndsIsNotRead_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        for (const char* file : {"pellix.conf", "data.ini"}) {
            const QString name = QString::fromLatin1(file);
            const QString bound = name == QLatin1String("data.ini") ? QStringLiteral("larger than 128 MB")
                                                                    : QStringLiteral("larger than 1 MB");
            QTest::addRow("%s, a pipe", file) << name << "pipe"
                                              << "not a regular file";
            QTest::addRow("%s, a sparse file of 16 GB", file) << name << "sparse" << bound;
            QTest::addRow("%s, a link to /dev/zero", file) << name << "device"
                                                           << "not a regular file";
        }
    }
    void fileThatNeverEndsIsNotRead() {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        const bool dataIni = file == QLatin1String("data.ini");
        TestFolder folder(!dataIni);
        const QString path = folder.path() + u'/' + file;
        QFile::remove(path);
        if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("sparse")) {
            QFile sparse(path);
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            QVERIFY(sparse.resize(qint64(16) << 30));
        } else {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        }
        const QString before = identity(path);

        MessageRecorder messages;
        {
            std::optional<PipeRelease> release;
            if (kind == QLatin1String("pipe"))
                release.emplace(path);
            const AddressSpaceBound bound;
            MainWindow window;
            if (dataIni) {
                QCOMPARE(values().CurrentRemoteIP, QStringLiteral("255.255.255.255"));
            } else {
                QCOMPARE(window.pos(), QPoint(1000 / 15, 1000 / 15));
            }
            window.show();
            window.move(window.pos() + QPoint(20, 10)); // a place to save
            window.close();
            QVERIFY2(!release || !release->released(), "the start waited on the pipe");
        }
        QCOMPARE(messages.messages.size(), 1);
        const QString text = messages.messages[0].text;
        QVERIFY2(text.contains(file) && text.contains(QStringLiteral("cannot be read: ") + cause),
                 qPrintable(text));
        QCOMPARE(identity(path), before);
    }

    // A settings file that is a link to a file not made yet: the program makes the file the link
    // names, and the link stays.
    void linkToAMissingFileIsWrittenThrough_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("pellix.conf") << "pellix.conf" << QByteArray("[Settings]\nMainHeight=");
        QTest::newRow("data.ini") << "data.ini" << QByteArray("[CommMethod]\nALARM_DELAY=1000\n");
    }
    void linkToAMissingFileIsWrittenThrough() {
        QFETCH(QString, file);
        QFETCH(QByteArray, written);
        TestFolder folder(file != QLatin1String("data.ini"));
        const QString path = folder.path() + u'/' + file;
        QFile::remove(path);
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("real")));
        QVERIFY(QFile::link(QStringLiteral("real/") + file, path));
        MessageRecorder messages;
        {
            MainWindow window;
            window.show();
            window.close();
        }
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.messages.value(0).text));
        QVERIFY(QFileInfo(path).isSymLink());
        QVERIFY2(bytesOf(folder.path() + QStringLiteral("/real/") + file).startsWith(written),
                 bytesOf(folder.path() + QStringLiteral("/real/") + file).constData());
    }
};

QTEST_MAIN(TestSettingsFileKinds)
#include "test_settings_file_kinds.moc"
