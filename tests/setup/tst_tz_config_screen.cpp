/*
 * Tests TzConfigScreen, some with a bare TestFolder and FakeDevice, others with a ScreenRig that
 * also records pauses and message boxes. Each test seeds the TZConfig section, opens the screen,
 * then picks or types in its EditableList children. It checks the list texts, the UTC hours and
 * half-hour flag in values(), the bytes written to data.ini and the datagrams sent. The Command1
 * button sends a serial pass, then a UDP pass, then an identify query, and a matching answer shows
 * in the SendStatus label. Closing writes the keys and sends a save frame.
 */
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "setup/tz_config_screen.h"
#include "setup/zone_rules.h"
#include "setup_test_util.h"
#include "shell/app_context.h"
#include "shell/program_values.h"
#include "shell/reply_check.h"
#include "support/screen_rig.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Section that holds the screen's keys.
const QString Section = QStringLiteral("TZConfig");

// Builds an identify answer: a fixed head, the given address text, then a name padded with spaces;
// answerCheck varies the address and the length.
QByteArray identifyReply(const QByteArray& ip) {
    return "*$ 0012AB34CD56 " + ip + " Hall clock          ";
}

EditableList* list(QWidget* screen, const char* name) {
    return child<EditableList>(screen, name);
}

// Returns one section, from its header up to and including the newline before the next header, or
// to the end of the data; empty when the header is absent. For "[A]\nx=1\n[B]" and section A, at
// is 0, end is 7 and the result is "[A]\nx=1\n".
QByteArray sectionText(const QByteArray& ini, const QByteArray& section) {
    const qsizetype at = ini.indexOf("[" + section + "]");
    if (at < 0)
        return {};
    // Searching from at + 1 skips the section's own opening bracket.
    const qsizetype end = ini.indexOf("\n[", at + 1);
    return ini.mid(at, end < 0 ? -1 : end - at + 1);
}

} // namespace

class TestTzConfigScreen : public QObject {
    Q_OBJECT
  private slots:
    // The first opening: every default in the box and written back exactly, blanks included.
    void firstOpeningWritesItsDefaults() {
        TestFolder folder;
        FakeDevice device;
        TzConfigScreen screen;
        screen.openScreen();
        // The box shows "1", while data.ini stores the padded "  1", so the file text differs from
        // what the list shows.
        QCOMPARE(list(&screen, "ZoneNumber")->text(), QStringLiteral("1"));
        QCOMPARE(list(&screen, "DisplayFormat")->selectedIndex(), 0);
        QCOMPARE(list(&screen, "DisplayFormat")->text(), displayModeTexts().first());
        QCOMPARE(list(&screen, "HourOffset2")->text(), QStringLiteral("0"));
        QCOMPARE(list(&screen, "ZonePointer")->text(), QStringLiteral("1"));
        QCOMPARE(list(&screen, "Format1224")->text(), QStringLiteral("12"));
        QCOMPARE(list(&screen, "DaylightSavings")->text(), QStringLiteral("1"));
        // HourOffset2 holds 49 offsets, -12 to 12 in half-hour steps, and DisplayFormat holds 70
        // modes, so valid display indices run from 0 to 69.
        QCOMPARE(list(&screen, "HourOffset2")->count(), 49);
        QCOMPARE(list(&screen, "DisplayFormat")->count(), 70);
        QCOMPARE(values().UtcWholeHours, 0);
        QCOMPARE(values().HalfHourFlag, 0);
        // Line endings are normalised so the byte comparison holds for both CRLF and LF; keys
        // appear in capitals and values keep their padding.
        QCOMPARE(
            sectionText(folder.dataIniBytes(), "TZConfig").replace("\r\n", "\n"),
            QByteArray("[TZConfig]\nZONENUMBER=  1\nDISPLAYFORMAT= 2\nDISPLAYFORMATINDEX= 0\nHOUROFFSET=  0\n"
                       "ZONEPOINTER= 1\nFORMAT1224=12\nDAYLIGHTSAVINGS= 1\n"));
        QVERIFY(!device.waitForDatagrams(1, 100)); // opening sends nothing
        screen.closeScreen();
    }

    // Stored values that cannot be used fall back to their key's default; the others stay.
    void storedValues_data() {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("indexBack");
        QTest::addColumn<QString>("offsetBack");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("flag");
        // Index 70 is past the last mode and -2 is below -1, so both fall back to 0, written as "
        // 0". -1 is kept and leaves the stored text "typed". 5.5 gives 5 hours with the flag, -0.5
        // gives -1 with the flag, and -12 gives -12 without it.
        QTest::newRow("index 70") << "70"
                                  << "5.5" << 0 << " 0"
                                  << "5.5" << 5 << 1;
        QTest::newRow("index -2") << "-2"
                                  << "-0.5" << 0 << " 0"
                                  << "-0.5" << -1 << 1;
        QTest::newRow("index -1 selects nothing") << "-1"
                                                  << "-12" << -1 << "-1"
                                                  << "-12" << -12 << 0;
        // A non-numeric offset, or a whole number followed by text, is replaced by the default:
        // written as "  0", with hours and flag 0.
        QTest::newRow("index 5, offset not a number") << "5"
                                                      << "abc" << 5 << "5"
                                                      << "  0" << 0 << 0;
        QTest::newRow("whole offset followed by text") << "69"
                                                       << "8h" << 69 << "69"
                                                       << "  0" << 0 << 0;
    }
    void storedValues() {
        QFETCH(QString, index);
        QFETCH(QString, offset);
        QFETCH(int, selected);
        QFETCH(QString, indexBack);
        QFETCH(QString, offsetBack);
        QFETCH(int, hours);
        QFETCH(int, flag);
        TestFolder folder;
        // Every key is stored, so the checks below show which values survive opening unchanged.
        folder.write(Section, QStringLiteral("ZoneNumber"), QStringLiteral("7"));
        folder.write(Section, QStringLiteral("DisplayFormat"), QStringLiteral("typed"));
        folder.write(Section, QStringLiteral("DisplayFormatIndex"), index);
        folder.write(Section, QStringLiteral("HourOffset"), offset);
        folder.write(Section, QStringLiteral("ZonePointer"), QStringLiteral("9"));
        folder.write(Section, QStringLiteral("Format1224"), QStringLiteral("24"));
        folder.write(Section, QStringLiteral("DaylightSavings"), QStringLiteral("3"));
        TzConfigScreen screen;
        screen.openScreen();
        auto* display = list(&screen, "DisplayFormat");
        QCOMPARE(display->selectedIndex(), selected);
        // With no selection the box keeps the stored text; otherwise it shows the selected mode.
        QCOMPARE(display->text(), selected < 0 ? QStringLiteral("typed") : displayModeTexts()[selected]);
        QCOMPARE(values().UtcWholeHours, hours);
        QCOMPARE(values().HalfHourFlag, flag);
        const QByteArray ini = folder.dataIniBytes();
        // Either spelling of the key is accepted, so the check does not depend on the case the
        // written key takes.
        QVERIFY(ini.contains("DISPLAYFORMATINDEX=" + indexBack.toLatin1() + "\n") ||
                ini.contains("DisplayFormatIndex=" + indexBack.toLatin1() + "\n"));
        QVERIFY(ini.contains("HOUROFFSET=" + offsetBack.toLatin1() + "\n") ||
                ini.contains("HourOffset=" + offsetBack.toLatin1() + "\n"));
        QCOMPARE(list(&screen, "ZoneNumber")->text(), QStringLiteral("7"));
        QCOMPARE(list(&screen, "ZonePointer")->text(), QStringLiteral("9"));
        QCOMPARE(list(&screen, "Format1224")->text(), QStringLiteral("24"));
        QCOMPARE(list(&screen, "DaylightSavings")->text(), QStringLiteral("3"));
        screen.closeScreen();
    }

    // The serial port opens last, after the settings are restored.
    void portOpensAfterTheSettings() {
        // A missing port makes the comm-settings message appear during opening.
        ScreenRig rig(ScreenRig::Switches::Both, ScreenRig::Port::Missing);
        rig.folder.write(Section, QStringLiteral("ZoneNumber"), QStringLiteral("7"));
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("4"));
        TzConfigScreen screen;
        rig.messages.whenShown = [&] {
            return list(&screen, "ZoneNumber")->text() + screen.addressBox()->text();
        };
        screen.openScreen();
        QCOMPARE(rig.messages.messages.size(), 1);
        QCOMPARE(rig.messages.messages[0].text, QStringLiteral("Please check your comm settings"));
        // "74" is zone "7" followed by address "4", so both were restored before the port message.
        QCOMPARE(rig.messages.messages[0].seen, QStringLiteral("74"));
        screen.closeScreen();
    }

    // Picks, then "Send": the six frames over serial, then over UDP, 500 ms apart, then the query.
    void sendByPasses() {
        ScreenRig rig(ScreenRig::Switches::Both);
        TzConfigScreen& screen = *rig.open<TzConfigScreen>();
        screen.addressBox()->setText(QStringLiteral("5"));
        // Index 6 gives zone " 7", and picking a zone also copies it into ZonePointer.
        QVERIFY(pickItem(list(&screen, "ZoneNumber"), 6));
        QCOMPARE(list(&screen, "ZoneNumber")->text(), QStringLiteral(" 7"));
        QCOMPARE(list(&screen, "ZonePointer")->text(), QStringLiteral(" 7"));
        // From -12 in half-hour steps, index 13 is -12 + 6.5 = -5.5; the whole hours become -6,
        // rounded down.
        QVERIFY(pickItem(list(&screen, "HourOffset2"), 13)); // -5.5
        QCOMPARE(values().UtcWholeHours, -6);
        QVERIFY(pickItem(list(&screen, "DisplayFormat"), 1));
        QVERIFY(pickItem(list(&screen, "Format1224"), 1));

        auto* send = child<QPushButton>(&screen, "Command1");
        auto* status = child<QLabel>(&screen, "SendStatus");
        bool sawSending = false;
        // Called at each pause; records whether, at any of them, the label read "Sending " while
        // the button was disabled.
        rig.duringPause = [&](int, int) {
            sawSending |= status->text() == QStringLiteral("Sending ") && !send->isEnabled();
        };
        QTest::mouseClick(send, Qt::LeftButton);
        QVERIFY(rig.device.waitForDatagrams(7));

        // Each frame carries address " 5", a command code and zone " 7", then one setting: the
        // first carries the hours -6, the second the pointer 7, and the fourth the 24 from the
        // Format1224 pick.
        const QList<QByteArray> frames{
            expectedFrame(" 5", "22", " 7 -6"), expectedFrame(" 5", "23", " 7 7"),
            expectedFrame(" 5", "21", " 7 2"),  expectedFrame(" 5", "24", " 724"),
            expectedFrame(" 5", "25", " 7 1"),  expectedFrame(" 5", "26", " 71"),
        };
        // payloads() must hold the six frames followed by the identify query, while frames() holds
        // the six frames alone.
        QCOMPARE(rig.device.payloads(), frames + QList<QByteArray>{expectedIdentifyQuery()});
        QCOMPARE(rig.frames(), frames);
        QCOMPARE(rig.device.wire.first().kind, WireEvent::Serial); // the whole serial pass came first
        // Twelve pauses of 500 ms: one after each of the six frames in each of the two passes.
        QCOMPARE(rig.pauses, QList<int>(12, 500));                 // after each frame of either pass
        QVERIFY(sawSending);
        // After the send, the label is cleared and the button is enabled again.
        QCOMPARE(status->text(), QString());
        QVERIFY(send->isEnabled());
        screen.closeScreen();
    }

    // An offset and a zone typed and left with Tab, both equal to items, are no picks: the frames
    // keep the opening's hours and flag, and the zone pointer stays as stored.
    void typedItemTextsAreNoPicks() {
        ScreenRig rig;
        // The stored offset "2" sets the opening's hours to 2 and the flag to 0; later typing must
        // not change them.
        rig.folder.write(Section, QStringLiteral("HourOffset"), QStringLiteral("2"));
        rig.folder.write(Section, QStringLiteral("ZonePointer"), QStringLiteral("9"));
        TzConfigScreen& screen = *rig.open<TzConfigScreen>();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // An empty address box makes the frames' address field two spaces.
        screen.addressBox()->setText(QString());
        typeAndTab(list(&screen, "HourOffset2"), QStringLiteral("-3.5"));
        typeAndTab(list(&screen, "ZoneNumber"), QStringLiteral("7"));
        QCOMPARE(list(&screen, "HourOffset2")->selectedIndex(), -1);
        QCOMPARE(list(&screen, "ZoneNumber")->selectedIndex(), -1);
        QCOMPARE(list(&screen, "ZonePointer")->text(), QStringLiteral("9"));
        QCOMPARE(values().UtcWholeHours, 2);
        QCOMPARE(values().HalfHourFlag, 0);

        QTest::mouseClick(child<QPushButton>(&screen, "Command1"), Qt::LeftButton);
        const QList<QByteArray> sent = rig.datagrams(7);
        // The hours still read "  2" and the pointer "9", not the typed -3.5 and 7.
        QCOMPARE(sent[0], expectedFrame("  ", "22", " 7  2"));
        QCOMPARE(sent[1], expectedFrame("  ", "23", " 7 9"));
        QCOMPARE(sent[5], expectedFrame("  ", "26", " 70"));
        screen.closeScreen();
        QCOMPARE(rig.folder.read(Section, QStringLiteral("HourOffset")),
                 QStringLiteral("-3.5")); // typed, saved
        QCOMPARE(rig.folder.read(Section, QStringLiteral("ZonePointer")), QStringLiteral("9"));
    }

    // "Data Received" only for an answer of the clock asked, carrying its address.
    void answerCheck_data() {
        QTest::addColumn<QString>("stored"); // the clock IP address as data.ini holds it
        QTest::addColumn<QString>("from");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("shown");
        // Only this row shows the status: same sender, a carried address whose numbers match the
        // stored text, and a full-length answer.
        QTest::newRow("matching") << "127.0.0.2"
                                  << "127.0.0.2" << identifyReply("127.000.000.002") << true;
        // The carried address, as numbers joined by ".", must equal the stored text itself.
        QTest::newRow("stored with leading zeros")
            << "127.000.000.002"
            << "127.0.0.2" << identifyReply("127.000.000.002") << false;
        QTest::newRow("another address carried") << "127.0.0.2"
                                                 << "127.0.0.2" << identifyReply("127.000.000.009") << false;
        QTest::newRow("another sender") << "127.0.0.2"
                                        << "127.0.0.3" << identifyReply("127.000.000.002") << false;
        // The x replaces the first character of the address, the 17th of the answer.
        QTest::newRow("x at 17") << "127.0.0.2"
                                 << "127.0.0.2" << identifyReply("x27.000.000.002") << false;
        // Nineteen characters cut the answer off inside the address.
        QTest::newRow("19 characters") << "127.0.0.2"
                                       << "127.0.0.2" << identifyReply("127.000.000.002").left(19) << false;
    }
    void answerCheck() {
        QFETCH(QString, stored);
        QFETCH(QString, from);
        QFETCH(QByteArray, answer);
        QFETCH(bool, shown);
        TestFolder folder;
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), stored);
        FakeDevice device(16000, QHostAddress(from));
        TzConfigScreen screen;
        screen.openScreen();
        auto* status = child<QLabel>(&screen, "SendStatus");
        device.sendTo(answer, QHostAddress(QStringLiteral("127.0.0.1")), 16000);
        // Gives the answer 100 ms to arrive before the label is read.
        QTest::qWait(100);
        QCOMPARE(status->text(), shown ? QStringLiteral("Data Received") : QString());
        // A shown status clears again by itself within PatientWaitMs.
        if (shown)
            QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString(), PatientWaitMs);
        screen.closeScreen();
    }

    // A zone typed with a character of the code page above 127 (€) is justified to that one byte
    // as the send starts, and every frame carries it.
    void typedZoneKeepsItsCharacter() {
        ScreenRig rig;
        TzConfigScreen& screen = *rig.open<TzConfigScreen>();
        // setText stores the euro sign unpadded; justification happens only when Send is clicked.
        list(&screen, "ZoneNumber")->setText(QStringLiteral("€"));
        QTest::mouseClick(child<QPushButton>(&screen, "Command1"), Qt::LeftButton);
        QVERIFY(rig.device.waitForDatagrams(6));
        QCOMPARE(list(&screen, "ZoneNumber")->text(), QStringLiteral(" €"));
        // Bytes 6 and 7 of each of the first six payloads hold the zone, with the euro sign as
        // byte 0x80.
        for (const QByteArray& frame : rig.device.payloads().first(6))
            QCOMPARE(frame.mid(6, 2), QByteArray(" \x80"));
        screen.closeScreen();
    }

    // Closing writes the seven keys and sends the save frame.
    void closingWritesAndSaves() {
        TestFolder folder;
        FakeDevice device;
        TzConfigScreen screen;
        screen.openScreen();
        // "5 " is trimmed to "5": ClockAddr is stored as "5" and the save frame carries " 5".
        screen.addressBox()->setText(QStringLiteral("5 "));
        list(&screen, "ZoneNumber")->setText(QStringLiteral(" 3"));
        list(&screen, "HourOffset2")->setText(QStringLiteral("9.5"));
        // With no selection the index is written as -1, and DisplayFormat keeps the box text, the
        // first mode.
        list(&screen, "DisplayFormat")->setSelectedIndex(-1);
        screen.closeScreen();
        QVERIFY(device.waitForDatagrams(1));
        QCOMPARE(device.datagrams[0].data, expectedSave(" 5"));
        QCOMPARE(folder.read(QStringLiteral("Main"), QStringLiteral("ClockAddr")), QStringLiteral("5"));
        // The zone text " 3" is written as it stands.
        QVERIFY(folder.dataIniBytes().contains("ZONENUMBER= 3\n"));
        QCOMPARE(folder.read(Section, QStringLiteral("HourOffset")), QStringLiteral("9.5"));
        QCOMPARE(folder.read(Section, QStringLiteral("DisplayFormatIndex")), QStringLiteral("-1"));
        QCOMPARE(folder.read(Section, QStringLiteral("DisplayFormat")), displayModeTexts().first());
    }

    // Closing during a send: nothing more goes out, no query, and nothing breaks.
    void closingMidSend() {
        ScreenRig rig;
        // Created on the heap and run with exec, so the exit button can close it inside its own
        // event loop; it is deleted at the end.
        auto* screen = new TzConfigScreen;
        screen->openScreen();
        auto* send = child<QPushButton>(screen, "Command1");
        // The send click is queued, so it runs only once exec has started the dialog's event loop.
        QTimer::singleShot(0, send, [send] { QTest::mouseClick(send, Qt::LeftButton); });
        // Pause indices count from 0, so 2 is the pause after the third frame; clicking exit there
        // ends the send.
        rig.duringPause = [screen](int index, int) {
            if (index == 2) // after the third rule frame
                QTest::mouseClick(screen->exitButton(), Qt::LeftButton);
        };
        screen->exec();
        // settle gives any late send time to show up before the payloads are read.
        rig.settle(100);
        const QList<QByteArray> sent = rig.device.payloads();
        QCOMPARE(sent.size(), 4);                  // three rule frames, then the closing save
        QCOMPARE(sent.last(), expectedSave("  ")); // no stored address: an empty box
        delete screen;
    }
};

QTEST_MAIN(TestTzConfigScreen)
#include "tst_tz_config_screen.moc"
