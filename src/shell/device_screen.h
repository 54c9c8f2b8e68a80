#pragma once
#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "platform/wait_ms.h"
#include "shell/screen_policy.h"
#include "shell/send_plan.h"
#include "shell/serial_poll.h"

class QLabel;
class QLineEdit;
class QPushButton;
class UdpSocket;

// RestoreFormPosition: the window's place from the main window's saved MainLeft/MainTop (the main
// window takes its own by it too), wholly on the screen (see shell/window_fit.h); a place off every
// screen gives the default place instead.
void restoreFormPosition(QWidget* window);
// LoadRemoteIP: CurrentRemoteIP from [CommMethod] RemoteIP ("255.255.255.255", written back, when
// empty; with `blanksAreEmpty`, also when it holds only blanks).
QString loadRemoteIP(bool blanksAreEmpty = false);

// Live sends that outlast a key release (the title boxes'): told of every frame their screen
// writes, and given a turn as it closes, after its settings and before its closing frames, to send
// what they still owe over `closing`, a link that runs no pause.
class LiveSends {
  public:
    virtual ~LiveSends() = default;
    virtual void frameWritten(Transport transport, const QByteArray& frame) = 0;
    virtual void finishAtClosing(SendLink& closing) = 0;
};

// The life every device screen shares: opening (remote IP, socket, position, ipandname, serial
// port, address box, own settings) and closing (settings, SaveConfigFrame, serial port), with the
// screen's policy. Subclasses build their controls in their constructor and fill the hooks.
//
// A screen can be closed while one of its handlers waits (WaitMs runs the Exit button). The
// closing steps then run at once and only once; a running sequence must ask `pause()` or
// `isClosed()` before its next step and stop when the screen has closed. A screen is never
// deleted under its own handler (its owner deletes it once exec() has returned), so a handler
// asks `isClosed()` after a send, never whether the screen still exists.
class DeviceScreen : public QDialog {
    Q_OBJECT
  public:
    DeviceScreen(const QString& objectName, const QString& caption, ScreenPolicy policy,
                 QWidget* parent = nullptr);
    ~DeviceScreen() override;

    // Runs the opening steps; the caller then shows the screen modally (exec()).
    void openScreen();
    // Runs the closing steps once and ends the dialog.
    void closeScreen();
    bool isClosed() const { return m_closing; } // closing has begun: sequences stop

    // SendFrame: one frame, serial first, then one datagram, each when its switch is ticked;
    // nothing goes out once the screen has closed. OnlyWhenOpen: the serial copy is skipped
    // silently while the port is closed (some controls of the counter and timer screens write
    // it only then).
    enum class SerialCopy { Always, OnlyWhenOpen };
    void sendFrame(const QByteArray& frame, SerialCopy serialCopy = SerialCopy::Always);
    // A command of one frame: ClockAddress stored from the address box by `rule`, then SendFrame of
    // the frame built to it.
    void sendAddressed(AddressRule rule, const std::function<QByteArray(const QByteArray& address)>& build,
                       SerialCopy serialCopy = SerialCopy::Always);
    // A paced sequence, step by step over this screen's link (see shell/send_plan.h).
    RunResult runPlan(const SendPlan& plan, RunOptions options = {});
    RunResult runPlanByPasses(const SendPlan& plan, PassRules serialRules = {}, PassRules udpRules = {},
                              RunOptions options = {});
    // WaitMs; false when the screen closed before or during the wait, which then ends at once (the
    // caller stops its sequence).
    bool pause(int ms);
    // Tests only: every screen's pause asks this for the time it really waits, given the time it
    // asks (tests record what was asked and wait less). Unset, as the program leaves it, a pause
    // waits what it asks.
    using PauseLength = std::function<int(int askedMs)>;
    static void setPauseLength(PauseLength length);

    // The live sends of this screen (one at most; nullptr: none).
    void setLiveSends(LiveSends* sends) { m_liveSends = sends; }

    // Where this screen's datagrams go from now on (dotted-decimal IPv4).
    void setDestination(const QString& host);

    // The serial read-back: a reply poll on the program's port by `plan`, started now and stopped
    // when the screen closes. `pauseForLine`, when given, sets the plan's pause from the port's line
    // settings ("9600,n,8,1") as they stand now.
    SerialReplyPoll* startReadBack(SerialReadPlan plan,
                                   int (*pauseForLine)(const QString& settings) = nullptr);
    // "Serial Communications" ticked and the port open: a read-back can hear the line.
    bool serialLineReady() const;

    QLineEdit* addressBox() const { return m_address; }
    QString addressText() const;
    QLabel* ipAndNameLabel() const { return m_ipAndName; }
    QPushButton* exitButton() const { return m_exit; }
    const ScreenPolicy& policy() const { return m_policy; }

  protected:
    // Hooks of the opening, in the order they run.
    virtual void beforeOpening() {} // before LoadRemoteIP
    // After the socket, where RestoreFormPosition stands in the steps (the window takes its place
    // once the opening is done, when its size is known).
    virtual void afterPosition() {}
    // After the ipandname step, before the serial port and the restore: fill the lists and give the
    // controls their starting state (first option, typing limits, a stored address to start from).
    virtual void prepareControls() {}
    virtual void restoreSettings() {} // the screen's own keys
    virtual void afterOpening() {}    // everything done
    // Hooks of the closing.
    virtual void saveSettings() {}                          // the screen's own keys (after ClockAddr)
    virtual bool closingSaveWanted() const { return true; } // a screen may skip it by its own state
    virtual void afterClosing() {}                          // after the port step, before the dialog ends
    // A status text of a running plan (steps that name one).
    virtual void showSendStatus(const QString& text);
    // A datagram arrived on the screen's socket (all pending ones, one call each).
    virtual void datagramArrived(const QByteArray& datagram, const class QHostAddress& sender);
    // Asked before each datagram of this screen: false keeps it from going out. `error` then says
    // why and is reported by the send-error rule; left empty, the cause was reported already.
    virtual bool datagramAllowed(PlatformError& error);

    // The socket's local and remote port, for screens that choose their own (bindsAtOpening false).
    // A failed bind is reported by the socket error rule.
    bool bindSocket(quint16 port);
    void closeSocket();
    bool socketBound() const;

    // The address box ("Clock Address", "0=All Clocks") and the ipandname label, created by the
    // base when the policy has them; subclasses place them in their layout.
    QWidget* addressRow() const { return m_addressRow; }
    // Every change of the address box, typed or restored, stores ClockAddress by `rule`.
    void storeAddressOnChange(QString (*rule)(const QString&));

    // This screen's link, for a send that runs several plans in a row on it.
    SendLink& link();

    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Esc does not close a device screen

  private:
    class Link;
    friend class Link;
    void openSerialPort();
    void closeSerialPortByPolicy(bool serialTicked, bool ethernetTicked);
    ScreenPolicy m_policy;
    UdpSocket* m_socket = nullptr;
    QLineEdit* m_address = nullptr;
    QWidget* m_addressRow = nullptr;
    QLabel* m_ipAndName = nullptr;
    QPushButton* m_exit = nullptr;
    bool m_closing = false;
    bool m_restored = false; // the opening has restored the boxes from data.ini
    WaitStop* m_pauseStop;   // raised as the screen closes: its pauses end at once
    std::unique_ptr<Link> m_link;
    LiveSends* m_liveSends = nullptr;
    QPointer<SerialReplyPoll> m_readBack;
};
