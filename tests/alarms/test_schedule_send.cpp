// The schedule send's plan, step by step: the bytes of every frame, the address rule, the pauses
// and the record number shown, when the destination is taken, edits made during a pause, a
// record that cannot be read, and a screen closed in the middle. Run over a link that records
// what the screen would do; nothing is sent and nothing sleeps.
#include "alarms/alarm_fields.h"
#include "alarms/alarm_frames.h"
#include "alarms/schedule_send.h"
#include "shell/command_frame.h"
#include "shell/program_values.h"
#include "support/expected_frames.h"
#include "support/message_recorder.h"
#include "support/recording_link.h"

#include <QList>
#include <QTest>
#include <functional>

namespace {
// The recording link with the editor's file: each record read and the destination taken are
// logged among the link's events ("read:<n>", "destination").
struct ScheduleLink : RecordingLink {
    QList<QByteArray> file; // whole records, or a short piece for a damaged one

    ScheduleSource source() {
        ScheduleSource s;
        s.readRecord = [this](int n, AlarmRecord& r, QString& error) {
            events << QStringLiteral("read:%1").arg(n);
            if (file[n - 1].size() != AlarmRecord::Size) {
                error = QStringLiteral("incomplete");
                return false;
            }
            r = AlarmRecord::fromBytes(file[n - 1]);
            return true;
        };
        s.ethernetSelected = [this] { return ethernet; };
        s.takeDestination = [this] { events << QStringLiteral("destination"); };
        return s;
    }

    RunResult send(int alarmDelay = 7) {
        return runPlan(*this, schedulePlan(int(file.size()), source(), alarmDelay));
    }
};

QByteArray alarmAt(int hour, const QString& title = {}) {
    AlarmFields f = newRecordFields(QString());
    f.hour = hour;
    f.day = QStringLiteral("Monday");
    f.title = title;
    return recordFromFields(f).bytes();
}
} // namespace

class ScheduleSendTest : public QObject {
    Q_OBJECT
    MessageRecorder m_boxes;
  private slots:
    void init() {
        resetValues();
        m_boxes.clear();
    }

    // What the steps are, read off the plan itself.
    void stepsOfThePlan() {
        ScheduleLink link;
        link.file = {alarmAt(6), alarmAt(7)};
        const SendPlan plan = schedulePlan(2, link.source(), 7);
        QCOMPARE(plan.size(), size_t(4));
        for (int n = 1; n <= 2; ++n) {
            const SendStep& step = plan[size_t(n - 1)];
            QCOMPARE(step.status, std::optional<QString>(QStringLiteral("0%1").arg(n)));
            QVERIFY(step.storeRule == &ZeroPaddedAddress);                // the two-digit rule ...
            QCOMPARE(step.ruleInput, SendStep::RuleInput::StoredAddress); // ... over the address stored last
            QVERIFY(step.pause);
            QCOMPARE(step.pause->ms, 7);
            QCOMPARE(step.pause->extraWithEthernet, 0);
            QCOMPARE(step.pause->when, StepPause::When::Always); // an unreadable record still pauses
            QCOMPARE(step.via, Via::Both);
            QVERIFY(!step.serialOnlyWhenOpen && !step.atNextSecond);
            QCOMPARE(step.port, PortRule::Keep);
            QCOMPARE(bool(step.before), n == 1); // the destination, at the first record only
        }
        // Each record's frame is built from the address its step hands it.
        QCOMPARE(plan[1].frame(StepInput{"34", {}}), expectedFrame("34", "73", "02000007010101000000"));
        const SendStep& end = plan[2];
        QVERIFY(!end.status && !end.storeRule);
        QVERIFY(end.pause);
        QCOMPARE(end.pause->ms, 7);
        QCOMPARE(end.via, Via::Both);
        QCOMPARE(end.frame(StepInput{"12", {}}), expectedFrame("12", "74", "03"));
        const SendStep& save = plan[3];
        QVERIFY(!save.status && !save.storeRule);
        QVERIFY(!save.pause); // nothing waits after the save
        QCOMPARE(save.via, Via::Both);
        QCOMPARE(save.frame(StepInput{"12", {}}), expectedSave("12"));
    }

    // The whole send as the screen runs it, with the address stored last before it and after it.
    void send_data() {
        QTest::addColumn<QList<QByteArray>>("file");
        QTest::addColumn<QString>("addressBefore");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("addressAfter");
        QTest::addColumn<int>("boxes");
        const auto udp = [](const QByteArray& address, const QByteArray& code, const QByteArray& data) {
            return recorded::udp(expectedFrame(address, code, data));
        };
        const auto save = [](const QByteArray& address) { return recorded::udp(expectedSave(address)); };

        // No record: the address stays as it was, the clock IP box is not read, no number shown.
        QTest::newRow("empty file") << QList<QByteArray>{} << " 5"
                                    << QStringList{udp(" 5", "74", "01"), recorded::pause(7), save(" 5")}
                                    << " 5" << 0;
        // An empty address is re-padded to " 0" for the first record, and " 0" to "00" for the next;
        // a raw-command title goes as code 99.
        QTest::newRow("records and a raw command")
            << QList<QByteArray>{alarmAt(6), alarmAt(7, QStringLiteral("~12,3,456,7")), alarmAt(8)} << ""
            << QStringList{recorded::status("01"),
                           recorded::address(" 0"),
                           "destination",
                           "read:1",
                           udp(" 0", "73", "01000006010101000000"),
                           recorded::pause(7),
                           recorded::status("02"),
                           recorded::address("00"),
                           "read:2",
                           udp("00", "99", "12 3      456        7"),
                           recorded::pause(7),
                           recorded::status("03"),
                           recorded::address("00"),
                           "read:3",
                           udp("00", "73", "03000008010101000000"),
                           recorded::pause(7),
                           udp("00", "74", "04"),
                           recorded::pause(7),
                           save("00")}
            << "00" << 0;
        // A record that cannot be read whole is reported and not sent; its number, its address
        // store and its pause still run, and the send goes on.
        QTest::newRow("unreadable record")
            << QList<QByteArray>{alarmAt(1), alarmAt(2).left(50), alarmAt(3)} << "5"
            << QStringList{recorded::status("01"),
                           recorded::address("05"),
                           "destination",
                           "read:1",
                           udp("05", "73", "01000001010101000000"),
                           recorded::pause(7),
                           recorded::status("02"),
                           recorded::address("05"),
                           "read:2",
                           recorded::pause(7),
                           recorded::status("03"),
                           recorded::address("05"),
                           "read:3",
                           udp("05", "73", "03000003010101000000"),
                           recorded::pause(7),
                           udp("05", "74", "04"),
                           recorded::pause(7),
                           save("05")}
            << "05" << 1;
    }
    void send() {
        QFETCH(QList<QByteArray>, file);
        QFETCH(QString, addressBefore);
        QFETCH(QStringList, events);
        QFETCH(QString, addressAfter);
        QFETCH(int, boxes);
        ScheduleLink link;
        link.stored = addressBefore;
        link.file = file;
        QVERIFY(link.send().completed);
        QCOMPARE(link.events, events);
        QCOMPARE(link.stored, addressAfter);
        QCOMPARE(m_boxes.messages.size(), boxes);
    }

    // With both transports each frame goes over the serial line first, then as a datagram.
    void serialFirstWithBothTransports() {
        ScheduleLink link;
        link.serialTicked = true;
        link.file = {alarmAt(6)};
        QVERIFY(link.send().completed);
        const QStringList writes = link.writes();
        QCOMPARE(writes.size(), 6);
        for (int i = 0; i < 6; i += 2) {
            QVERIFY(writes[i + 1].startsWith(QStringLiteral("udp:")));
            QCOMPARE(writes[i], recorded::serial(recorded::frameOf(writes[i + 1])));
        }
        QVERIFY(!link.events.contains(recorded::closePort())); // the send leaves the port open
    }

    void destinationOnlyWithEthernetAtTheFirstRecord() {
        ScheduleLink link;
        link.ethernet = false;
        link.serialTicked = true;
        link.file = {alarmAt(1), alarmAt(2)};
        link.duringPause = [&](int) { link.ethernet = true; };
        QVERIFY(link.send().completed);
        QVERIFY(!link.events.contains(QStringLiteral("destination")));
    }

    void editsDuringTheSendReachLaterRecords() {
        ScheduleLink link;
        link.stored = QStringLiteral("5");
        link.file = {alarmAt(1), alarmAt(2)};
        link.duringPause = [&](int n) {
            if (n == 0) {
                link.file[1] = alarmAt(9);
                link.stored = QStringLiteral("7"); // an address chosen during the pause
            }
        };
        QVERIFY(link.send().completed);
        QCOMPARE(link.frames().at(0).left(6), "*!0573"); // "5" re-padded to "05"
        QVERIFY(link.events.contains(recorded::udp(expectedFrame("07", "73", "02000009010101000000"))));
        QCOMPARE(link.frames().last().left(6), "*!0711");
    }

    void closedScreenEndsTheSend() {
        ScheduleLink link;
        link.file = {alarmAt(1), alarmAt(2)};
        link.closeAtPause = 0;
        QVERIFY(!link.send().completed);
        QCOMPARE(link.events.last(), recorded::pause(7));
        QCOMPARE(link.writes().size(), 1);
        QVERIFY(!link.events.contains(QStringLiteral("read:2")));
    }
};

QTEST_GUILESS_MAIN(ScheduleSendTest)
#include "test_schedule_send.moc"
