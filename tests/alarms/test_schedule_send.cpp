// The schedule send's order of steps: what goes out, when the destination is taken, the pauses,
// and a record that cannot be read.
#include "alarms/alarm_fields.h"
#include "alarms/alarm_frames.h"
#include "alarms/schedule_send.h"
#include "platform/message_box.h"
#include "shell/program_values.h"
#include <QList>
#include <QRegularExpression>
#include <QTest>
#include <functional>

namespace {
struct Recorder : MessageSink {
    QStringList titles;
    void show(MessageIcon, const QString& title, const QString&) override { titles << title; }
};

// Stands in for the editor: records its steps as text.
struct Steps : ScheduleSendHost {
    QList<QByteArray> file; // whole records, or a short piece for a damaged one
    bool ethernet = true;
    QStringList log;
    std::function<void(int)> duringPause; // runs inside the n-th pause
    int pauses = 0;
    int stopAtPause = 0;

    bool readRecord(int n, AlarmRecord& r, QString& error) override {
        log << QStringLiteral("read %1").arg(n);
        if (file[n - 1].size() != AlarmRecord::Size) {
            error = QStringLiteral("incomplete");
            return false;
        }
        r = AlarmRecord::fromBytes(file[n - 1]);
        return true;
    }
    bool ethernetSelected() override { return ethernet; }
    void takeDestinationFromClockIP() override { log << QStringLiteral("destination"); }
    void showRecordNumber(const QByteArray& n) override { log << QStringLiteral("label ") + QString::fromLatin1(n); }
    void sendFrame(const QByteArray& frame) override { log << QString::fromLatin1(frame); }
    bool pause(int ms) override {
        log << QStringLiteral("pause %1").arg(ms);
        ++pauses;
        if (duringPause)
            duringPause(pauses);
        return pauses != stopAtPause;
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
    Recorder m_boxes;
private slots:
    void init() {
        resetValues();
        values().AlarmDelay = 7;
        m_boxes.titles.clear();
        setMessageSink(&m_boxes);
    }
    void cleanup() { setMessageSink(nullptr); }

    void emptyFile() {
        values().ClockAddress = QStringLiteral(" 5");
        Steps host;
        QVERIFY(SendAllRecords(host, 0));
        // No record: the address stays as it was, the clock IP box is not read.
        QCOMPARE(host.log, (QStringList{"*! 57401" + QString(26, QLatin1Char('x')) + "#", "pause 7",
                                        "*! 511" + QString(28, QLatin1Char('x')) + "#"}));
    }

    void records() {
        Steps host;
        host.file = {alarmAt(6), alarmAt(7, QStringLiteral("~12,3,456,7")), alarmAt(8)};
        QVERIFY(SendAllRecords(host, 3));
        const QString x8(8, QLatin1Char('x'));
        QCOMPARE(host.log, (QStringList{
                               "read 1", "destination", "label 01", "*! 073010000060101010000" "00" + x8 + "#", "pause 7",
                               "read 2", "label 02", "*!0099" "12 3      456        7xxxxxx#", "pause 7",
                               "read 3", "label 03", "*!0073030000080101010000" "00" + x8 + "#", "pause 7",
                               "*!007404" + QString(26, QLatin1Char('x')) + "#", "pause 7",
                               "*!0011" + QString(28, QLatin1Char('x')) + "#"}));
        // An empty address is re-padded to " 0" for the first record, and " 0" to "00" for the next.
        QCOMPARE(values().ClockAddress, QStringLiteral("00"));
    }

    void destinationOnlyWithEthernetAtTheFirstRecord() {
        Steps host;
        host.ethernet = false;
        host.file = {alarmAt(1), alarmAt(2)};
        host.duringPause = [&](int) { host.ethernet = true; };
        QVERIFY(SendAllRecords(host, 2));
        QVERIFY(!host.log.contains(QStringLiteral("destination")));
    }

    void editsDuringTheSendReachLaterRecords() {
        values().ClockAddress = QStringLiteral("5");
        Steps host;
        host.file = {alarmAt(1), alarmAt(2)};
        host.duringPause = [&](int n) {
            if (n == 1)
                host.file[1] = alarmAt(9);
        };
        QVERIFY(SendAllRecords(host, 2));
        QVERIFY(host.log.contains(QString::fromLatin1(AlarmRecordFrame(2, AlarmRecord::fromBytes(alarmAt(9))))));
        QVERIFY(host.log.at(3).startsWith(QStringLiteral("*!0573"))); // "5" re-padded to "05"
    }

    void unreadableRecordIsReportedAndSkipped() {
        Steps host;
        host.file = {alarmAt(1), alarmAt(2).left(50), alarmAt(3)};
        QVERIFY(SendAllRecords(host, 3));
        QCOMPARE(host.log.filter(QRegularExpression(QStringLiteral("^\\*!..73"))).size(), 2);
        QCOMPARE(host.log.filter(QStringLiteral("pause")).size(), 4); // every pause still runs
        QVERIFY(host.log.contains(QStringLiteral("label 02")));
        QCOMPARE(m_boxes.titles.size(), 1);
    }

    void closedScreenEndsTheSend() {
        Steps host;
        host.file = {alarmAt(1), alarmAt(2)};
        host.stopAtPause = 1;
        QVERIFY(!SendAllRecords(host, 2));
        QCOMPARE(host.log.last(), QStringLiteral("pause 7"));
        QCOMPARE(host.log.filter(QStringLiteral("*!")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(ScheduleSendTest)
#include "test_schedule_send.moc"
