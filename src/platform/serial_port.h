#pragma once
#include "platform/platform_error.h"
#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

class QSerialPort;
class QSocketNotifier;
class WaitStop;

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

    // Writes the whole frame and waits until the system holds all of it, so a close right after
    // loses nothing. The wait is live (the event loop runs, as in WaitMs) and ends early when
    // `stop` is raised (its screen closing; raised already: nothing is waited for), when a frame
    // written from inside the wait takes the line, or when the port closes. A line that takes
    // nothing for WriteTimeoutMs (a stopped adapter, flow control held) fails the write too. What
    // a failed write had not handed to the system is dropped, never sent later.
    static constexpr int WriteTimeoutMs = 5000;
    PlatformError Output(const QByteArray& bytes, const WaitStop* stop = nullptr);

    // What is kept of the input: the newest bytes, enough for the longest reply a screen reads
    // (35 characters) and a few that trail it. Noise costs no memory, and a reply that follows
    // it is not held up behind it.
    static constexpr int KeptInputBytes = 64;
    void setInputLen(int length) { m_inputLen = length; } // 0: everything waiting
    int InputLen() const { return m_inputLen; }
    QByteArray Input(); // up to InputLen waiting bytes, never waits
    int InBufferCount();
    void clearInBuffer();

    QString devicePath() const;
    static QString devicePathFor(int port);

    // The loss of the device not told yet (8008), and from now on told; nullopt when there is none.
    std::optional<PlatformError> takeUntoldLoss();

  signals:
    // Bytes have arrived from the line (from the event loop, or from inside a read or write that
    // took them). It comes once per arrival: bytes already waiting bring no second signal.
    void readyRead();
    // The device went away (a hang-up: unplugged, its far end closed) while no write was under
    // way: the port has been closed, and the loss waits to be told, once, by whichever comes
    // first: takeUntoldLoss, or the next write (which returns it as its own failure). A write
    // that finds the device gone returns the loss itself, and no signal comes. The next open
    // opens the device again and forgets a loss of the old line still untold.
    void deviceLost();

  private:
    enum class Room { Ready, Quitting };
    void pullPending();
    void takeArrivals();
    void keep(const QByteArray& bytes);
    void lineError(int error);
    void closeLostLine();
    PlatformError takeLoss();
    void closeLine();
    Room waitForRoom(int fd, const WaitStop* stop, int ms);
    QSerialPort* m_port;
    int m_commPort = 1;
    QString m_settings = QStringLiteral("9600,n,8,1");
    int m_inputLen = 0;
    QByteArray m_buffer;
    // Noticed: the line has hung up, its port not yet closed; Untold: closed, the loss not told.
    enum class Loss { None, Noticed, Untold };
    Loss m_loss = Loss::None;
    quint64 m_session = 0;           // counts opens and closes: a write outlived by its line fails
    quint64 m_writeTicket = 0;       // the write that holds the line
    WaitStop* m_writeWake = nullptr; // the innermost write's wait, while one waits
    QSocketNotifier* m_writeRoom = nullptr;
};
