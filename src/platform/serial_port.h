#pragma once
#include "platform/platform_error.h"
#include <QByteArray>
#include <QObject>
#include <QString>
#include <algorithm>
#include <functional>
#include <optional>
#include <sys/types.h>

class QSerialPort;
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
    // `stop` is raised (its screen closing; raised already: nothing is waited for) or when the
    // port closes. A line that takes nothing for writeTimeoutMs() (a stopped adapter, flow
    // control held) fails the write too. What a failed write had not handed to the system is
    // dropped, never sent later; what it had handed stays.
    // Two frames never mix on the line: a frame written from inside another's wait (a handler
    // that ran there) waits for that write to end when the system has taken part of its frame,
    // and otherwise takes the line from it (the earlier frame then fails, nothing of it sent).
    PlatformError Output(const QByteArray& bytes, const WaitStop* stop = nullptr);
    static constexpr int DefaultWriteTimeoutMs = 5000;
    int writeTimeoutMs() const { return m_writeTimeoutMs; }
    void setWriteTimeoutMs(int ms) { m_writeTimeoutMs = std::max(1, ms); }
    // A write is waiting: for the line to take its frame, or for the write ahead of it.
    bool writeWaiting() const { return m_holder != nullptr || m_queued > 0; }
    // The call that hands bytes to the system: write(2) unless a test gives one that takes only a
    // part of a frame, as a real line does when it frees room a few bytes at a time.
    using LineWrite = std::function<ssize_t(int fd, const char* bytes, size_t count)>;
    void setLineWrite(LineWrite write);

    // What is kept of the input: far more than a device can send between two reads at the
    // fastest rate the port takes (256000 baud is about 1 KB in 40 ms), so noise costs bounded
    // memory and never pushes out a reply. Past the bound the oldest bytes go, unless a read has
    // just taken a reply's lead ("*"): the characters behind it are what the next read takes, so
    // then the newest arrivals go instead.
    static constexpr int KeptInputBytes = 4096;
    void setInputLen(int length) { m_inputLen = length; } // 0: everything waiting
    int InputLen() const { return m_inputLen; }
    QByteArray Input(); // up to InputLen waiting bytes, never waits
    int InBufferCount();
    void clearInBuffer();
    // Discards the waiting bytes ahead of the first `lead` (all of them when none waits).
    void dropBefore(char lead);

    QString devicePath() const;
    static QString devicePathFor(int port);

    // Sends under way (a plan, and the plans nested in its pauses), counted so that a device lost
    // meanwhile is told by them: their next write returns the loss as its own failure, or, when
    // no write comes, deviceLost is signalled as the outermost send ends.
    void beginSend() { ++m_sends; }
    void endSend();
    bool sendUnderWay() const { return m_sends > 0; }
    // The loss of the device not told yet (8008), and from now on told; nullopt when there is none.
    std::optional<PlatformError> takeUntoldLoss();

  signals:
    // Bytes have arrived from the line (from the event loop, or from inside a read or write that
    // took them). It comes once per arrival: bytes already waiting bring no second signal.
    void readyRead();
    // The device went away (a hang-up: unplugged, its far end closed), the port has been closed,
    // and no write or send under way tells the loss: it is to be told now (takeUntoldLoss). It
    // comes at once when the loss is noticed with no send under way, or as the outermost send
    // ends. The next open opens the device again and forgets a loss of the old line still untold.
    void deviceLost();
    // A write ended or the line closed: writes waiting for the line look again.
    void lineFreed();

  private:
    struct Write;
    void pullPending();
    void takeArrivals();
    void keep(const QByteArray& bytes);
    void lineError(int error);
    void closeLostLine();
    PlatformError takeLoss();
    void closeLine(const PlatformError& forWrite);
    void push();
    void endWrite(Write& write, const PlatformError& outcome);
    QSerialPort* m_port;
    int m_commPort = 1;
    QString m_settings = QStringLiteral("9600,n,8,1");
    int m_inputLen = 0;
    QByteArray m_buffer;
    bool m_replyUnderWay = false; // the last read took a "*": the bytes at the head follow it
    // Noticed: the line has hung up, its port not yet closed; Untold: closed, the loss not told.
    enum class Loss { None, Noticed, Untold };
    Loss m_loss = Loss::None;
    int m_sends = 0;
    quint64 m_session = 0;     // counts opens and closes: a write outlived by its line fails
    Write* m_holder = nullptr; // the write whose frame goes to the line now
    int m_queued = 0;          // writes waiting behind a frame the system has taken a part of
    int m_writeTimeoutMs = DefaultWriteTimeoutMs;
    LineWrite m_lineWrite;
};
