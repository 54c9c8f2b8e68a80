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

SerialPort::SerialPort(QObject* parent)
    : QObject(parent), m_port(new QSerialPort(this)),
      m_room(new QSocketNotifier(QSocketNotifier::Write, this)) {
    connect(m_room, &QSocketNotifier::activated, this, [this] {
        m_room->setEnabled(false);
        pump();
    });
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
    forgetInput();
    m_loss = Loss::None; // a loss not told by now concerned a line that is gone
    if (!m_port->open(QIODevice::ReadWrite)) {
        const PlatformError e = serialError(m_port->error(), m_port->errorString());
        m_port->clearError();
        return e;
    }
    m_room->setSocket(m_port->handle()); // leaves it disabled until a frame waits for room
    m_port->clearError();                // control-line requests a pseudo-terminal refuses are no failure
    return {};
}

void SerialPort::close() {
    closeLine(closedUnderWrite());
}

// One frame asked of the line. It lives on the stack of the Output that asked it; the event loop
// moves the frames on (room on the line, a frame's time running out, its stop raised), so that
// they go on, first asked first, whatever handlers run inside the waits of their Outputs.
struct SerialPort::Write {
    Write(const QByteArray& frame, const WaitStop* stopper) : bytes(frame), stop(stopper) {
        quiet.setSingleShot(true);
        quiet.setTimerType(Qt::PreciseTimer); // a coarse timer may end the wait early
    }
    const QByteArray& bytes;
    const WaitStop* stop;
    qsizetype done = 0; // handed to the system
    std::optional<PlatformError> outcome;
    QTimer quiet; // runs while the line takes nothing, this frame waiting
    WaitStop ended;
    // Its stop's and its timer's handlers: they go when it ends, or with the port.
    QMetaObject::Connection onStop, onQuiet;
};

void SerialPort::closeLine(const PlatformError& forWrite) {
    m_room->setEnabled(false); // it stops watching before the descriptor closes
    // The frame on the line ends with the reason; those behind it find the line gone.
    for (bool first = true; !m_writes.empty(); first = false)
        finish(*m_writes.front(), first ? forWrite : closedUnderWrite());
    if (m_port->isOpen())
        m_port->close();
    forgetInput();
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
    if (!m_writes.empty()) {
        takeLoss(); // the frame on the line fails with it, and tells it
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
    // Its screen has closed: it may not wait behind other frames.
    if (stop && stop->raised() && !m_writes.empty())
        return frameDropped();
    const QPointer<SerialPort> self(this);
    Write mine(bytes, stop);
    mine.onQuiet = connect(&mine.quiet, &QTimer::timeout, this, [this, &mine] {
        endWrite(mine, writeFailed(QStringLiteral("the device took nothing for %1 seconds")
                                       .arg(QString::number(m_writeTimeoutMs / 1000.0))));
    });
    if (stop)
        mine.onStop =
            connect(stop, &WaitStop::raisedNow, this, [this, &mine] { endWrite(mine, frameDropped()); });
    m_writes.push_back(&mine);
    mine.quiet.start(m_writeTimeoutMs);
    if (m_writes.size() == 1)
        pump();
    while (!mine.outcome) {
        const bool whole = WaitMs(m_writeTimeoutMs, &mine.ended);
        if (!self) // the port's end has ended this frame and cut its handlers
            return mine.outcome.value_or(closedUnderWrite());
        if (!whole && !mine.ended.raised())
            endWrite(mine, frameDropped()); // the application is quitting
    }
    return *mine.outcome;
}

// Hands the system as much as it takes now of the waiting frames, first asked first, each whole
// before the next. Written straight to the line: bytes the serial layer buffered would go out
// after a failure.
void SerialPort::pump() {
    if (m_pumping)
        return; // the pump under way goes on to the next frame itself
    m_pumping = true;
    while (!m_writes.empty()) {
        Write& write = *m_writes.front();
        const int fd = int(m_port->handle());
        const char* from = write.bytes.constData() + write.done;
        const auto count = size_t(write.bytes.size() - write.done);
        const ssize_t n = m_lineWrite ? m_lineWrite(fd, from, count) : ::write(fd, from, count);
        if (n > 0) {
            write.done += n;
            lineTookBytes();
            if (write.done == write.bytes.size())
                finish(write, {});
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            const int cause = errno;
            if (lineHungUp(fd)) {
                m_pumping = false;
                takeLoss(); // ends every frame, the first with the loss, which it tells
                return;
            }
            finish(write, writeFailed(qt_error_string(cause)));
            continue;
        }
        // The system holds all it will take for now (the device is not reading).
        if (write.stop && write.stop->raised()) {
            finish(write, frameDropped());
            continue;
        }
        m_room->setEnabled(true);
        break;
    }
    m_pumping = false;
}

// The line took bytes: no waiting frame has yet waited its time out on a line that takes nothing.
void SerialPort::lineTookBytes() {
    for (Write* waiting : m_writes)
        waiting->quiet.start(m_writeTimeoutMs);
}

void SerialPort::finish(Write& write, const PlatformError& outcome) {
    if (write.outcome)
        return;
    write.outcome = outcome;
    write.quiet.stop();
    disconnect(write.onQuiet);
    disconnect(write.onStop);
    const auto at = std::find(m_writes.begin(), m_writes.end(), &write);
    if (at == m_writes.begin())
        m_room->setEnabled(false);
    if (at != m_writes.end())
        m_writes.erase(at);
    write.ended.raise();
}

// A frame ended from outside the pump (its time, its stop): the next one takes the line.
void SerialPort::endWrite(Write& write, const PlatformError& outcome) {
    if (write.outcome)
        return;
    finish(write, outcome);
    if (m_port->isOpen() && !m_writes.empty() && !m_room->isEnabled())
        pump();
}

void SerialPort::takeArrivals() {
    keep(m_port->readAll());
    emit readyRead();
}

// The head of the input (what the next reads take) stays whatever follows it; past the bound the
// bytes behind it give way to the newest, each arrival costing its own bytes only.
void SerialPort::keep(const QByteArray& bytes) {
    constexpr qsizetype NewestKept = KeptInputBytes - KeptHeadBytes;
    if (!m_dropped) {
        m_input += bytes;
        if (m_input.size() <= KeptInputBytes)
            return;
        m_newest = m_input.right(NewestKept);
        m_input.truncate(KeptHeadBytes);
        m_dropped = true;
    } else if (bytes.size() >= NewestKept) {
        m_newest = bytes.right(NewestKept);
    } else {
        m_newest += bytes;
        if (m_newest.size() > NewestKept)
            m_newest.remove(0, m_newest.size() - NewestKept);
    }
}

void SerialPort::forgetInput() {
    m_input.clear();
    m_newest.clear();
    m_dropped = false;
    m_leadBeforeDrop = false;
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
    if (std::exchange(m_leadBeforeDrop, false))
        return {};
    const qsizetype n = m_inputLen <= 0 ? m_input.size() : std::min<qsizetype>(m_inputLen, m_input.size());
    const QByteArray out = m_input.left(n);
    m_input.remove(0, n);
    // A read ends where the stretch was dropped; the next one starts past it.
    if (m_input.isEmpty() && m_dropped) {
        m_input = std::exchange(m_newest, {});
        m_dropped = false;
        m_leadBeforeDrop = out.endsWith('*');
    }
    return out;
}

int SerialPort::InBufferCount() {
    pullPending();
    return int(m_input.size() + m_newest.size());
}

void SerialPort::clearInBuffer() {
    pullPending();
    forgetInput();
}

void SerialPort::dropBefore(char lead) {
    pullPending();
    m_leadBeforeDrop = false;
    qsizetype at = m_input.indexOf(lead);
    if (at < 0 && m_dropped) {
        m_input = std::exchange(m_newest, {});
        m_dropped = false;
        at = m_input.indexOf(lead);
    }
    m_input.remove(0, at < 0 ? m_input.size() : at);
}
