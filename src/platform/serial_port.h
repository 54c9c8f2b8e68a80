#pragma once
#include "platform/platform_error.h"
#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;

// The program's one serial line, with the members the screens use. COM<n> is /dev/ttyS<n-1>,
// or the device that the environment variable PELLIX_COM<n> names.
class SerialPort : public QObject {
    Q_OBJECT
  public:
    explicit SerialPort(QObject* parent = nullptr);
    ~SerialPort() override;

    int CommPort() const { return m_commPort; }
    bool setCommPort(int port); // refused (false) while open or outside 1..16
    QString Settings() const { return m_settings; }
    bool setSettings(const QString& settings); // "9600,n,8,1"; refused (false) when not standard

    bool PortOpen() const;
    PlatformError open();
    void close(); // closing cannot fail

    // Writes the whole frame and waits until it has left, so a close right after loses nothing.
    // A line that takes nothing for this long (a stopped adapter, flow control held) is a failed write.
    static constexpr int WriteTimeoutMs = 5000;
    PlatformError Output(const QByteArray& bytes);

    void setInputLen(int length) { m_inputLen = length; } // 0: everything waiting
    int InputLen() const { return m_inputLen; }
    QByteArray Input(); // up to InputLen waiting bytes, never waits
    int InBufferCount();
    void clearInBuffer();

    QString devicePath() const;
    static QString devicePathFor(int port);

  signals:
    // Bytes have arrived from the line (from the event loop, or from inside a read or write that
    // took them). It comes once per arrival: bytes already waiting bring no second signal.
    void readyRead();

  private:
    void pullPending();
    QSerialPort* m_port;
    int m_commPort = 1;
    QString m_settings = QStringLiteral("9600,n,8,1");
    int m_inputLen = 0;
    QByteArray m_buffer;
};
