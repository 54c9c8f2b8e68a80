// The alarm configuration screen: its six frames, each with its own address rule, the alarm
// number written back zero-padded, its settings, and its closing save over UDP only. Every
// datagram of this screen goes to 255.255.255.255, so this test runs only inside a private
// network namespace; the fake device listens on the broadcast address itself.
#include "alarms/alarm_config_screen.h"
#include "platform/serial_port.h"
#include "shell/app_context.h"
#include "shell/comm_settings.h"
#include "shell/controls/date_time_picker.h"
#include "shell/program_values.h"
#include "support/screen_rig.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// The operator chooses an entry of a list with the keyboard.
void choose(QComboBox* box, const QString& item) {
    // The box starts one entry away from the target so that the key click is a real change. Index
    // 3 starts at 2 and Down reaches it; index 0 starts at 1 and Up reaches it.
    const int index = box->findText(item);
    // A missing item fails the test here instead of choosing entry 0.
    QVERIFY(index >= 0);
    box->setFocus();
    if (index > 0) {
        box->setCurrentIndex(index - 1);
        QTest::keyClick(box, Qt::Key_Down);
    } else {
        box->setCurrentIndex(1);
        QTest::keyClick(box, Qt::Key_Up);
    }
    // This confirms the key click landed on the wanted entry.
    QCOMPARE(box->currentIndex(), index);
}

// The operator changes a picker's value (QDateTimeEdit's own setter raises its Change).
void pick(DateTimePicker* picker, const QDateTime& value) {
    static_cast<QDateTimeEdit*>(picker)->setDateTime(value);
}

// The rig's device hears only the broadcast address, where every datagram of this screen goes.
const DevicePlace AllClocks{16000, QHostAddress(QStringLiteral("255.255.255.255"))};
} // namespace

class TestAlarmConfig : public QObject {
    Q_OBJECT
  private slots:
    void firstOpeningAndClosing() {
        // No communication switch is ticked. The closing save still goes out, as the checks below
        // show.
        ScreenRig rig(AllClocks, ScreenRig::Switches::None);
        rig.folder.context().comm().ensureLoaded();
        // CurrentRemoteIP is set to differ from the stored RemoteIP. The checks after closing show
        // the save neither needs it nor overwrites it.
        values().CurrentRemoteIP = QStringLiteral("127.0.0.9");
        // ClockAddress is preset to "77" with no ClockAddr stored. The opening replaces it with "
        // 0", even though the address box stays empty.
        values().ClockAddress = QStringLiteral("77");
        auto* screen = rig.open<AlarmConfigScreen>();
        // With nothing stored, both number boxes show two blanks and the day list has no entry
        // selected at all.
        QCOMPARE(child<QComboBox>(screen, "AlarmNumber")->currentText(), QStringLiteral("  "));
        QCOMPARE(child<QComboBox>(screen, "DateRangeNumber")->currentText(), QStringLiteral("  "));
        QCOMPARE(child<QComboBox>(screen, "DayofWeek")->currentText(), QString());
        QCOMPARE(child<QComboBox>(screen, "DayofWeek")->currentIndex(), -1);
        QCOMPARE(screen->addressBox()->text(), QString());
        QCOMPARE(values().ClockAddress, QStringLiteral(" 0"));
        // The pickers' values before opening are written back at once; nothing else is.
        QCOMPARE(rig.folder.read(QStringLiteral("Alarm"), QStringLiteral("AlarmTime")),
                 QStringLiteral("23:59:59"));
        QCOMPARE(rig.folder.read(QStringLiteral("Alarm"), QStringLiteral("BegAlarmDate")),
                 QStringLiteral("2002-01-01"));
        QCOMPARE(rig.folder.read(QStringLiteral("Alarm"), QStringLiteral("EndAlarmDate")),
                 QStringLiteral("2002-01-01"));
        // AlarmNumber is not written at opening. It is written at closing only.
        QCOMPARE(rig.folder.read(QStringLiteral("Alarm"), QStringLiteral("AlarmNumber")), QString());
        QTest::qWait(50);
        QVERIFY(rig.device.datagrams.isEmpty()); // restoring the pickers sends nothing

        screen->closeScreen();
        // "Ethernet UDP" clear: the closing save still goes out, as a broadcast whatever the remote IP
        // (the device hears only the broadcast address).
        QVERIFY(rig.device.waitForDatagrams(1));
        // Exactly one datagram arrives: the save, carrying the blank two-character alarm number.
        QCOMPARE(rig.device.payloads(), QList<QByteArray>{expectedSave("  ")});
        QCOMPARE(rig.folder.read(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP")),
                 QStringLiteral("127.0.0.2"));
        QCOMPARE(values().CurrentRemoteIP, QStringLiteral("127.0.0.9"));
        // The data ini gets a key for each list, and an empty or blank value still gets its key.
        const QByteArray ini = rig.folder.dataIniBytes();
        for (const char* key :
             {"ALARMNUMBER=  ", "DAYOFWEEK=", "ALARMGROUP=", "ACTIVEGROUP=", "DATERANGENUMBER=  "})
            QVERIFY2(ini.contains(key), key);
    }

    void framesAndTheirAddresses() {
        ScreenRig rig(AllClocks);
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("5"));
        rig.folder.write(QStringLiteral("Alarm"), QStringLiteral("AlarmNumber"), QStringLiteral("7"));
        rig.folder.write(QStringLiteral("Alarm"), QStringLiteral("DateRangeNumber"), QStringLiteral("3"));
        // An unreadable stored time falls back to 23:59:59, which is written back at opening, as
        // the check below shows.
        rig.folder.write(QStringLiteral("Alarm"), QStringLiteral("AlarmTime"), QStringLiteral("not a time"));
        auto* screen = rig.open<AlarmConfigScreen>();
        // The stored address "5" becomes "05" at opening.
        QCOMPARE(values().ClockAddress, QStringLiteral("05"));
        auto* number = child<QComboBox>(screen, "AlarmNumber");
        QCOMPARE(number->currentText(), QStringLiteral(" 7"));
        QCOMPARE(rig.folder.read(QStringLiteral("Alarm"), QStringLiteral("AlarmTime")),
                 QStringLiteral("23:59:59"));

        choose(child<QComboBox>(screen, "DayofWeek"), QStringLiteral("Friday"));
        // Choosing a day rewrites the alarm number zero-padded, " 7" becoming "07".
        QCOMPARE(number->currentText(), QStringLiteral("07"));
        // The alarm number stays zero-padded; the address is zero-padded here.
        pick(child<DateTimePicker>(screen, "DTPicker11"),
             QDateTime(DateTimePicker::zeroDate(), QTime(6, 30, 5)));
        // The address box is cleared between the picks and later set to "12". The frames sent
        // while it is empty carry "00", and those sent after it is set carry "12".
        screen->addressBox()->setText(QString());
        pick(child<DateTimePicker>(screen, "DTPicker12"), QDateTime(QDate(2010, 7, 4), QTime()));
        pick(child<DateTimePicker>(screen, "DTPicker13"), QDateTime(QDate(2011, 12, 31), QTime()));
        screen->addressBox()->setText(QStringLiteral("12"));
        // The emptied alarm number reads "00" after the next choice.
        number->setEditText(QString());
        choose(child<QComboBox>(screen, "ActiveGroup"), QStringLiteral("99"));
        QCOMPARE(number->currentText(), QStringLiteral("00"));
        choose(child<QComboBox>(screen, "AlarmGroup"), QStringLiteral("0"));
        choose(child<QComboBox>(screen, "DayofWeek"), QStringLiteral("No Alarm"));

        // Seven frames arrive, one per choice or pick and in the same order. The first day frame
        // carries address " 5" while the time frame right after it carries "05".
        QVERIFY(rig.device.waitForDatagrams(7));
        QCOMPARE(
            rig.device.payloads(),
            (QList<QByteArray>{expectedFrame(" 5", "42", "0705"), expectedFrame("05", "41", "07 530 6"),
                               expectedFrame("00", "46", " 3 4 72010"),
                               expectedFrame("00", "47", " 331122011"), expectedFrame("12", "45", "0099"),
                               expectedFrame("12", "43", "0000"), expectedFrame("12", "42", "0000")}));
        // None of these frames raised a message box.
        QVERIFY(rig.messages.messages.isEmpty());
        screen->closeScreen();
        // The eighth datagram is the closing save, addressed with the address as last typed.
        QVERIFY(rig.device.waitForDatagrams(8));
        QCOMPARE(rig.device.payloads().last(), expectedSave("12"));
        // Closing writes back the zero-padded number, the last day, the picked time, the end date,
        // and the typed address under Main/ClockAddr.
        QCOMPARE(rig.folder.read(QStringLiteral("Alarm"), QStringLiteral("AlarmNumber")),
                 QStringLiteral("00"));
        QCOMPARE(rig.folder.read(QStringLiteral("Alarm"), QStringLiteral("DayofWeek")),
                 QStringLiteral("No Alarm"));
        QCOMPARE(rig.folder.read(QStringLiteral("Alarm"), QStringLiteral("AlarmTime")),
                 QStringLiteral("06:30:05"));
        QCOMPARE(rig.folder.read(QStringLiteral("Alarm"), QStringLiteral("EndAlarmDate")),
                 QStringLiteral("2011-12-31"));
        QCOMPARE(rig.folder.read(QStringLiteral("Main"), QStringLiteral("ClockAddr")), QStringLiteral("12"));
    }

    // A typed text equal to an entry, the focus then moved on with Tab, is no choice: nothing is
    // sent and the alarm number is not written back.
    void typedEntryTextIsNoChoice_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::newRow("day") << "DayofWeek"
                             << "Friday";
        QTest::newRow("group") << "AlarmGroup"
                               << "5";
        QTest::newRow("active group") << "ActiveGroup"
                                      << "7";
    }
    void typedEntryTextIsNoChoice() {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        ScreenRig rig(AllClocks);
        rig.folder.write(QStringLiteral("Alarm"), QStringLiteral("AlarmNumber"), QStringLiteral("7"));
        auto* screen = rig.open<AlarmConfigScreen>();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        auto* box = child<QComboBox>(screen, qPrintable(name));
        // The text is typed into the combo's own line edit after selecting all, so it replaces
        // what was shown. Tab then moves the focus away without any list choice.
        box->setFocus(Qt::MouseFocusReason);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        // The test waits 150 ms for a datagram that must not arrive.
        QVERIFY(!rig.device.waitForDatagrams(1, 150));
        QCOMPARE(child<QComboBox>(screen, "AlarmNumber")->currentText(), QStringLiteral(" 7"));
        // The typed text stays in the box even though it counts as no choice.
        QCOMPARE(box->currentText(), typed);
        screen->closeScreen();
    }

    void numberBoxesKeepTwoCharacters() {
        ScreenRig rig(AllClocks);
        // A stored three-character address opens cut to its first two characters: "123" becomes
        // "12".
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("123"));
        auto* screen = rig.open<AlarmConfigScreen>();
        QCOMPARE(screen->addressBox()->text(), QStringLiteral("12"));
        QCOMPARE(values().ClockAddress, QStringLiteral("12"));
        auto* number = child<QComboBox>(screen, "AlarmNumber");
        choose(number, QStringLiteral("5"));
        QCOMPARE(number->currentText(), QStringLiteral(" 5"));
        number->lineEdit()->selectAll();
        // Typing "123" over the selected " 5" leaves "23" in the number box.
        QTest::keyClicks(number, QStringLiteral("123"));
        QCOMPARE(number->currentText(), QStringLiteral("23"));
        QTest::qWait(50);
        QVERIFY(rig.device.datagrams.isEmpty()); // typing sends nothing
        screen->closeScreen();
    }

    void storedNumberOneIsPaddedAtOpening() {
        // Stored " 1" reads back as "1", the boxes' first text: the opening must pad it all the same.
        ScreenRig rig(AllClocks);
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("5"));
        // AlarmNumber stored as " 1" and DateRangeNumber stored as "1" both open as " 1", so both
        // stored forms end up padded alike.
        rig.folder.write(QStringLiteral("Alarm"), QStringLiteral("AlarmNumber"), QStringLiteral(" 1"));
        rig.folder.write(QStringLiteral("Alarm"), QStringLiteral("DateRangeNumber"), QStringLiteral("1"));
        auto* screen = rig.open<AlarmConfigScreen>();
        QCOMPARE(child<QComboBox>(screen, "AlarmNumber")->currentText(), QStringLiteral(" 1"));
        QCOMPARE(child<QComboBox>(screen, "DateRangeNumber")->currentText(), QStringLiteral(" 1"));
        pick(child<DateTimePicker>(screen, "DTPicker11"),
             QDateTime(DateTimePicker::zeroDate(), QTime(6, 30, 5)));
        pick(child<DateTimePicker>(screen, "DTPicker12"), QDateTime(QDate(2010, 7, 4), QTime()));
        QVERIFY(rig.device.waitForDatagrams(2));
        // Both frames go to "05", and the data of each begins with the blank-padded " 1" of its
        // number box.
        QCOMPARE(rig.device.payloads(), (QList<QByteArray>{expectedFrame("05", "41", " 1 530 6"),
                                                           expectedFrame("05", "46", " 1 4 72010")}));
        screen->closeScreen();
    }

    void serialCopyAndThePortAtClosing() {
        // Both switches are ticked: the port opens with the screen, and each frame also goes out
        // over serial.
        ScreenRig rig(AllClocks, ScreenRig::Switches::Both);
        auto* screen = rig.open<AlarmConfigScreen>();
        QVERIFY(rig.folder.context().serial().PortOpen());
        choose(child<QComboBox>(screen, "DayofWeek"), QStringLiteral("Everyday"));
        QVERIFY(rig.device.waitForDatagrams(1));
        // The day choice gives two wire events, and the serial copy is the first of them.
        QCOMPARE(rig.device.wire.size(), 2);
        QCOMPARE(rig.device.wire[0].kind, WireEvent::Serial);
        QCOMPARE(rig.device.wire[0].bytes, expectedFrame("  ", "42", "0008"));
        screen->closeScreen();
        QVERIFY(rig.device.waitForDatagrams(2));
        QCOMPARE(rig.device.payloads().last(), expectedSave("  "));
        // With Serial ticked, closing the screen also closes the port.
        QVERIFY(!rig.folder.context().serial().PortOpen());
        QTest::qWait(50);
        rig.device.drainSerial();
        QCOMPARE(rig.peer->received, expectedFrame("  ", "42", "0008")); // the closing save never goes serial

        // "Serial Communications" clear: an open port stays open.
        rig.folder.write(QStringLiteral("CommMethod"), QStringLiteral("Serial"), QStringLiteral("0"));
        // After restart, the settings are re-read with Serial cleared. The port is opened by hand
        // before the screen opens.
        rig.folder.restart();
        QVERIFY(rig.folder.context().serial().open().ok());
        rig.open<AlarmConfigScreen>()->closeScreen();
        // With Serial clear, closing the screen leaves a port that was already open still open.
        QVERIFY(rig.folder.context().serial().PortOpen());
    }
};

QTEST_MAIN(TestAlarmConfig)
#include "test_alarm_config.moc"
