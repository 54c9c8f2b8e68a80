#pragma once
#include "platform/platform_error.h"
#include <QByteArray>
#include <QObject>
#include <QString>
#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <sys/types.h>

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
    // `stop` is raised (its screen closing) or when the port closes. Frames reach the line whole
    // and in the order asked, whatever the nesting of the handlers that asked them: a frame asked
    // while others wait goes behind them. A frame fails when the line takes nothing for
    // writeTimeoutMs() while it waits (a stopped adapter, flow control held), or when its stop
    // is raised; asked with its stop raised already, it goes only if the line takes it at once.
    // What a failed frame had not handed to the system is dropped, never sent later; what it had
    // handed stays.
    PlatformError Output(const QByteArray& bytes, const WaitStop* stop = nullptr);
    static constexpr int DefaultWriteTimeoutMs = 5000;
    int writeTimeoutMs() const { return m_writeTimeoutMs; }
    void setWriteTimeoutMs(int ms) { m_writeTimeoutMs = std::max(1, ms); }
    // A frame is waiting for the line.
    bool writeWaiting() const { return !m_writes.empty(); }
    // The call that hands bytes to the system: write(2) unless a test gives one that takes only a
    // part of a frame, as a real line does when it frees room a few bytes at a time.
    using LineWrite = std::function<ssize_t(int fd, const char* bytes, size_t count)>;
    void setLineWrite(LineWrite write);

    // What is kept of the input, so that a babbling device costs bounded memory: the head (the
    // bytes the next reads take, where a reply's lead and the characters after it wait) is never
    // pushed out by what follows it; past the bound only the newest bytes behind it are kept. A
    // read never joins characters across the stretch dropped between the two.
    static constexpr int KeptInputBytes = 4096;
    static constexpr int KeptHeadBytes = 2048;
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

  private:
    struct Write;
    void pullPending();
    void takeArrivals();
    void keep(const QByteArray& bytes);
    void forgetInput();
    void lineError(int error);
    void closeLostLine();
    PlatformError takeLoss();
    void closeLine(const PlatformError& forWrite);
    void pump();
    void finish(Write& write, const PlatformError& outcome);
    void endWrite(Write& write, const PlatformError& outcome);
    void lineTookBytes();
    QSerialPort* m_port;
    QSocketNotifier* m_room; // watches for room on the line while the first frame waits for it
    int m_commPort = 1;
    QString m_settings = QStringLiteral("9600,n,8,1");
    int m_inputLen = 0;
    QByteArray m_input;  // the waiting bytes from where the next read starts
    QByteArray m_newest; // when a stretch was dropped behind m_input: the newest bytes after it
    bool m_dropped = false;
    // A read took a reply's lead as the last byte before the dropped stretch: what follows the
    // stretch is not that reply's, so the next read takes nothing.
    bool m_leadBeforeDrop = false;
    // Noticed: the line has hung up, its port not yet closed; Untold: closed, the loss not told.
    enum class Loss { None, Noticed, Untold };
    Loss m_loss = Loss::None;
    int m_sends = 0;
    std::deque<Write*> m_writes; // in the order asked; the first one's frame goes to the line
    bool m_pumping = false;
    int m_writeTimeoutMs = DefaultWriteTimeoutMs;
    LineWrite m_lineWrite;
};
