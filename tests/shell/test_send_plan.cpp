/*
 * Tests the two send-plan runners, runPlan (each step's serial copy, then its datagram, then its
 * pause) and runPlanByPasses (every step over serial, then every step again as datagrams), against
 * a RecordingLink. The link logs each write, pause, address store, status and close as text
 * events, and exposes switches (serialTicked, ethernet, portOpen, the address box) that a test can
 * flip mid-run through duringPause. Each test builds SendSteps, runs a plan, and compares the
 * event log or the RunResult. The save-and-reset tail and the send-error rules, checked through a
 * MessageRecorder, are covered here too.
 */
#include "shell/command_frame.h"
#include "shell/program_values.h"
#include "shell/send_error.h"
#include "shell/send_plan.h"
#include "support/expected_frames.h"
#include "support/message_recorder.h"
#include "support/recording_link.h"

#include <QTest>

namespace {
// Builds a step whose frame is CommandFrame over whatever address the runner hands in, so the
// frame shows the address stored at that moment; the step gets a pause only when one is given.
SendStep step(const char* code, std::optional<int> pause = std::nullopt) {
    SendStep s;
    s.frame = [code](const StepInput& in) { return CommandFrame(in.address, code); };
    if (pause)
        s.pause = StepPause{.ms = *pause};
    return s;
}
} // namespace

class TestSendPlan : public QObject {
    Q_OBJECT

  private slots:
    // Runs before every test function, so program-wide values such as ClockAddress start afresh;
    // addressIsStoredWhenTheStepRuns sets it to "77" and relies on no other test having changed
    // it.
    void init() { resetValues(); }

    // By frame: serial then datagram for each step, each switch read when its write is due.
    void byFrame_data() {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<int>("via");
        QTest::addColumn<bool>("onlyWhenOpen");
        QTest::addColumn<bool>("pauseOnlyWhenSent");
        // Each recorded event becomes one letter, in order; an empty string means the step left no
        // trace at all.
        QTest::addColumn<QByteArray>("expected"); // S serial, D datagram, P pause
        // The enums are held as ints so the data columns need no metatype for Via or
        // StepPause::When; the test casts them back.
        const int both = int(Via::Both), ser = int(Via::Serial), dg = int(Via::Datagram),
                  anyway = int(Via::DatagramWhateverSwitch);
        QTest::newRow("both ticked") << true << true << true << both << false << false << QByteArray("SDP");
        QTest::newRow("serial only") << true << false << true << both << false << false << QByteArray("SP");
        QTest::newRow("neither: the pause stays")
            << false << false << true << both << false << false << QByteArray("P");
        QTest::newRow("neither, pause only when sent")
            << false << false << true << both << false << true << QByteArray("");
        QTest::newRow("serial step") << true << true << true << ser << false << false << QByteArray("SP");
        QTest::newRow("datagram step") << true << true << true << dg << false << false << QByteArray("DP");
        QTest::newRow("datagram step, switch off")
            << true << false << true << dg << false << true << QByteArray("");
        QTest::newRow("query whatever the switch")
            << false << false << true << anyway << false << false << QByteArray("DP");
        // serialOnlyWhenOpen with the port closed drops the serial copy but keeps the datagram and
        // pause; the next row shows that without it the serial write goes out regardless.
        QTest::newRow("closed port: serial copy skipped")
            << true << true << false << both << true << false << QByteArray("DP");
        QTest::newRow("closed port: serial always written")
            << true << true << false << both << false << false << QByteArray("SDP");
    }
    void byFrame() {
        QFETCH(bool, serial);
        QFETCH(bool, ethernet);
        QFETCH(bool, portOpen);
        QFETCH(int, via);
        QFETCH(bool, onlyWhenOpen);
        QFETCH(bool, pauseOnlyWhenSent);
        QFETCH(QByteArray, expected);
        RecordingLink link;
        link.serialTicked = serial;
        link.ethernet = ethernet;
        link.portOpen = portOpen;
        SendStep s = step("16", 40);
        s.via = Via(via);
        s.serialOnlyWhenOpen = onlyWhenOpen;
        // Safe to dereference only because step() was given a pause of 40.
        if (pauseOnlyWhenSent)
            s.pause->when = StepPause::When::WhenSent;
        QVERIFY(runPlan(link, {s}).completed);
        // Events are sorted by prefix alone, and anything that is neither serial nor udp counts as
        // P; these steps have no store rule, so pauses are the only other events.
        QByteArray seen;
        for (const QString& e : link.events)
            seen += e.startsWith(QStringLiteral("serial:")) ? 'S'
                    : e.startsWith(QStringLiteral("udp:"))  ? 'D'
                                                            : 'P';
        QCOMPARE(seen, expected);
        // No store rule runs, so the stored address is still the two blanks it starts with.
        for (const QByteArray& frame : link.frames())
            QCOMPARE(frame, expectedFrame("  ", "16")); // before any store: two blanks
    }

    // A rule stores ClockAddress through the link as its step begins, from the box as it stands
    // then; a step without one takes the address stored last, so a box typed into during a pause
    // reaches only the frames whose steps store again. The runner neither reads nor writes the
    // program-wide value.
    void addressIsStoredWhenTheStepRuns() {
        // Set to a value that can never reach a frame: the frames below carry " 4" and " 9", which
        // proves the runner takes the address from the link and not from this program value.
        values().ClockAddress = QStringLiteral("77");
        RecordingLink link;
        link.box = QStringLiteral("4");
        // Fires at each pause, so from the first pause onward the box reads "9 "; step "22" has no
        // rule and keeps " 4", step "23" trims and pads "9 " to " 9".
        link.duringPause = [&](int) { link.box = QStringLiteral("9 "); };
        SendStep first = step("21", 10);
        // Pads the box's "4" to " 4" and stores it before step "21" builds its frame.
        first.storeRule = &SpacePaddedAddress;
        SendStep keeps = step("22", 10);
        SendStep again = step("23");
        again.storeRule = &TrimmedSpacePaddedAddress;
        SendStep fromStored = step("24");
        fromStored.storeRule = &ZeroPaddedAddress;
        // The rule's input is the address stored last (" 9"), not the box, so zero-padding gives
        // "09".
        fromStored.ruleInput = SendStep::RuleInput::StoredAddress;
        QVERIFY(runPlan(link, {first, keeps, again, fromStored}).completed);
        QCOMPARE(link.events, (QStringList{recorded::address(" 4"), recorded::udp(expectedFrame(" 4", "21")),
                                           recorded::pause(10), recorded::udp(expectedFrame(" 4", "22")),
                                           recorded::pause(10), recorded::address(" 9"),
                                           recorded::udp(expectedFrame(" 9", "23")), recorded::address("09"),
                                           recorded::udp(expectedFrame("09", "24"))}));
        QCOMPARE(link.stored, QStringLiteral("09"));
        QCOMPARE(values().ClockAddress, QStringLiteral("77"));
    }

    void statusTimeAndActionsRunInStepOrder() {
        RecordingLink link;
        QStringList order;
        SendStep shown;
        shown.status = QStringLiteral("Sending  1");
        shown.before = [&] { order << QStringLiteral("before"); };
        // Puts a nextSecond event ahead of the frame, and the frame is built from the time the
        // link reports, which formats as "090807".
        shown.atNextSecond = true;
        shown.frame = [&](const StepInput& in) {
            order << QStringLiteral("frame");
            return in.time.toString(QStringLiteral("hhmmss")).toLatin1();
        };
        SendStep cleared;
        // An empty status is still recorded, which clears what the first step showed.
        cleared.status = QString();
        // A negative wait is recorded as pause(0), not skipped.
        cleared.pause = StepPause{.ms = -5}; // below 0 waits 0 ms
        QVERIFY(runPlan(link, {shown, cleared}).completed);
        // The before action runs ahead of the frame builder within the same step.
        QCOMPARE(order, (QStringList{"before", "frame"}));
        QCOMPARE(link.events,
                 (QStringList{recorded::status(QStringLiteral("Sending  1")), recorded::nextSecond(),
                              recorded::udp("090807"), recorded::status(QString()), recorded::pause(0)}));
    }

    // A screen closed during a pause ends the plan there; a builder giving no frame sends nothing.
    void closingEndsThePlanAtItsNextStep() {
        RecordingLink link;
        link.serialTicked = true;
        // The close comes during the second pause (the index counts from 0): step "13" writes, the
        // empty step writes nothing but still pauses, and the close there keeps step "14" from
        // ever writing.
        link.closeAtPause = 1;
        SendStep empty = step("11", 5);
        empty.frame = [](const StepInput&) { return QByteArray(); };
        const RunResult r = runPlan(link, {step("13", 5), empty, step("14", 5)});
        QVERIFY(!r.completed);
        QCOMPARE(link.writes(), (QStringList{recorded::serial(expectedFrame("  ", "13")),
                                             recorded::udp(expectedFrame("  ", "13"))}));
        QCOMPARE(link.pauses(), (QList<int>{5, 5}));
    }

    void aFailedSendStopsThePlanOnlyWhenAsked_data() {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<int>("failSerial");
        QTest::addColumn<int>("failDatagram");
        QTest::addColumn<int>("writes");
        // failSerial and failDatagram give the index of the first failing write of that kind, -1
        // for none; with two steps and both transports on, four writes is the full run, and the
        // failing attempt counts among them.
        QTest::newRow("goes on after a failure") << false << 0 << -1 << 4;
        QTest::newRow("stops at a serial failure") << true << 0 << -1 << 1;
        // The failure falls on the second datagram, the plan's last write, so stopping still
        // leaves four writes, yet the result reports the plan as not completed.
        QTest::newRow("stops at a datagram failure") << true << -1 << 1 << 4;
        QTest::newRow("nothing fails") << true << -1 << -1 << 4;
    }
    void aFailedSendStopsThePlanOnlyWhenAsked() {
        QFETCH(bool, stop);
        QFETCH(int, failSerial);
        QFETCH(int, failDatagram);
        QFETCH(int, writes);
        RecordingLink link;
        link.serialTicked = true;
        link.failSerialFrom = failSerial;
        link.failDatagramsFrom = failDatagram;
        const RunResult r = runPlan(link, {step("13", 5), step("14", 5)}, {.stopAtFailedSend = stop});
        QCOMPARE(link.writes().size(), writes);
        // The first failed write is the result's error.
        const int firstFailure = failSerial >= 0     ? ErrorNumber::SerialPortNotOpen
                                 : failDatagram >= 0 ? link.datagramFailure.number
                                                     : 0;
        // A serial failure is reported as SerialPortNotOpen; a datagram failure carries the number
        // the link was set to fail with.
        QCOMPARE(r.error.number, firstFailure);
        // completed goes false only when stopping was asked for and something failed.
        QCOMPARE(r.completed, !(stop && firstFailure != 0));
    }

    // By passes: every step over serial, then every step again as datagrams, each frame built as
    // it goes out.
    void byPasses_data() {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<QStringList>("log");
        // The shared counter shows each frame being built again in every pass: a1 and b2 go out
        // over serial, then a3 and b4 as datagrams, each followed by its pause.
        QTest::newRow("both") << true << true
                              << QStringList{"serial:a1", "pause:50", "serial:b2", "pause:50",
                                             "udp:a3",    "pause:50", "udp:b4",    "pause:50"};
        QTest::newRow("serial only") << true << false
                                     << QStringList{"serial:a1", "pause:50", "serial:b2", "pause:50"};
        QTest::newRow("udp only") << false << true << QStringList{"udp:a1", "pause:50", "udp:b2", "pause:50"};
        QTest::newRow("neither") << false << false << QStringList{};
    }
    void byPasses() {
        QFETCH(bool, serial);
        QFETCH(bool, ethernet);
        QFETCH(QStringList, log);
        RecordingLink link;
        link.serialTicked = serial;
        link.ethernet = ethernet;
        int built = 0;
        // Both builders share the counter by reference, so the numbers run across steps and passes
        // in the order the frames are built.
        auto named = [&built](char name) {
            SendStep s;
            s.frame = [&built, name](const StepInput&) {
                return QByteArray(1, name) + QByteArray::number(++built);
            };
            s.pause = StepPause{.ms = 50};
            return s;
        };
        const RunResult r = runPlanByPasses(link, {named('a'), named('b')});
        QCOMPARE(link.events, log);
        QVERIFY(r.completed);
        QCOMPARE(!link.only({"serial"}).isEmpty(), serial);
        // udpRan is true only when the datagram pass actually ran.
        QCOMPARE(r.udpRan, ethernet);
    }

    // A screen closed during a pause ends the batch; the switch read per frame and pauses kept
    // while a transport is off.
    void passRules() {
        RecordingLink link;
        link.serialTicked = true;
        link.ethernet = false;
        // The close comes during the second pause, after step "14" has been written, so step "15"
        // never goes out.
        link.closeAtPause = 1;
        RunResult r = runPlanByPasses(link, {step("13", 300), step("14", 300), step("15", 300)});
        QVERIFY(!r.completed);
        QCOMPARE(link.writes(), (QStringList{recorded::serial(expectedFrame("  ", "13")),
                                             recorded::serial(expectedFrame("  ", "14"))}));

        RecordingLink perFrame;
        perFrame.serialTicked = true;
        perFrame.ethernet = false;
        // Unticks serial during the first pause; switchPerFrame rereads the switch before "14", so
        // it is not sent, and pausesWhenOff still keeps its 300 ms pause.
        perFrame.duringPause = [&](int) { perFrame.serialTicked = false; }; // unticked between the two
        r = runPlanByPasses(perFrame, {step("13", 300), step("14", 300)},
                            {.switchPerFrame = true, .pausesWhenOff = true});
        QVERIFY(r.completed);
        QCOMPARE(perFrame.writes(), QStringList{recorded::serial(expectedFrame("  ", "13"))});
        QCOMPARE(perFrame.pauses(), (QList<int>{300, 300}));
    }

    // When a pause runs is one rule for both runners: an empty frame skips only a pause that asks
    // for a frame (or for a frame sent); the next step's pause is untouched.
    void pauseRule_data() {
        QTest::addColumn<bool>("byPasses");
        QTest::addColumn<int>("when");
        QTest::addColumn<bool>("empty");    // the first step's builder gives no frame
        // serialTicked stays at its default, so when this is false no transport takes the frame.
        QTest::addColumn<bool>("ethernet"); // the only transport
        QTest::addColumn<QList<int>>("pauses");
        const int always = int(StepPause::When::Always), withFrame = int(StepPause::When::WithFrame),
                  whenSent = int(StepPause::When::WhenSent);
        QTest::newRow("by frame, always: kept after an empty frame")
            << false << always << true << true << QList<int>{70, 20};
        QTest::newRow("by frame, with a frame: skipped after an empty one")
            << false << withFrame << true << true << QList<int>{20};
        // A frame built but carried by no transport still counts as a frame for WithFrame;
        // WhenSent in the next row drops that pause.
        QTest::newRow("by frame, with a frame: kept for one no transport took")
            << false << withFrame << false << false << QList<int>{70, 20};
        QTest::newRow("by frame, when sent: skipped for a frame no transport took")
            << false << whenSent << false << false << QList<int>{20};
        QTest::newRow("by frame, when sent: kept for a frame sent")
            << false << whenSent << false << true << QList<int>{70, 20};
        QTest::newRow("by passes, always: kept after an empty frame")
            << true << always << true << true << QList<int>{70, 20};
        QTest::newRow("by passes, with a frame: skipped after an empty one")
            << true << withFrame << true << true << QList<int>{20};
        QTest::newRow("by passes, when sent: skipped after an empty frame")
            << true << whenSent << true << true << QList<int>{20};
    }
    void pauseRule() {
        QFETCH(bool, byPasses);
        QFETCH(int, when);
        QFETCH(bool, empty);
        QFETCH(bool, ethernet);
        QFETCH(QList<int>, pauses);
        RecordingLink link;
        link.ethernet = ethernet;
        SendStep first = step("11", 70);
        if (empty)
            first.frame = [](const StepInput&) { return QByteArray(); };
        // Only the first step's condition changes; the second step's 20 ms pause comes out in
        // every row.
        first.pause->when = StepPause::When(when);
        const SendPlan plan{first, step("12", 20)};
        QVERIFY((byPasses ? runPlanByPasses(link, plan) : runPlan(link, plan)).completed);
        QCOMPARE(link.pauses(), pauses);
    }

    // The tail: pause, save (address stored from the box), 2000 ms and 4000 ms more with Ethernet,
    // reset (stored again), and the port closed when both transports are ticked.
    void saveAndResetTail_data() {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<int>("afterSave");
        QTest::addColumn<bool>("closes");
        QTest::newRow("both: 6000 ms, port closed") << true << true << 6000 << true;
        QTest::newRow("serial only: 2000 ms, port kept") << true << false << 2000 << false;
        QTest::newRow("ethernet only: 6000 ms") << false << true << 6000 << false;
    }
    void saveAndResetTail() {
        QFETCH(bool, serial);
        QFETCH(bool, ethernet);
        QFETCH(int, afterSave);
        QFETCH(bool, closes);
        RecordingLink link;
        link.serialTicked = serial;
        link.ethernet = ethernet;
        // "7 " at the save becomes " 7" once stored; during the second pause (n counts from 0, so
        // this is the after-save wait) the box changes, and the reset stores " 8".
        link.box = QStringLiteral("7 ");
        link.duringPause = [&](int n) {
            if (n == 1)
                link.box = QStringLiteral(" 8");
        };
        QVERIFY(runPlan(link, ::saveAndResetTail({.pauseBeforeSave = 300})).completed);
        // After the save the wait is 2000 ms, plus 4000 ms more when Ethernet is on: 2000 + 4000 =
        // 6000.
        QCOMPARE(link.pauses(), (QList<int>{300, afterSave}));
        // With serial ticked only the serial copies are checked; with Ethernet alone they are the
        // datagrams.
        const auto copy = serial ? &recorded::serial : &recorded::udp;
        QCOMPARE(link.only({serial ? "serial" : "udp"}),
                 (QStringList{copy(expectedSave(" 7")), copy(expectedReset(" 8"))}));
        QCOMPARE(link.addresses(), (QStringList{" 7", " 8"}));
        // The port close must be the very last event, and it appears only when both transports are
        // ticked.
        QCOMPARE(!link.events.isEmpty() && link.events.last() == recorded::closePort(), closes);
    }

    // The send-error rule: 126 passes silently; any other failure is a critical box titled with its
    // number. The socket error rule titles the box with its source.
    void errorRules() {
        MessageRecorder messages;
        // The transient datagram error produces no message box.
        reportSendError({ErrorNumber::TransientDatagram, QStringLiteral("no buffer space")});
        QVERIFY(messages.messages.isEmpty());
        reportSendError({10051, QStringLiteral("Network is unreachable")});
        QCOMPARE(messages.messages.size(), 1);
        // Any other failure is titled with its number as text, here "10051".
        QCOMPARE(messages.messages[0].title, QStringLiteral("10051"));
        QCOMPARE(messages.messages[0].icon, MessageIcon::Critical);
        // The first argument becomes the box's text and the second its title.
        reportSocketError(QStringLiteral("D"), QStringLiteral("S"));
        QCOMPARE(messages.messages[1].title, QStringLiteral("S"));
        QCOMPARE(messages.messages[1].text, QStringLiteral("D"));
        QCOMPARE(messages.messages[1].icon, MessageIcon::Critical);
    }

    void tailWithItsOwnPauseAndRule() {
        RecordingLink link;
        link.box = QStringLiteral("3");
        // The tail takes its own 1000 ms after the save and zero-pads the box's "3" to "03" for
        // the reset frame.
        QVERIFY(runPlan(link, ::saveAndResetTail({.pauseAfterSave = 1000, .rule = &ZeroPaddedAddress}))
                    .completed);
        // No pause before the save was asked for, yet one is still recorded, at 0 ms.
        QCOMPARE(link.pauses(), (QList<int>{0, 1000}));
        QCOMPARE(link.frames().last(), expectedReset("03"));
    }
};

// The runners and the recording link need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestSendPlan)
#include "test_send_plan.moc"
