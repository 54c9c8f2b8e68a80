// The schedule send's plan, step by step: the bytes of every frame, the address rule, the pauses
// and the record number shown, when the destination is taken, edits made during a pause, a
// record that cannot be read, and a screen closed in the middle. Run over a link that records
// what the screen would do; nothing is sent and nothing sleeps.
#include "alarms/alarm_fields.h"
#include "alarms/alarm_frames.h"
#include "alarms/schedule_send.h"
#include "platform/message_box.h"
#include "shell/command_frame.h"
#include "shell/program_values.h"
#include <QList>
#include <QTest>
#include <functional>

namespace {
struct Recorder : MessageSink {
    QStringList titles;
    void show(MessageIcon, const QString& title, const QString&) override { titles << title; }
};

// Stands in for the editor: the file it reads the records from, its switches, and a log of every
// step as text (a datagram as its bytes).
struct RecordingLink : SendLink {
    QList<QByteArray> file; // whole records, or a short piece for a damaged one
    bool ethernet = true;
    bool serial = false;
    bool closed = false;
    QStringList log;
    std::function<void(int)> duringPause; // runs inside the n-th pause
    int pauses = 0;
    int closeAtPause = 0; // the screen closes during this pause

    ScheduleSource source() {
        ScheduleSource s;
        s.readRecord = [this](int n, AlarmRecord& r, QString& error) {
            log << QStringLiteral("read %1").arg(n);
            if (file[n - 1].size() != AlarmRecord::Size) {
                error = QStringLiteral("incomplete");
                return false;
            }
            r = AlarmRecord::fromBytes(file[n - 1]);
            return true;
        };
        s.ethernetSelected = [this] { return ethernet; };
        s.takeDestination = [this] { log << QStringLiteral("destination"); };
        return s;
    }

    bool ethernetSelected() override { return ethernet; }
    bool serialSelected() override { return serial; }
    bool serialPortOpen() override { return serial; }
    QString addressText() override { return QStringLiteral("<no address box>"); }
    void storeAddress(const QString& a) override { values().ClockAddress = a; }
    QString storedAddress() override { return values().ClockAddress; }
    PlatformError writeSerial(const QByteArray& frame) override {
        log << QStringLiteral("serial ") + QString::fromLatin1(frame);
        return {};
    }
    PlatformError writeDatagram(const QByteArray& frame) override {
        log << QString::fromLatin1(frame);
        return {};
    }
    bool pause(int ms) override {
        log << QStringLiteral("pause %1").arg(ms);
        ++pauses;
        if (duringPause)
            duringPause(pauses);
        if (pauses == closeAtPause)
            closed = true;
        return !closed;
    }
    bool isClosed() override { return closed; }
    void showStatus(const QString& text) override { log << QStringLiteral("label ") + text; }
    void closeSerialPort() override { log << QStringLiteral("close port"); }
    QDateTime waitForNextSecond() override {
        log << QStringLiteral("next second");
        return {};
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

QString x(int n) {
    return QString(n, QLatin1Char('x'));
}
} // namespace

class ScheduleSendTest : public QObject {
    Q_OBJECT
    Recorder m_boxes;
  private slots:
    void init() {
        resetValues();
        m_boxes.titles.clear();
        setMessageSink(&m_boxes);
    }
    void cleanup() { setMessageSink(nullptr); }

    // What the steps are, read off the plan itself.
    void stepsOfThePlan() {
        RecordingLink link;
        link.file = {alarmAt(6), alarmAt(7)};
        const SendPlan plan = schedulePlan(2, link.source(), 7);
        QCOMPARE(plan.size(), size_t(4));
        for (int n = 1; n <= 2; ++n) {
            const SendStep& step = plan[size_t(n - 1)];
            QCOMPARE(step.status, std::optional<QString>(QStringLiteral("0%1").arg(n)));
            QVERIFY(step.storeRule == &ZeroPaddedAddress);                // the two-digit rule ...
            QCOMPARE(step.ruleInput, SendStep::RuleInput::StoredAddress); // ... over the address stored last
            QCOMPARE(step.pauseAfter, std::optional<int>(7));
            QCOMPARE(step.extraPauseWithEthernet, 0);
            QCOMPARE(step.via, Via::Both);
            QVERIFY(!step.serialOnlyWhenOpen && !step.atNextSecond && !step.pauseOnlyWhenSent);
            QVERIFY(!step.closePortWhenBothTicked);
            QCOMPARE(bool(step.before), n == 1); // the destination, at the first record only
        }
        // Each record's frame is built from the address its step hands it.
        QCOMPARE(QString::fromLatin1(plan[1].frame(StepInput{"34", {}})), "*!3473020000070101010000"
                                                                          "00" +
                                                                              x(8) + "#");
        const SendStep& end = plan[2];
        QVERIFY(!end.status && !end.storeRule);
        QCOMPARE(end.pauseAfter, std::optional<int>(7));
        QCOMPARE(end.via, Via::Both);
        QCOMPARE(QString::fromLatin1(end.frame(StepInput{"12", {}})), "*!127403" + x(26) + "#");
        const SendStep& save = plan[3];
        QVERIFY(!save.status && !save.storeRule);
        QVERIFY(!save.pauseAfter); // nothing waits after the save
        QCOMPARE(save.via, Via::Both);
        QCOMPARE(QString::fromLatin1(save.frame(StepInput{"12", {}})), "*!1211" + x(28) + "#");
    }

    // The whole send as the screen runs it, with the address stored last before it and after it.
    void send_data() {
        QTest::addColumn<QList<QByteArray>>("file");
        QTest::addColumn<QString>("addressBefore");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("addressAfter");
        QTest::addColumn<int>("boxes");

        // No record: the address stays as it was, the clock IP box is not read, no number shown.
        QTest::newRow("empty file") << QList<QByteArray>{} << " 5"
                                    << QStringList{"*! 57401" + x(26) + "#", "pause 7",
                                                   "*! 511" + x(28) + "#"}
                                    << " 5" << 0;
        // An empty address is re-padded to " 0" for the first record, and " 0" to "00" for the next;
        // a raw-command title goes as code 99.
        QTest::newRow("records and a raw command")
            << QList<QByteArray>{alarmAt(6), alarmAt(7, QStringLiteral("~12,3,456,7")), alarmAt(8)} << ""
            << QStringList{"label 01",
                           "destination",
                           "read 1",
                           "*! 073010000060101010000"
                           "00" +
                               x(8) + "#",
                           "pause 7",
                           "label 02",
                           "read 2",
                           "*!0099"
                           "12 3      456        7" +
                               x(6) + "#",
                           "pause 7",
                           "label 03",
                           "read 3",
                           "*!0073030000080101010000"
                           "00" +
                               x(8) + "#",
                           "pause 7",
                           "*!007404" + x(26) + "#",
                           "pause 7",
                           "*!0011" + x(28) + "#"}
            << "00" << 0;
        // A record that cannot be read whole is reported and not sent; its number, its address
        // store and its pause still run, and the send goes on.
        QTest::newRow("unreadable record")
            << QList<QByteArray>{alarmAt(1), alarmAt(2).left(50), alarmAt(3)} << "5"
            << QStringList{"label 01",
                           "destination",
                           "read 1",
                           "*!0573010000010101010000"
                           "00" +
                               x(8) + "#",
                           "pause 7",
                           "label 02",
                           "read 2",
                           "pause 7",
                           "label 03",
                           "read 3",
                           "*!0573030000030101010000"
                           "00" +
                               x(8) + "#",
                           "pause 7",
                           "*!057404" + x(26) + "#",
                           "pause 7",
                           "*!0511" + x(28) + "#"}
            << "05" << 1;
    }
    void send() {
        QFETCH(QList<QByteArray>, file);
        QFETCH(QString, addressBefore);
        QFETCH(QStringList, log);
        QFETCH(QString, addressAfter);
        QFETCH(int, boxes);
        values().ClockAddress = addressBefore;
        RecordingLink link;
        link.file = file;
        QVERIFY(link.send().completed);
        QCOMPARE(link.log, log);
        QCOMPARE(values().ClockAddress, addressAfter);
        QCOMPARE(m_boxes.titles.size(), boxes);
    }

    // With both transports each frame goes over the serial line first, then as a datagram.
    void serialFirstWithBothTransports() {
        RecordingLink link;
        link.serial = true;
        link.file = {alarmAt(6)};
        QVERIFY(link.send().completed);
        const QStringList frames = link.log.filter(QStringLiteral("*!"));
        QCOMPARE(frames.size(), 6);
        for (int i = 0; i < 6; i += 2)
            QCOMPARE(frames[i], QStringLiteral("serial ") + frames[i + 1]);
        QVERIFY(!link.log.contains(QStringLiteral("close port"))); // the send leaves the port open
    }

    void destinationOnlyWithEthernetAtTheFirstRecord() {
        RecordingLink link;
        link.ethernet = false;
        link.serial = true;
        link.file = {alarmAt(1), alarmAt(2)};
        link.duringPause = [&](int) { link.ethernet = true; };
        QVERIFY(link.send().completed);
        QVERIFY(!link.log.contains(QStringLiteral("destination")));
    }

    void editsDuringTheSendReachLaterRecords() {
        values().ClockAddress = QStringLiteral("5");
        RecordingLink link;
        link.file = {alarmAt(1), alarmAt(2)};
        link.duringPause = [&](int n) {
            if (n == 1) {
                link.file[1] = alarmAt(9);
                values().ClockAddress = QStringLiteral("7"); // an address chosen during the pause
            }
        };
        QVERIFY(link.send().completed);
        QCOMPARE(link.log.at(3).left(6), QStringLiteral("*!0573")); // "5" re-padded to "05"
        QVERIFY(link.log.contains(
            QString::fromLatin1(AlarmRecordFrame("07", 2, AlarmRecord::fromBytes(alarmAt(9))))));
        QCOMPARE(link.log.last().left(6), QStringLiteral("*!0711"));
    }

    void closedScreenEndsTheSend() {
        RecordingLink link;
        link.file = {alarmAt(1), alarmAt(2)};
        link.closeAtPause = 1;
        QVERIFY(!link.send().completed);
        QCOMPARE(link.log.last(), QStringLiteral("pause 7"));
        QCOMPARE(link.log.filter(QStringLiteral("*!")).size(), 1);
        QVERIFY(!link.log.contains(QStringLiteral("read 2")));
    }
};

QTEST_GUILESS_MAIN(ScheduleSendTest)
#include "test_schedule_send.moc"
