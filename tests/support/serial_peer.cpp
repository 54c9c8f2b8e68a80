#include "support/serial_peer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// Lines whose peer has gone while the program still holds them open. A line goes back to the
// system only once the program has closed it too: the serial layer removes its lock file only
// after closing the line, so a line given back earlier can reach a test running beside this one
// while the lock still stands, and that test's open fails.
std::vector<int>& heldMasters() {
    static std::vector<int> masters;
    return masters;
}

// No end of the line open on the program's side (nor ours) any more.
bool programHasClosed(int master) {
    pollfd look{master, 0, 0}; // a hang-up is reported whatever is asked
    return ::poll(&look, 1, 0) == 1 && (look.revents & POLLHUP);
}

void releaseClosedLines() {
    std::erase_if(heldMasters(), [](int master) {
        if (!programHasClosed(master))
            return false;
        ::close(master);
        return true;
    });
}

} // namespace

QByteArray lineNoise(qsizetype size) {
    QByteArray noise(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        noise[i] = char(0x80 + i % 0x80);
    return noise;
}

SerialPeer::SerialPeer(int port) : m_port(port) {
    releaseClosedLines();
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
        qFatal("serial peer: openpty failed");
    termios t{};
    tcgetattr(m_slave, &t);
    cfmakeraw(&t);
    tcsetattr(m_slave, TCSANOW, &t);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_slavePath = QString::fromLocal8Bit(name);
    // Our own slave descriptor stays open, so the line does not hang up when the program closes it.
    qputenv(qPrintable(QStringLiteral("PELLIX_COM%1").arg(port)), name);
}

SerialPeer::~SerialPeer() {
    qunsetenv(qPrintable(QStringLiteral("PELLIX_COM%1").arg(m_port)));
    ::close(m_slave);
    if (m_master < 0) // hung up: nothing of the line is ours any more
        releaseClosedLines();
    else if (programHasClosed(m_master))
        ::close(m_master);
    else
        heldMasters().push_back(m_master); // the program's port stays as it was, no hang-up
    releaseClosedLines();
}

QByteArray SerialPeer::takeAvailable() {
    QByteArray out;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    received += out;
    return out;
}

bool SerialPeer::waitForBytes(int count, int timeoutMs) {
    return QTest::qWaitFor(
        [&] {
            takeAvailable();
            return received.size() >= count;
        },
        timeoutMs);
}

QList<QByteArray> SerialPeer::frames(int length) const {
    QList<QByteArray> out;
    for (qsizetype i = 0; i + length <= received.size(); i += length)
        out.append(received.mid(i, length));
    return out;
}

void SerialPeer::write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR && errno != EAGAIN)
            return;
    }
}

void SerialPeer::flood(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno == EAGAIN)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        else if (n < 0 && errno != EINTR)
            return;
    }
}

qsizetype SerialPeer::fillLine() {
    // Our own end of the program's side writes into the same queue the program's frames take.
    const int flags = fcntl(m_slave, F_GETFL);
    fcntl(m_slave, F_SETFL, flags | O_NONBLOCK);
    const QByteArray filler(4096, '\0');
    qsizetype filled = 0;
    // A refusal is final once the line discipline's buffer on the device's side is full (until
    // the device reads, nothing moves on to make room) and a write of a single byte is refused
    // too (the system keeps small buffers aside that a short frame could still take).
    constexpr int DisciplineHolds = 4095;
    // Another kernel may hold the line's bytes otherwise: the test then fails here, not hangs.
    const QDeadlineTimer deadline(PatientWaitMs);
    for (bool disciplineFull = false;;) {
        if (deadline.hasExpired())
            qFatal("serial peer: the line was not seen full within %d ms (%lld bytes written; the "
                   "device's side never held %d)",
                   PatientWaitMs, static_cast<long long>(filled), DisciplineHolds);
        const size_t size = disciplineFull ? 1 : size_t(filler.size());
        const ssize_t n = ::write(m_slave, filler.constData(), size);
        if (n > 0) {
            filled += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (disciplineFull)
            break;
        int waiting = 0;
        ::ioctl(m_master, FIONREAD, &waiting);
        disciplineFull = waiting >= DisciplineHolds;
        if (!disciplineFull)
            QThread::yieldCurrentThread();
    }
    fcntl(m_slave, F_SETFL, flags);
    return filled;
}

void SerialPeer::hangUp() {
    ::close(m_master);
    m_master = -1;
}
