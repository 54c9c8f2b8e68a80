/*
 * Qt Test cases for CommSettings, reached through each test's own TestFolder as
 * folder.context().comm(), and for the CommScreen built on it. They check how it loads the
 * "CommMethod" and "Communications" keys: unusable values are replaced and written back, and delay
 * boxes are stored as typed but used by their number, with the moving message delay clamped by
 * marquee type. They also check that unload writes the current remote IP and closes the serial
 * port, and that a later read such as ethernet() loads it again. The screen cases check the
 * tri-state Serial box, edits that update program values as they are typed, the delay captions'
 * grid rows and the input rule on text the screen itself fills in.
 */
#include "platform/serial_port.h"
#include "shell/comm_screen.h"
#include "shell/comm_settings.h"
#include "shell/program_values.h"
#include "support/message_recorder.h"
#include "support/screen_driver.h"
#include "support/serial_peer.h"
#include "support/test_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestCommSettings : public QObject {
    Q_OBJECT
  private slots:
    void firstLoadWritesExactlyTheDefaults() {
        // The whole data file is compared byte for byte below, so this first load must write
        // exactly these eight keys, in this order, and nothing more.
        TestFolder folder(false);
        CommSettings& comm = folder.context().comm();
        // No ensureLoaded call here: this first read is what triggers the load.
        QCOMPARE(comm.ethernet(), 1);
        QCOMPARE(comm.serial(), 0);
        QCOMPARE(comm.directToMarquee(), 0);
        QCOMPARE(comm.alarmDelayText(), QStringLiteral("1000"));
        QCOMPARE(comm.ntpIpDelayText(), QStringLiteral("1500"));
        QCOMPARE(values().AlarmDelay, 1000);
        QCOMPARE(values().MMDelay, 1000);
        QCOMPARE(values().NtpIpDelay, 1500);
        QCOMPARE(values().LetteringDelay, 1000);
        QCOMPARE(values().CurrentRemoteIP, QStringLiteral("255.255.255.255"));
        // With Serial at 0 and no stored port, the port text is empty and the port and rate lists
        // are disabled.
        QCOMPARE(comm.portText(), QString());
        QVERIFY(!comm.listsEnabled());
        QCOMPARE(folder.dataIniBytes(),
                 QByteArray("[CommMethod]\nALARM_DELAY=1000\nMM_DELAY=1000\nNTPIP_DELAY=1500\n"
                            "DL_DELAY=1000\nETHERNET=1\nSERIAL=0\nMMPROTOCOL=0\n"
                            "REMOTEIP=255.255.255.255\n"));
    }

    // "True" and "False" are not taken as switch values: they come back as 1 and 0 and are written
    // back so. A stored MMprotocol of 2 is kept as 2.
    void unusableSwitchesAreReplacedAndWrittenBack() {
        TestFolder folder;
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Ethernet"), QStringLiteral("True"));
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Serial"), QStringLiteral("False"));
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("MMprotocol"), QStringLiteral("2"));
        folder.write(QStringLiteral("Communications"), QStringLiteral("CommPort"), QStringLiteral("3"));
        folder.write(QStringLiteral("Communications"), QStringLiteral("Baud"), QStringLiteral("19200"));
        CommSettings& comm = folder.context().comm();
        QCOMPARE(comm.ethernet(), 1);
        QCOMPARE(comm.serial(), 0);
        QCOMPARE(comm.directToMarquee(), 2); // greyed, and not selected
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), QStringLiteral("Ethernet")), QStringLiteral("1"));
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), QStringLiteral("Serial")), QStringLiteral("0"));
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), QStringLiteral("MMprotocol")),
                 QStringLiteral("2"));
        // The stored CommPort number 3 is shown as "Com3".
        QCOMPARE(comm.portText(), QStringLiteral("Com3"));
        QCOMPARE(comm.baudText(), QStringLiteral("19200"));
        QCOMPARE(values().LetteringDelay, 5);
        // The lists show the stored port and rate; the serial port keeps its own until start-up applies them.
        QCOMPARE(folder.context().serial().CommPort(), 1);
        QCOMPARE(folder.context().serial().Settings(), QStringLiteral("9600,n,8,1"));
    }

    // Clamping depends on the marquee type text: "AMS" types cap the delay at 1000 and "KWZ" types
    // cap it at 3000. The lower-case "ams" row shows the match is case-sensitive, so 2500 passes
    // unclamped.
    void movingMessageDelayIsClampedByMarqueeType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("AMS over 1000") << "AMS 7x80"
                                       << "2500"
                                       << "1000";
        QTest::newRow("AMS within") << "AMS 7x80"
                                    << "800"
                                    << "800";
        QTest::newRow("KWZ 2500 stays") << "KWZ - All"
                                        << "2500"
                                        << "2500";
        QTest::newRow("KWZ over 3000") << "KWZ - All"
                                       << "3500"
                                       << "3000";
        QTest::newRow("small letters: no clamp") << "ams 7x80"
                                                 << "2500"
                                                 << "2500";
    }
    void movingMessageDelayIsClampedByMarqueeType() {
        QFETCH(QString, type);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TestFolder folder;
        CommSettings& comm = folder.context().comm();
        // The setters below are used on loaded settings, so the load comes first.
        comm.ensureLoaded();
        comm.setMarqueeType(type);
        comm.setMarqueeDelayText(typed);
        // The clamped value, not the typed text, ends up in the box, in MMDelay and in the file.
        // For example, an AMS type with 2500 typed keeps 1000.
        QCOMPARE(comm.marqueeDelayText(), kept);
        QCOMPARE(values().MMDelay, kept.toInt());
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), QStringLiteral("MM_Delay")), kept);
    }

    // "1000ms" goes to the file as typed, while LetteringDelay takes only its leading number,
    // 1000. An empty box gives 0 and is stored empty, until the next load replaces the empty value
    // with the default 1000.
    void delayBoxIsStoredAsTypedAndUsedByItsNumber() {
        TestFolder folder;
        CommSettings& comm = folder.context().comm();
        comm.ensureLoaded();
        comm.setLetteringDelayText(QStringLiteral("1000ms"));
        QCOMPARE(values().LetteringDelay, 1000);
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), QStringLiteral("DL_Delay")),
                 QStringLiteral("1000ms"));
        comm.setAlarmDelayText(QString());
        QCOMPARE(values().AlarmDelay, 0);
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), QStringLiteral("Alarm_Delay")), QString());
        comm.unload();
        comm.ensureLoaded(); // the next load puts the default back
        QCOMPARE(comm.alarmDelayText(), QStringLiteral("1000"));
        QCOMPARE(values().AlarmDelay, 1000);
    }

    // unload writes values().CurrentRemoteIP as it stands at that moment, not the text last typed
    // in the IP box, and it closes a port that is still open.
    void closingWritesCurrentRemoteIPAndClosesThePort() {
        TestFolder folder;
        SerialPeer peer(1);
        CommSettings& comm = folder.context().comm();
        comm.ensureLoaded();
        // Clearing the IP box empties CurrentRemoteIP at once.
        comm.setIpText(QString());
        QCOMPARE(values().CurrentRemoteIP, QString());
        values().CurrentRemoteIP = QStringLiteral("127.0.0.9"); // another screen changed it since
        QVERIFY(folder.context().serial().open().ok());
        comm.unload();
        QVERIFY(!folder.context().serial().PortOpen());
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP")),
                 QStringLiteral("127.0.0.9"));
        // MMType reads back empty: no marquee type was set, so none is in the file.
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), QStringLiteral("MMType")), QString());
        QVERIFY(!comm.isLoaded());
        QCOMPARE(comm.ethernet(), 1); // a read loads it again from the file
        // The reload takes the address that unload has just written.
        QCOMPARE(values().CurrentRemoteIP, QStringLiteral("127.0.0.9"));
    }

    // pickPort takes a list index, and the port number is the index plus one: index 2 is Com3 and
    // index 4 is Com5. While Serial is ticked, each pick writes the number and test-opens that
    // port.
    void portPickTestOpensAndClearsSerialOnFailure() {
        TestFolder folder;
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Serial"), QStringLiteral("1"));
        MessageRecorder messages;
        SerialPeer peer(3);
        CommSettings& comm = folder.context().comm();
        comm.ensureLoaded();
        comm.pickPort(2); // Com3: the pseudo-terminal opens
        QCOMPARE(folder.read(QStringLiteral("Communications"), QStringLiteral("CommPort")),
                 QStringLiteral("3"));
        // The test open succeeds on the peer's Com3, then closes the port again. No message is
        // shown and Serial stays ticked.
        QCOMPARE(folder.context().serial().CommPort(), 3);
        QVERIFY(!folder.context().serial().PortOpen());
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(comm.serial(), 1);

        // The variable points COM5 at a device that does not exist, so the test open fails. The
        // result is one ERROR box, Serial cleared to 0, and port 5 still written to the file.
        qputenv("PELLIX_COM5", "/nonexistent/tty");
        comm.pickPort(4);
        qunsetenv("PELLIX_COM5");
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].title, QStringLiteral("ERROR"));
        QCOMPARE(messages.messages[0].text, QStringLiteral("Please check your comm settings"));
        QCOMPARE(messages.messages[0].icon, MessageIcon::Exclamation);
        QCOMPARE(comm.serial(), 0);
        QCOMPARE(folder.read(QStringLiteral("Communications"), QStringLiteral("CommPort")),
                 QStringLiteral("5"));

        // Rate index 2 is 19200. With Serial now 0, the rate is written and applied to the port
        // settings, but no test open runs, so no second message appears.
        comm.pickBaud(2); // serial now clear: written and set, no test open
        QCOMPARE(folder.read(QStringLiteral("Communications"), QStringLiteral("Baud")),
                 QStringLiteral("19200"));
        QCOMPARE(folder.context().serial().Settings(), QStringLiteral("19200,n,8,1"));
        QCOMPARE(messages.messages.size(), 1);
    }

    // A stored Serial of 2 shows Check2 greyed (partially checked) and leaves Combo1 enabled.
    void screenShowsAndEditsTheSettings() {
        TestFolder folder;
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Serial"), QStringLiteral("2"));
        CommScreen screen(folder.context().comm());
        screen.show();
        auto* check2 = screen.findChild<QCheckBox*>(QStringLiteral("Check2"));
        QCOMPARE(check2->checkState(), Qt::PartiallyChecked);
        QVERIFY(screen.findChild<QComboBox*>(QStringLiteral("Combo1"))->isEnabled()); // not clear
        // Two clicks cover both states a click can reach, and neither returns to greyed.
        QTest::mouseClick(check2, Qt::LeftButton);
        QVERIFY(check2->checkState() != Qt::PartiallyChecked);
        QTest::mouseClick(check2, Qt::LeftButton);
        QVERIFY(check2->checkState() != Qt::PartiallyChecked); // clicks never cycle back to greyed

        auto* ip = screen.findChild<QLineEdit*>(QStringLiteral("Text1"));
        ip->clear();
        // Each keystroke updates CurrentRemoteIP, so the value is checked right after typing,
        // without closing the screen.
        QTest::keyClicks(ip, QStringLiteral("127.0.0.5"));
        QCOMPARE(values().CurrentRemoteIP, QStringLiteral("127.0.0.5"));
        auto* delay = screen.findChild<QLineEdit*>(QStringLiteral("Text5"));
        // Selecting all first makes the typed "250" replace the box's text rather than extend it.
        delay->selectAll();
        QTest::keyClicks(delay, QStringLiteral("250"));
        QCOMPARE(values().LetteringDelay, 250);
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), QStringLiteral("DL_Delay")),
                 QStringLiteral("250"));
        QTest::keyClick(&screen, Qt::Key_Escape); // no Cancel: Esc does not close it
        QVERIFY(screen.isVisible());
        // Closing the screen unloads the settings, writing the typed IP to RemoteIP.
        screen.close();
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP")),
                 QStringLiteral("127.0.0.5"));
        QVERIFY(!folder.context().comm().isLoaded());
    }

    // Each delay box has its caption beside it, in the same row of the delay frame, and the
    // caption leads to the box.
    void delayBoxCaptions_data() {
        // The captions must match exactly, including their runs of spaces, because labels are
        // found by full text.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::newRow("alarm") << "Text2"
                               << "Alarm Schedule Delay   (default=1000)";
        QTest::newRow("moving message") << "Text3"
                                        << "Moving Message Delay  (default=1000)";
        QTest::newRow("NTP") << "Text4"
                             << "NTP IP address delay    (default=1500)";
        QTest::newRow("lettering") << "Text5"
                                   << "Digital Lettering Delay   (default=1000)";
    }
    void delayBoxCaptions() {
        QFETCH(QString, box);
        QFETCH(QString, caption);
        TestFolder folder;
        CommScreen screen(folder.context().comm());
        auto* edit = screen.findChild<QLineEdit*>(box);
        QVERIFY(edit);
        QList<QLabel*> captions;
        for (QLabel* label : screen.findChildren<QLabel*>())
            if (label->text() == caption)
                captions << label;
        // Exactly one label carries each caption, and it must be the box's buddy.
        QCOMPARE(captions.size(), 1);
        QCOMPARE(captions[0]->buddy(), edit);
        auto* frame = qobject_cast<QGroupBox*>(edit->parentWidget());
        QVERIFY(frame);
        QCOMPARE(frame->title(), QStringLiteral("Packet Send Delay in Milliseconds"));
        QCOMPARE(captions[0]->parentWidget(), frame);
        auto* grid = qobject_cast<QGridLayout*>(frame->layout());
        QVERIFY(grid);
        // The two rows start at different values so that the comparison fails if either widget is
        // missing from the grid; getItemPosition then leaves them as they were. column and span
        // are throwaway outputs.
        int boxRow = -1, captionRow = -2, column = 0, span = 0;
        grid->getItemPosition(grid->indexOf(edit), &boxRow, &column, &span, &span);
        grid->getItemPosition(grid->indexOf(captions[0]), &captionRow, &column, &span, &span);
        QCOMPARE(captionRow, boxRow);
    }

    // The screen fills its boxes without raising their change; the input rule knows their text all
    // the same: a full box refuses a key, and bytes restored from the file stay as stored.
    void boxesFilledByTheScreen_data() {
        QTest::addColumn<QString>("key");    // the file's key in "CommMethod"
        QTest::addColumn<QString>("stored"); // null: not in the file
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("allClocks"); // "Set IP to 255.255.255.255" clicked first
        QTest::addColumn<int>("caret");      // -1: at the end
        QTest::addColumn<QString>("expected");
        // The 15-character address counts as full, so a 5 typed at position 3 is refused and the
        // text is unchanged.
        QTest::newRow("full address") << "RemoteIP"
                                      << "192.168.100.200"
                                      << "Text1" << false << 3 << "192.168.100.200";
        // Command1 puts the 15-character broadcast address in the box, which then refuses the
        // typed 5 just like a stored full address.
        QTest::newRow("all clocks") << "RemoteIP"
                                    << "127.0.0.2"
                                    << "Text1" << true << 4 << "255.255.255.255";
        QTest::newRow("address with stored control bytes")
            << "RemoteIP" << QStringLiteral("1.2.3.4\t\u0081") << "Text1" << false << -1
            << QStringLiteral("1.2.3.4\t\u00815");
        QTest::newRow("delay with stored control bytes")
            << "DL_Delay" << QStringLiteral("12\t\u0081") << "Text5" << false << -1
            << QStringLiteral("12\t\u00815");
    }
    void boxesFilledByTheScreen() {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, box);
        QFETCH(bool, allClocks);
        QFETCH(int, caret);
        QFETCH(QString, expected);
        TestFolder folder;
        folder.write(QStringLiteral("CommMethod"), key, stored);
        CommScreen screen(folder.context().comm());
        screen.show();
        if (allClocks)
            QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        auto* edit = screen.findChild<QLineEdit*>(box);
        // Focus and caret are set before typing so the key lands at the row's position; -1 puts it
        // after the last character.
        edit->setFocus();
        edit->setCursorPosition(caret < 0 ? int(edit->text().size()) : caret);
        typeText(edit, QStringLiteral("5"));
        QCOMPARE(edit->text(), expected);
        screen.close();
        // Closing the screen writes each box's final text back to its key in "CommMethod".
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), key), expected);
    }
};

// QTEST_MAIN creates an application object that can show the screens these cases use.
QTEST_MAIN(TestCommSettings)
#include "test_comm_settings.moc"
