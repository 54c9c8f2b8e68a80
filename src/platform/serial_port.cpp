#include "platform/serial_port.h"
#include "platform/wait_ms.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QSerialPort>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace {

// The rates the serial control accepts; any other number is refused.
constexpr std::array<int, 16> StandardRates{110,   300,   600,   1200,  2400,  4800,   9600,   14400,
                                            19200, 28800, 38400, 56000, 57600, 115200, 128000, 256000};

struct LineSettings {
    int baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

std::optional<LineSettings> parseSettings(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    LineSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || std::find(StandardRates.begin(), StandardRates.end(), s.baud) == StandardRates.end())
        return std::nullopt;
    const QString parity = parts[1].trimmed().toLower();
    if (parity == QLatin1String("n"))
        s.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("e"))
        s.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("o"))
        s.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("m"))
        s.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("s"))
        s.parity = QSerialPort::SpaceParity;
    else
        return std::nullopt;
    const int data = parts[2].trimmed().toInt(&ok);
    if (!ok || data < 5 || data > 8)
        return std::nullopt;
    s.dataBits = QSerialPort::DataBits(data);
    const QString stop = parts[3].trimmed();
    if (stop == QLatin1String("1"))
        s.stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        s.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        s.stopBits = QSerialPort::TwoStop;
    else
        return std::nullopt;
    return s;
}

PlatformError serialError(QSerialPort::SerialPortError e, const QString& detail) {
    struct Entry {
        QSerialPort::SerialPortError error;
        int number;
        const char* text;
    };
    static const Entry table[] = {
        {QSerialPort::DeviceNotFoundError, 8002, "Invalid port number"},
        {QSerialPort::PermissionError, 8005, "Port already open or access denied"},
        {QSerialPort::OpenError, 8005, "Port already open"},
        {QSerialPort::WriteError, 8006, "Write to the serial port failed"},
        {QSerialPort::ReadError, 8007, "Read from the serial port failed"},
        {QSerialPort::ResourceError, 8008, "The serial device is no longer available"},
        {QSerialPort::UnsupportedOperationError, 8009, "Unsupported serial port setting"},
        {QSerialPort::TimeoutError, 8010, "Serial port timed out"},
        {QSerialPort::NotOpenError, ErrorNumber::SerialPortNotOpen,
         "Operation valid only when the port is open"},
    };
    for (const Entry& entry : table)
        if (entry.error == e)
            return {entry.number, detail.isEmpty()
                                      ? QString::fromLatin1(entry.text)
                                      : QString::fromLatin1(entry.text) + QStringLiteral(": ") + detail};
    return {8000, QStringLiteral("Serial port error: ") + detail};
}

// The line has hung up (its device unplugged, the far end of a pseudo-terminal closed): the
// descriptor then stays readable for ever, each read giving nothing.
bool lineHungUp(int fd) {
    pollfd look{fd, 0, 0}; // a hang-up or an error is reported whatever is asked
    return ::poll(&look, 1, 0) == 1 && (look.revents & (POLLHUP | POLLERR | POLLNVAL));
}

PlatformError deviceGone() {
    return serialError(QSerialPort::ResourceError, {});
}

PlatformError writeFailed(const QString& why) {
    return serialError(QSerialPort::WriteError, why);
}

// What was not handed to the system yet is dropped, never sent later.
PlatformError frameDropped() {
    return writeFailed(QStringLiteral("the frame was dropped before the device took it all"));
}

} // namespace

SerialPort::SerialPort(QObject* parent) : QObject(parent), m_port(new QSerialPort(this)) {
    // Every arrival is taken in at once and cut to what is kept, so the serial layer's own
    // buffer never grows either; its bound holds even while an arrival handler runs.
    m_port->setReadBufferSize(16 * 1024);
    connect(m_port, &QSerialPort::readyRead, this, &SerialPort::takeArrivals);
    connect(m_port, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { lineError(error); });
}

SerialPort::~SerialPort() {
    closeLine();
}

QString SerialPort::devicePathFor(int port) {
    const QString mapped = qEnvironmentVariable(qPrintable(QStringLiteral("PELLIX_COM%1").arg(port)));
    if (!mapped.isEmpty())
        return mapped;
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

QString SerialPort::devicePath() const {
    return devicePathFor(m_commPort);
}

bool SerialPort::setCommPort(int port) {
    if (m_port->isOpen() || port < 1 || port > 16)
        return false;
    m_commPort = port;
    return true;
}

bool SerialPort::setSettings(const QString& settings) {
    const auto parsed = parseSettings(settings);
    if (!parsed)
        return false;
    if (m_port->isOpen()) {
        m_port->setBaudRate(parsed->baud);
        m_port->setParity(parsed->parity);
        m_port->setDataBits(parsed->dataBits);
        m_port->setStopBits(parsed->stopBits);
    }
    m_settings = settings.trimmed();
    return true;
}

bool SerialPort::PortOpen() const {
    return m_port->isOpen();
}

PlatformError SerialPort::open() {
    if (m_port->isOpen())
        return serialError(QSerialPort::OpenError, {});
    const auto s = parseSettings(m_settings).value_or(LineSettings{});
    // By path: the port names COM1..COM8 are ours, not the system's.
    m_port->setPortName(devicePath());
    m_port->setBaudRate(s.baud);
    m_port->setParity(s.parity);
    m_port->setDataBits(s.dataBits);
    m_port->setStopBits(s.stopBits);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    m_buffer.clear();
    m_loss = Loss::None; // a loss not told by now concerned a line that is gone
    ++m_session;
    if (!m_port->open(QIODevice::ReadWrite)) {
        const PlatformError e = serialError(m_port->error(), m_port->errorString());
        m_port->clearError();
        return e;
    }
    m_port->clearError(); // control-line requests a pseudo-terminal refuses are no failure
    return {};
}

void SerialPort::close() {
    closeLine();
}

void SerialPort::closeLine() {
    ++m_session;
    // A write waiting for room ends; its notifier must not watch a descriptor that is closed.
    if (m_writeRoom)
        m_writeRoom->setEnabled(false);
    if (m_writeWake)
        m_writeWake->raise();
    if (m_port->isOpen())
        m_port->close();
    m_buffer.clear();
}

void SerialPort::lineError(int error) {
    // A read that failed or gave nothing: the line may have hung up (clearing an error or a
    // refused control-line request says nothing of the device).
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError &&
        error != QSerialPort::UnknownError)
        return;
    if (!m_port->isOpen() || m_loss != Loss::None || !lineHungUp(int(m_port->handle())))
        return;
    m_loss = Loss::Noticed;
    if (m_writeWake) {
        m_writeWake->raise(); // the write under way fails with it and tells it
        return;
    }
    // Not from inside the serial layer's own read: the port is closed once that has returned.
    QMetaObject::invokeMethod(this, &SerialPort::closeLostLine, Qt::QueuedConnection);
}

void SerialPort::closeLostLine() {
    if (m_loss != Loss::Noticed)
        return;  // a write told it first
    closeLine(); // a dead descriptor left open would keep the processor busy
    m_loss = Loss::Untold;
    emit deviceLost();
}

std::optional<PlatformError> SerialPort::takeUntoldLoss() {
    if (m_loss == Loss::None)
        return std::nullopt;
    return takeLoss();
}

PlatformError SerialPort::takeLoss() {
    m_loss = Loss::None;
    closeLine();
    return deviceGone();
}

PlatformError SerialPort::Output(const QByteArray& bytes, const WaitStop* stop) {
    if (m_loss != Loss::None)
        return takeLoss();
    if (!m_port->isOpen())
        return serialError(QSerialPort::NotOpenError, {});
    if (bytes.isEmpty())
        return {};
    // A frame written from inside another's wait (a handler that ran there) takes the line: the
    // earlier one is given up, so that the two never mix on the wire.
    if (m_writeRoom)
        m_writeRoom->setEnabled(false);
    if (m_writeWake)
        m_writeWake->raise();
    const quint64 ticket = ++m_writeTicket;
    const quint64 session = m_session;
    const QPointer<SerialPort> self(this);
    // Written straight to the line: bytes the serial layer buffered would go out after a failure.
    const int fd = int(m_port->handle());
    qsizetype done = 0;
    QDeadlineTimer quiet(WriteTimeoutMs);
    for (;;) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            if (done == bytes.size())
                return {};
            quiet.setRemainingTime(WriteTimeoutMs); // a slow line that still takes bytes is no failure
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            const int cause = errno;
            if (lineHungUp(fd))
                return takeLoss();
            return writeFailed(qt_error_string(cause));
        }
        // The system holds all it will take for now (the device is not reading).
        if (stop && stop->raised())
            return frameDropped();
        if (quiet.hasExpired())
            return writeFailed(
                QStringLiteral("the device took nothing for %1 seconds").arg(WriteTimeoutMs / 1000));
        const Room room = waitForRoom(fd, stop, int(std::max<qint64>(1, quiet.remainingTime())));
        if (!self || room == Room::Quitting)
            return frameDropped();
        if (m_loss == Loss::Noticed && session == m_session)
            return takeLoss();
        if (session != m_session)
            return writeFailed(QStringLiteral("the port was closed before the frame was written"));
        if (ticket != m_writeTicket)
            return writeFailed(QStringLiteral("a later frame took the line before the device took this one"));
    }
}

SerialPort::Room SerialPort::waitForRoom(int fd, const WaitStop* stop, int ms) {
    WaitStop wake;
    QSocketNotifier room(qintptr(fd), QSocketNotifier::Write);
    connect(&room, &QSocketNotifier::activated, &wake, [&room, &wake] {
        room.setEnabled(false);
        wake.raise();
    });
    if (stop)
        connect(stop, &WaitStop::raisedNow, &wake, &WaitStop::raise);
    WaitStop* outerWake = std::exchange(m_writeWake, &wake);
    QSocketNotifier* outerRoom = std::exchange(m_writeRoom, &room);
    const QPointer<SerialPort> self(this);
    const bool whole = WaitMs(ms, &wake);
    if (self) {
        m_writeWake = outerWake;
        m_writeRoom = outerRoom;
    }
    // The wait ended with neither its time up nor a reason raised: the application is quitting.
    return whole || wake.raised() ? Room::Ready : Room::Quitting;
}

void SerialPort::takeArrivals() {
    keep(m_port->readAll());
    emit readyRead();
}

void SerialPort::keep(const QByteArray& bytes) {
    if (bytes.size() >= KeptInputBytes) {
        m_buffer = bytes.right(KeptInputBytes);
        return;
    }
    m_buffer += bytes;
    if (m_buffer.size() > KeptInputBytes)
        m_buffer.remove(0, m_buffer.size() - KeptInputBytes);
}

void SerialPort::pullPending() {
    if (!m_port->isOpen() || m_loss != Loss::None)
        return;
    m_port->waitForReadyRead(0); // takes what the system holds without waiting (and signals it)
    if (!m_port->isOpen())
        return;
    keep(m_port->readAll());
    m_port->clearError();
}

QByteArray SerialPort::Input() {
    pullPending();
    const int n = m_inputLen <= 0 ? int(m_buffer.size()) : std::min<int>(m_inputLen, int(m_buffer.size()));
    const QByteArray out = m_buffer.left(n);
    m_buffer.remove(0, n);
    return out;
}

int SerialPort::InBufferCount() {
    pullPending();
    return int(m_buffer.size());
}

void SerialPort::clearInBuffer() {
    pullPending();
    m_buffer.clear();
}
