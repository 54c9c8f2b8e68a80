#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QTimer;
class SerialPort;
class WaitStop;

// How a screen reads a device's reply from the serial line. Devices answer with a frame that
// begins with "*"; the poll looks for that lead character, gives the rest of the reply time to
// arrive, reads the reply, hands it to the screen, and then discards whatever is still waiting.
struct SerialReadPlan {
    // Between two looks at the port while bytes wait. While nothing waits there is no tick: the
    // port's arrival signal starts them again, the first look one tick after the arrival.
    int tickMs = 10;
    // After the leading "*" has been taken: the time the rest of the reply gets to arrive.
    int pauseMs = 40;
    // A first character other than "*" (noise, the middle of a reply): drop it and every
    // character behind it up to the next "*", which waits for the next tick (as if each tick had
    // dropped one, but at once, so a reply behind a flood of noise is not held up); or discard
    // everything waiting.
    enum class Stray { DropToLead, DiscardAll };
    Stray stray = Stray::DropToLead;
    // The reply's length, the lead "*" included: after the pause the poll reads up to this many
    // characters (fewer when fewer have come by then) and discards what waits behind them.
    int replyLength = 1;

    // The reply goes through `parse` (bytes to a value, or nothing for bytes that are no reply);
    // a value goes to `show`.
    template <typename Value, typename Show>
    void parseWith(std::optional<Value> (*parse)(const QByteArray& reply), Show show) {
        m_takeReply = [parse, show = std::move(show)](const QByteArray& reply) {
            if (std::optional<Value> value = parse(reply))
                show(*value);
        };
    }
    // The reply as read ("*" and what followed it), through the parser to the screen. The poll
    // calls it only while the port is still open and the poll still wanted.
    void takeReply(const QByteArray& reply) const {
        if (m_takeReply)
            m_takeReply(reply);
    }

  private:
    std::function<void(const QByteArray& reply)> m_takeReply;
};

// The serial reply poll: one tick of a timer per look, never a busy loop, and no tick at all while
// nothing waits (an open screen then costs the processor nothing). A poll that is inside its pause
// (which keeps the user interface live) finishes before another one begins: ticks that fall
// inside it start nothing. Stopping the poll (the screen closing) ends a poll in its pause
// without reading anything more.
class SerialReplyPoll : public QObject {
    Q_OBJECT
  public:
    SerialReplyPoll(SerialPort& port, SerialReadPlan plan, QObject* parent = nullptr);
    ~SerialReplyPoll() override;

    void start();
    void stop();
    bool isActive() const { return m_active; }
    bool isPolling() const { return m_polling; }

    // One look at the port, as a tick runs it.
    void pollOnce();
    // Whether the ticks run (only while the poll is active and bytes wait, or a poll is under way).
    bool isTicking() const;

  private:
    // Sets InputLen and takes up to `count` waiting characters (fewer or none when fewer wait).
    static QByteArray take(SerialPort& port, int count);
    void wake();
    void lookAgain();
    SerialPort& m_port;
    SerialReadPlan m_plan;
    QTimer* m_timer;
    WaitStop* m_pauseStop;
    bool m_active = false;
    bool m_polling = false;
};
