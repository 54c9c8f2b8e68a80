#pragma once
#include "platform/platform_error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Every frame a screen sends goes out as a plan: a list of steps, built by a pure function, walked
// by one runner over the screen's link. A step stores the address (when it names a rule), builds
// its frame at the moment it runs (so an address or a box changed during a pause reaches the
// frames after it), writes it, and pauses.

// An address rule: the two characters to store in ClockAddress for a text.
using AddressRule = QString (*)(const QString&);

// The transports a step writes; each switch is read when the write is due.
// DatagramWhateverSwitch is used by: the time zone screen's identify query (identifyQueryStep),
// which clocks answer only over the network, and the alarm configuration's closing save
// (closingSavePlan), which goes to the network whatever the switch.
enum class Via { Both, Serial, Datagram, DatagramWhateverSwitch };
// The transport one write went over.
enum class Transport { Serial, Datagram };

// What a frame is built from when its step runs.
struct StepInput {
    QByteArray address; // ClockAddress as it stands after the step's store (two blanks before any)
    QDateTime time;     // steps at the next second: the local time read right after it began
};
using FrameBuilder = std::function<QByteArray(const StepInput&)>;

// The pause after a step.
struct StepPause {
    int ms = 0; // below 0 waits 0 ms; a pause of 0 still lets the window handle what waits
    // Added when "Ethernet UDP" is ticked as the pause begins. Used by: the save of the shared tail
    // (saveAndResetTail) and the message send's settling pause (messageSendPlan), because those
    // give a clock reached over the network the longer wait.
    int extraWithEthernet = 0;
    // When it runs, by frame and by passes alike. Always: also after a builder that gave an empty
    // frame, or a frame no transport took. WithFrame: only when the builder gave a frame; used by
    // the time server list (ntpRowStep), where a row left empty is no server, and the multi-zone
    // clock's rules (zoneRulesSendPlan), where a zone skipped (no title, or an offset that cannot
    // be read) takes no time. WhenSent: only when a transport took the frame; used by the live
    // title copies (liveTitleCopy), because a key in a title box must hold the screen only for a
    // copy that went out.
    enum class When { Always, WithFrame, WhenSent };
    When when = When::Always;
};

// What a step does with the serial port once its frame is written.
enum class PortRule {
    Keep,
    // After the frame, with both transports ticked, the open port closes: used by the end of a
    // full send (saveAndResetTail, the message send's reset), since the serial copies are done.
    CloseWhenBothTicked,
    // By frame: between the serial copy and the datagram the port closes, when open, whatever the
    // switches. Used by: the counters' closing save (closingSavePlan), because those screens shut
    // the port before their closing datagram.
    CloseBeforeDatagram,
};

struct SendStep {
    // Shown as the step begins; an empty text clears the status, nullopt leaves it as it is.
    std::optional<QString> status;
    // Stores ClockAddress by this rule as the step begins; nullptr: the frame takes the address
    // stored last.
    AddressRule storeRule = nullptr;
    // The rule's input: the address box, or (StoredAddress) the address stored last. StoredAddress
    // is used by: the alarm schedule (schedulePlan), because each record re-pads the address that
    // the editor's own list stored.
    enum class RuleInput { AddressBox, StoredAddress };
    RuleInput ruleInput = RuleInput::AddressBox;
    // A screen's own action before the frame is built. Used by: the alarm schedule
    // (takingDestination) and the utility screen's mode read (modeReadStep) to aim the socket as
    // their send begins, because the answer or the record must reach the clock named then; the
    // multi-zone clock (ZoneRulesTurn) to read a zone's boxes once a pass for its three frames.
    std::function<void()> before;
    // No builder: the step only shows, stores and pauses. A builder that gives an empty frame
    // sends nothing.
    FrameBuilder frame;
    Via via = Via::Both;
    // The serial copy is skipped, silently, while the port is closed. Used by: the counter and
    // timer screens' value boxes and options (SerialCopy::OnlyWhenOpen), because those write the
    // serial copy only while the port is open.
    bool serialOnlyWhenOpen = false;
    // Holds everything, dispatching nothing, until the local clock's next second, then builds
    // the frame at once. Used by: the PC time of the utility screen and the long timer
    // (pcTimeStep), since the clock takes the time as that second begins.
    bool atNextSecond = false;
    std::optional<StepPause> pause; // nullopt: none
    PortRule port = PortRule::Keep;
};
using SendPlan = std::vector<SendStep>;

// A step whose frame does not depend on the moment: the same bytes whatever the address.
FrameBuilder fixedFrame(QByteArray frame);
// A step whose frame is one builder over the address alone.
FrameBuilder toAddress(QByteArray (*build)(const QByteArray& address));

// What the runner needs of the screen that sends.
class SendLink {
  public:
    virtual ~SendLink() = default;
    virtual bool ethernetSelected() = 0; // "Ethernet UDP", read at the moment it is needed
    virtual bool serialSelected() = 0;   // "Serial Communications"
    virtual bool serialPortOpen() = 0;
    virtual QString addressText() = 0; // the address box ("" when the screen has none)
    // ClockAddress: a step's rule stores it, and its frame takes it as it stands then.
    virtual void storeAddress(const QString& address) = 0;
    virtual QString storedAddress() = 0; // "" before any store
    // The writes, each with the send-error rule already applied (126 silently); the error, 126
    // included, is returned as well.
    virtual PlatformError writeSerial(const QByteArray& frame) = 0;
    virtual PlatformError writeDatagram(const QByteArray& frame) = 0;
    virtual bool pause(int ms) = 0; // a live wait; false once the screen has closed
    virtual bool isClosed() = 0;
    virtual void showStatus(const QString& text) = 0;
    virtual void closeSerialPort() = 0;
    virtual QDateTime waitForNextSecond() = 0;
    // Each plan's start and end, however it ends (plans nest: one may start inside another's
    // pause). A device lost while a plan runs is that plan's to tell: by its next serial write,
    // or, when none comes, as the outermost plan ends.
    virtual void planStarts() = 0;
    virtual void planEnds() = 0;
};

struct RunOptions {
    // Stop at the first write that fails (serial or datagram): nothing more of the plan goes out.
    // A datagram the system could not take for the moment (126) stops it too. Used by: the time
    // server list (NtpListRun), which must not look sent when a row or its end was lost.
    bool stopAtFailedSend = false;
};

struct RunResult {
    bool completed = true; // false: the screen closed, or a failed send stopped the plan
    // By passes: the datagram pass ran (its switch ticked). Used by: the time zone rules screen,
    // which asks the clock for its name only after its rules went out as datagrams.
    bool udpRan = false;
    PlatformError error; // the first failed write (126 counts only with stopAtFailedSend)
};

// By frame: each step's frame over serial, then as a datagram, then its pause.
RunResult runPlan(SendLink& link, const SendPlan& plan, RunOptions options = {});

// By passes: every step over the serial line, then every step again as datagrams. Each pass reads
// its switch once, as it starts, unless `switchPerFrame`; a pass whose switch is off is skipped
// whole unless `pausesWhenOff` (its steps then build nothing, and every pause runs). A step's `via`
// and CloseBeforeDatagram are ignored.
// Rules other than the default are used by: the status board's twenty-character fields
// (WideFieldSerialRules), whose serial pass reads the switch before each half and keeps its
// pauses while it is off.
struct PassRules {
    bool switchPerFrame = false;
    bool pausesWhenOff = false;
};
RunResult runPlanByPasses(SendLink& link, const SendPlan& plan, PassRules serialRules = {},
                          PassRules udpRules = {}, RunOptions options = {});

// The paced tail that ends a full send: a pause, SaveConfigFrame, a pause (2000 ms, 4000 ms more
// with Ethernet, unless given), ResetClockFrame; ClockAddress is stored by `rule` from the address
// box before each of the two. With both transports ticked the serial port closes after the reset
// when `closePortWhenBoth`.
struct TailOptions {
    int pauseBeforeSave = 0;
    int pauseAfterSave = -1; // -1: 2000 ms, and 4000 ms more when "Ethernet UDP" is ticked
    bool closePortWhenBoth = true;
    AddressRule rule = nullptr; // nullptr: TrimmedSpacePaddedAddress
};
SendPlan saveAndResetTail(const TailOptions& options);
