#include "platform/serial_port.h"
#include "platform/wait_ms.h"

#include <QPointer>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>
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

PlatformError closedUnderWrite() {
    return writeFailed(QStringLiteral("the port was closed before the frame was written"));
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
    closeLine(closedUnderWrite());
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
    m_replyUnderWay = false;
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
    closeLine(closedUnderWrite());
}

// One frame on its way to the line. It lives on the stack of the Output that writes it; the line
// moves it on from the event loop (room on the line, its time running out, its stop raised), so
// that it goes on while a handler that runs inside its wait writes a frame of its own.
struct SerialPort::Write {
    Write(const QByteArray& frame, const WaitStop* stopper, int fd)
        : bytes(frame), stop(stopper), room(qintptr(fd), QSocketNotifier::Write) {
        room.setEnabled(false);
        quiet.setSingleShot(true);
        quiet.setTimerType(Qt::PreciseTimer); // a coarse timer may end the wait early
    }
    const QByteArray& bytes;
    const WaitStop* stop;
    qsizetype done = 0; // handed to the system
    std::optional<PlatformError> outcome;
    QSocketNotifier room; // enabled while the line is full
    QTimer quiet;         // runs while the line takes nothing
    WaitStop ended;
};

void SerialPort::closeLine(const PlatformError& forWrite) {
    ++m_session;
    if (m_holder)
        endWrite(*m_holder, forWrite); // its notifier stops watching before the descriptor closes
    if (m_port->isOpen())
        m_port->close();
    m_buffer.clear();
    m_replyUnderWay = false;
    emit lineFreed(); // writes waiting behind find the line gone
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
    // Not from inside the serial layer's own read: the port is closed once that has returned.
    QMetaObject::invokeMethod(this, &SerialPort::closeLostLine, Qt::QueuedConnection);
}

void SerialPort::closeLostLine() {
    if (m_loss != Loss::Noticed)
        return; // a write told it first
    if (m_holder) {
        takeLoss(); // the write under way fails with it, and tells it
        return;
    }
    closeLine(closedUnderWrite()); // a dead descriptor left open would keep the processor busy
    m_loss = Loss::Untold;
    if (m_sends == 0)
        emit deviceLost();
}

void SerialPort::endSend() {
    if (m_sends > 0 && --m_sends == 0 && m_loss == Loss::Untold)
        emit deviceLost();
}

std::optional<PlatformError> SerialPort::takeUntoldLoss() {
    if (m_loss == Loss::None)
        return std::nullopt;
    return takeLoss();
}

PlatformError SerialPort::takeLoss() {
    m_loss = Loss::None;
    closeLine(deviceGone());
    return deviceGone();
}

void SerialPort::setLineWrite(LineWrite write) {
    m_lineWrite = std::move(write);
}

PlatformError SerialPort::Output(const QByteArray& bytes, const WaitStop* stop) {
    if (m_loss != Loss::None)
        return takeLoss();
    if (!m_port->isOpen())
        return serialError(QSerialPort::NotOpenError, {});
    if (bytes.isEmpty())
        return {};
    const QPointer<SerialPort> self(this);
    const quint64 session = m_session;
    // Behind a frame the system has taken a part of: the rest of that frame goes first.
    while (m_holder && m_holder->done > 0) {
        if (stop && stop->raised())
            return frameDropped();
        WaitStop look;
        connect(this, &SerialPort::lineFreed, &look, &WaitStop::raise);
        if (stop)
            connect(stop, &WaitStop::raisedNow, &look, &WaitStop::raise);
        ++m_queued;
        const bool whole = WaitMs(m_writeTimeoutMs, &look);
        if (!self)
            return frameDropped();
        --m_queued;
        if (!whole && !look.raised())
            return frameDropped(); // the application is quitting
        if (session != m_session)
            return closedUnderWrite();
    }
    // A write that has handed nothing gives the line to this one.
    if (m_holder)
        endWrite(*m_holder,
                 writeFailed(QStringLiteral("a later frame took the line before the device took this one")));

    Write mine(bytes, stop, int(m_port->handle()));
    connect(&mine.room, &QSocketNotifier::activated, &mine.ended, [this, &mine] {
        mine.room.setEnabled(false);
        if (m_holder == &mine)
            push();
    });
    connect(&mine.quiet, &QTimer::timeout, &mine.ended, [this, &mine] {
        endWrite(mine, writeFailed(QStringLiteral("the device took nothing for %1 seconds")
                                       .arg(QString::number(m_writeTimeoutMs / 1000.0))));
    });
    if (stop)
        connect(stop, &WaitStop::raisedNow, &mine.ended, [this, &mine] { endWrite(mine, frameDropped()); });
    m_holder = &mine;
    push();
    while (!mine.outcome) {
        const bool whole = WaitMs(m_writeTimeoutMs, &mine.ended);
        if (!self)
            return frameDropped();
        if (!whole && !mine.ended.raised())
            endWrite(mine, frameDropped()); // the application is quitting
    }
    return *mine.outcome;
}

// Hands the system as much of the holder's frame as it takes now. Written straight to the line:
// bytes the serial layer buffered would go out after a failure.
void SerialPort::push() {
    Write& write = *m_holder;
    const int fd = int(m_port->handle());
    for (;;) {
        const char* from = write.bytes.constData() + write.done;
        const auto count = size_t(write.bytes.size() - write.done);
        const ssize_t n = m_lineWrite ? m_lineWrite(fd, from, count) : ::write(fd, from, count);
        if (n > 0) {
            write.done += n;
            if (write.done == write.bytes.size())
                return endWrite(write, {});
            if (write.quiet.isActive())
                write.quiet.start(m_writeTimeoutMs); // a slow line that still takes bytes is no failure
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            const int cause = errno;
            if (lineHungUp(fd))
                takeLoss(); // ends this write with the loss, which it tells
            else
                endWrite(write, writeFailed(qt_error_string(cause)));
            return;
        }
        // The system holds all it will take for now (the device is not reading).
        if (write.stop && write.stop->raised())
            return endWrite(write, frameDropped());
        write.room.setEnabled(true);
        if (!write.quiet.isActive())
            write.quiet.start(m_writeTimeoutMs);
        return;
    }
}

void SerialPort::endWrite(Write& write, const PlatformError& outcome) {
    if (write.outcome)
        return;
    write.outcome = outcome;
    write.room.setEnabled(false);
    write.quiet.stop();
    if (m_holder == &write)
        m_holder = nullptr;
    write.ended.raise();
    emit lineFreed();
}

void SerialPort::takeArrivals() {
    keep(m_port->readAll());
    emit readyRead();
}

void SerialPort::keep(const QByteArray& bytes) {
    const qsizetype room = KeptInputBytes - m_buffer.size();
    if (bytes.size() <= room)
        m_buffer += bytes;
    else if (m_replyUnderWay)
        m_buffer += bytes.left(room);
    else if (bytes.size() >= KeptInputBytes)
        m_buffer = bytes.right(KeptInputBytes);
    else
        m_buffer.remove(0, bytes.size() - room).append(bytes);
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
    m_replyUnderWay = out.endsWith('*');
    return out;
}

int SerialPort::InBufferCount() {
    pullPending();
    return int(m_buffer.size());
}

void SerialPort::clearInBuffer() {
    pullPending();
    m_buffer.clear();
    m_replyUnderWay = false;
}

void SerialPort::dropBefore(char lead) {
    pullPending();
    const qsizetype at = m_buffer.indexOf(lead);
    m_buffer.remove(0, at < 0 ? m_buffer.size() : at);
    m_replyUnderWay = false;
}
