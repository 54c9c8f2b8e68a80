#include "platform/serial_port.h"

#include <QSerialPort>
#include <array>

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

} // namespace

SerialPort::SerialPort(QObject* parent) : QObject(parent), m_port(new QSerialPort(this)) {
    connect(m_port, &QSerialPort::readyRead, this, &SerialPort::readyRead);
}

SerialPort::~SerialPort() {
    if (m_port->isOpen())
        m_port->close();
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
    if (!m_port->open(QIODevice::ReadWrite)) {
        const PlatformError e = serialError(m_port->error(), m_port->errorString());
        m_port->clearError();
        return e;
    }
    m_port->clearError(); // control-line requests a pseudo-terminal refuses are no failure
    return {};
}

void SerialPort::close() {
    if (m_port->isOpen())
        m_port->close();
    m_buffer.clear();
}

PlatformError SerialPort::Output(const QByteArray& bytes) {
    if (!m_port->isOpen())
        return serialError(QSerialPort::NotOpenError, {});
    qint64 written = m_port->write(bytes);
    if (written != bytes.size()) {
        const PlatformError e = serialError(QSerialPort::WriteError, m_port->errorString());
        m_port->clearError();
        return e;
    }
    // The frame leaves before the call returns: a datagram or a close that follows comes after it.
    while (m_port->bytesToWrite() > 0) {
        if (!m_port->waitForBytesWritten(WriteTimeoutMs)) {
            const PlatformError e = serialError(QSerialPort::WriteError, m_port->errorString());
            m_port->clearError();
            return e;
        }
    }
    return {};
}

void SerialPort::pullPending() {
    if (!m_port->isOpen())
        return;
    m_port->waitForReadyRead(0); // takes what the system holds without waiting
    m_buffer += m_port->readAll();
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
