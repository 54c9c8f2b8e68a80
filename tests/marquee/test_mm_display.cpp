/*
 * Tests the moving-message display screen end to end through a ScreenRig, which writes data.ini,
 * opens the screen, clicks its children and records what reaches the datagram device and the
 * serial peer. Each test writes the marquee type and settings under CommMethod and MM, opens the
 * screen, drives it, and then checks list contents, widget visibility, the keys written back, and
 * the bytes sent. Sent frames travel in 35-byte pieces. unwrap joins their payloads back into one
 * frame, and withFill pads an expected frame in the same way, so the two can be compared byte for
 * byte.
 */
#include "marquee/catalog.h"
#include "marquee/mm_display_screen.h"
#include "marquee/sign_send.h"
#include "platform/ini_file.h"
#include "platform/serial_port.h"
#include "shell/app_context.h"
#include "shell/comm_settings.h"
#include "shell/controls/editable_list.h"
#include "shell/controls/message_box_edit.h"
#include "shell/main_window.h"
#include "shell/program_values.h"
#include "shell/screen_catalog.h"

#include "support/screen_driver.h"
#include "support/screen_rig.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// MM is the data.ini section where the screen keeps its options, list indexes and messages. Comm
// is the section read for the marquee type, the direct switch and MM_Delay.
const QString MM = QStringLiteral("MM");
const QString Comm = QStringLiteral("CommMethod");
using Switches = ScreenRig::Switches;

// The rig with the marquee type and the direct switch (Check3) as data.ini holds them.
struct Rig : ScreenRig {
    // The constructor writes MMType and MMprotocol, then restarts the folder so the program loads
    // them. Values written after a rig is built, other than ClockAddr, need another restart before
    // they are seen.
    explicit Rig(const QString& type, Switches switches = Switches::Ethernet, int check3 = 0,
                 Port port = Port::Peer)
        : ScreenRig(switches, port) {
        folder.write(Comm, QStringLiteral("MMType"), type);
        folder.write(Comm, QStringLiteral("MMprotocol"), QString::number(check3));
        folder.restart();
    }
    // marquee() static_casts the rig's current screen, so it is only valid while an
    // MMDisplayScreen opened by open() is showing.
    MMDisplayScreen& open() { return *ScreenRig::open<MMDisplayScreen>(); }
    MMDisplayScreen* marquee() const { return static_cast<MMDisplayScreen*>(screen.get()); }
    EditableList* list(const char* name) const { return child<EditableList>(QString::fromLatin1(name)); }
    // Message box k and radio button k are found by the names Text1..Text8 and Option1..Option8,
    // so k runs from 1, not 0.
    MessageBoxEdit* text(int k) const { return child<MessageBoxEdit>(QStringLiteral("Text%1").arg(k)); }
    QRadioButton* option(int k) const { return child<QRadioButton>(QStringLiteral("Option%1").arg(k)); }
    void click(const char* name) { clickChild(screen.get(), QString::fromLatin1(name)); }
    // Reads one key from the MM section of data.ini as it is stored, without normalising case or
    // number form.
    QString mm(const QString& key) const { return folder.read(MM, key); }
};

// ListNames and IndexKeys line up by position: the list named ListNames[i] stores its selection
// under IndexKeys[i]. The "counts" and "shown" columns below follow the same order.
const char* const ListNames[] = {"DisplayFormat", "Color",        "TypeFont",
                                 "DisplaySpeed",  "DisplayDelay", "Justification"};
const char* const IndexKeys[] = {"DisplayFormatIndex", "ColorIndex", "TypeFontIndex",
                                 "SpeedIndex",         "DelayIndex", "JustificationIndex"};

// The sign frame put back together from relayed pieces (each "*~", address, 30 bytes, "#").
QByteArray unwrap(const QList<QByteArray>& frames, const QByteArray& address) {
    // Each piece must be exactly 35 bytes: "*~" (2), a two-character address (2), 30 payload
    // bytes, and "#". For example "*~05" plus 30 bytes plus "#" gives 35.
    QByteArray joined;
    for (const QByteArray& f : frames) {
        // On the first malformed piece the result becomes readable hex text, so the caller's
        // QCOMPARE fails and shows the bad piece.
        if (f.size() != 35 || !f.startsWith("*~" + address) || !f.endsWith('#'))
            return "bad piece: " + f.toHex();
        // Skips the four lead bytes and keeps the 30-byte payload, dropping the trailing "#".
        joined += f.mid(4, 30);
    }
    return joined;
}

// Pads with 0x04 up to the next multiple of 30, the way the last piece is filled. A 61-byte frame
// gets 29 fill bytes (90 in all). A 60-byte frame gets (30 - 0) % 30 = 0 fill bytes.
QByteArray withFill(const QByteArray& frame) {
    return frame + QByteArray((30 - frame.size() % 30) % 30, '\x04');
}

} // namespace

class TestMMDisplay : public QObject {
    Q_OBJECT
  private slots:
    // Each row gives the items per list and the text each list shows after a first opening with
    // nothing stored. The "blank" column means Command1 is shown, and "setTime" means Command4 is
    // shown.
    void firstOpeningUnderEachType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<int>>("counts"); // items per list, in key order
        QTest::addColumn<QStringList>("shown"); // each list's text after opening
        QTest::addColumn<bool>("kwzControls");  // delay, justification, "(~7F = line feed)"
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("setTime");
        // AMS has no delay or justification rows, so those lists are empty. It shows Command1 but
        // hides Command4 and the KWZ-only controls.
        QTest::newRow("AMS 7x80") << "AMS 7x80" << QList<int>{35, 12, 5, 5, 0, 0}
                                  << QStringList{"ROTATE - Message Travels to the left",
                                                 "High Red",
                                                 "Five High Standard",
                                                 "Slowest",
                                                 "2",
                                                 "None"}
                                  << false << true << false;
        QTest::newRow("KWZ - All") << "KWZ - All" << QList<int>{26, 13, 22, 5, 10, 4}
                                   << QStringList{"Auto", "Auto", "5x3 Small", "Speed1", "0 sec", "None"}
                                   << true << false << true;
        // Type matching is exact, so a case difference or an empty type falls to "another type".
        // Its lists stay empty with their preset texts, and every control and button is shown.
        QTest::newRow("case differs: another type")
            << "AMS 7X80" << QList<int>{0, 0, 0, 0, 0, 0} << QStringList{"2", "2", "2", "2", "2", "None"}
            << true << true << true;
        QTest::newRow("empty: another type")
            << "" << QList<int>{0, 0, 0, 0, 0, 0} << QStringList{"2", "2", "2", "2", "2", "None"} << true
            << true << true;
    }
    void firstOpeningUnderEachType() {
        QFETCH(QString, type);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, shown);
        QFETCH(bool, kwzControls);
        QFETCH(bool, blank);
        QFETCH(bool, setTime);
        // Both transports are switched on so the closing save can be checked on the device and the
        // peer together. ClockAddr is written after the restart and is still read when the screen
        // opens.
        Rig rig(type, Switches::Both);
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("5"));
        MMDisplayScreen& screen = rig.open();
        QCOMPARE(screen.objectName(), QStringLiteral("frmMMDisplay"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Moving Message Display Configuration"));
        QCOMPARE(rig.child<QLabel>(QStringLiteral("Label3"))->text(), QStringLiteral("Display Address"));
        QCOMPARE(rig.child<QLabel>(QStringLiteral("Label6"))->text(), QStringLiteral("0=All Displays"));
        QCOMPARE(screen.addressBox()->text(), QStringLiteral("5"));
        // Opening stores the address padded on the left to two characters, so "5" becomes " 5".
        QCOMPARE(values().ClockAddress, QStringLiteral(" 5"));

        // With no stored options, Option1 is checked and only Text1 is shown and enabled. The
        // other seven are hidden and disabled, and their Option keys are written as "False".
        QVERIFY(rig.option(1)->isChecked());
        QVERIFY(rig.text(1)->isVisible() && rig.text(1)->isEnabled());
        for (int k = 2; k <= 8; ++k) {
            QVERIFY(rig.text(k)->isHidden() && !rig.text(k)->isEnabled());
            QCOMPARE(rig.mm(QStringLiteral("Option%1").arg(k)), QStringLiteral("False"));
            QCOMPARE(rig.text(k)->text(), QString());
        }
        QCOMPARE(rig.mm(QStringLiteral("Option1")), QStringLiteral("True"));
        for (int i = 0; i < 6; ++i) {
            EditableList* list = rig.list(ListNames[i]);
            QCOMPARE(list->count(), counts[i]);
            QCOMPARE(list->text(), shown[i]);
            // A list with rows starts on row 0, and an empty list has no selection (-1).
            QCOMPARE(list->selectedIndex(), counts[i] > 0 ? 0 : -1);
            // Opening writes "0" for every index key, even for empty lists. Closing later writes
            // -1 for those, as the loop at the end checks.
            QCOMPARE(rig.mm(QString::fromLatin1(IndexKeys[i])), QStringLiteral("0")); // written back
        }
        // The delay and justification lists and their labels are hidden only when kwzControls is
        // false, which is the AMS row.
        for (const char* name : {"DisplayDelay", "Label8", "Justification", "Label9", "Label10"})
            QCOMPARE(rig.child<QWidget>(QString::fromLatin1(name))->isHidden(), !kwzControls);
        QCOMPARE(rig.child<QPushButton>(QStringLiteral("Command1"))->isHidden(), !blank);
        QCOMPARE(rig.child<QPushButton>(QStringLiteral("Command4"))->isHidden(), !setTime);
        QVERIFY(!rig.child<QPushButton>(QStringLiteral("Command2"))->isHidden());
        QVERIFY(!rig.child<QPushButton>(QStringLiteral("Command3"))->isHidden());
        QVERIFY(app().serial().PortOpen());

        // settle lets queued work run, so an empty device, peer and message log show that opening
        // sends nothing and shows no box.
        rig.settle();
        QVERIFY(rig.device.datagrams.isEmpty()); // nothing goes out while opening
        QVERIFY(rig.peer->received.isEmpty());
        QVERIFY(rig.messages.messages.isEmpty());

        // Closing: the settings, " 5" by the trimmed rule, SaveConfigFrame on both, the port closed.
        screen.closeScreen();
        // Closing sends one save piece by datagram and the same 35 bytes over serial, using the
        // stored " 5" address. It then closes the port.
        QVERIFY(rig.device.waitForDatagrams(1));
        const QByteArray save = expectedSave(" 5");
        QCOMPARE(rig.device.payloads(), QList<QByteArray>{save});
        QVERIFY(rig.peer->waitForBytes(35));
        QCOMPARE(rig.peer->received, save);
        QVERIFY(!app().serial().PortOpen());
        // After closing, each index key holds the real selection: 0 for lists with rows, -1 for
        // empty ones.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(rig.mm(QString::fromLatin1(IndexKeys[i])), QString::number(counts[i] > 0 ? 0 : -1));
    }

    // The stored indexes are checked against the AMS tables. Rows past a table's end fall back to
    // 0 and are rewritten as "0". Row 25 fits the 35 formats and is kept. A "-1" selects nothing.
    void storedValuesRestore() {
        // Stored under "KWZ - All", opened under "AMS 7x80".
        Rig rig(QStringLiteral("AMS 7x80"));
        // Options 3 and 6 are written as lower-case "true" and the rest as "0", to test how stored
        // forms are read and kept.
        for (int k = 1; k <= 8; ++k)
            rig.folder.write(MM, QStringLiteral("Option%1").arg(k),
                             k == 3 || k == 6 ? QStringLiteral("true") : QStringLiteral("0"));
        // 21 is past the five AMS fonts and 12 is one past the twelve AMS colours, so both fall
        // back to row 0.
        rig.folder.write(MM, QStringLiteral("TypeFontIndex"), QStringLiteral("21"));
        rig.folder.write(MM, QStringLiteral("ColorIndex"), QStringLiteral("12"));
        rig.folder.write(MM, QStringLiteral("DelayIndex"), QStringLiteral("3"));
        rig.folder.write(MM, QStringLiteral("JustificationIndex"), QStringLiteral("2"));
        rig.folder.write(MM, QStringLiteral("DisplayFormatIndex"), QStringLiteral("25"));
        rig.folder.write(MM, QStringLiteral("SpeedIndex"), QStringLiteral("-1"));
        rig.folder.write(MM, QStringLiteral("Message6"), QStringLiteral("six"));
        rig.open();
        // Two "True": the higher one ends selected; stored number forms are kept as they are.
        QVERIFY(rig.option(6)->isChecked() && !rig.option(3)->isChecked());
        QVERIFY(rig.text(6)->isVisible() && !rig.text(3)->isEnabled());
        QCOMPARE(rig.marquee()->selectedMessage(), QStringLiteral("six"));
        QCOMPARE(rig.mm(QStringLiteral("Option3")), QStringLiteral("true"));
        QCOMPARE(rig.mm(QStringLiteral("Option1")), QStringLiteral("0"));
        QCOMPARE(rig.list("TypeFont")->selectedIndex(), 0);
        QCOMPARE(rig.mm(QStringLiteral("TypeFontIndex")), QStringLiteral("0"));
        QCOMPARE(rig.list("Color")->selectedIndex(), 0);
        QCOMPARE(rig.mm(QStringLiteral("ColorIndex")), QStringLiteral("0"));
        // The delay list is empty under AMS, so nothing is selected. Opening still writes "0", and
        // closing writes "-1".
        QCOMPARE(rig.list("DisplayDelay")->selectedIndex(), -1);
        QCOMPARE(rig.mm(QStringLiteral("DelayIndex")), QStringLiteral("0"));
        QCOMPARE(rig.mm(QStringLiteral("JustificationIndex")), QStringLiteral("0"));
        QCOMPARE(rig.list("DisplayFormat")->selectedIndex(), 25);
        QCOMPARE(rig.mm(QStringLiteral("DisplayFormatIndex")), QStringLiteral("25"));
        // "-1": no item, the preset text stays.
        QCOMPARE(rig.list("DisplaySpeed")->selectedIndex(), -1);
        QCOMPARE(rig.list("DisplaySpeed")->text(), QStringLiteral("Fast"));
        rig.screen->closeScreen();
        // Closing writes the real selection, -1, for the empty delay and justification lists and
        // the unselected speed list. It normalises the options to "True" and "False".
        QCOMPARE(rig.mm(QStringLiteral("DelayIndex")), QStringLiteral("-1"));
        QCOMPARE(rig.mm(QStringLiteral("JustificationIndex")), QStringLiteral("-1"));
        QCOMPARE(rig.mm(QStringLiteral("SpeedIndex")), QStringLiteral("-1"));
        QCOMPARE(rig.mm(QStringLiteral("Option6")), QStringLiteral("True"));
        QCOMPARE(rig.mm(QStringLiteral("Option3")), QStringLiteral("False"));
    }

    // When every option reads as false, none is checked. Text1 still shows, and selectedMessage
    // still gives Message1.
    void allOptionsFalseSelectNone() {
        Rig rig(QStringLiteral("KWZ - All"));
        for (int k = 1; k <= 8; ++k)
            rig.folder.write(MM, QStringLiteral("Option%1").arg(k), QStringLiteral("False"));
        // "maybe" is neither true nor false, so Option4 stays unchecked. Opening then rewrites it
        // as "False".
        rig.folder.write(MM, QStringLiteral("Option4"), QStringLiteral("maybe")); // unusable: keeps its state
        rig.folder.write(MM, QStringLiteral("Message1"), QStringLiteral("one"));
        rig.open();
        for (int k = 1; k <= 8; ++k)
            QVERIFY(!rig.option(k)->isChecked());
        QCOMPARE(rig.mm(QStringLiteral("Option4")), QStringLiteral("False"));
        QVERIFY(rig.text(1)->isVisible());
        QCOMPARE(rig.marquee()->selectedMessage(), QStringLiteral("one"));
        rig.screen->closeScreen();
        for (int k = 1; k <= 8; ++k)
            QCOMPARE(rig.mm(QStringLiteral("Option%1").arg(k)), QStringLiteral("False"));
    }

    // Sends every byte value 0..255 as a "~XX" escape through KWZ. It checks that the rejoined
    // frame is identical on the device and the peer, with serial going before each datagram.
    void kwzMessageReachesBothDevicesByteExact() {
        Rig rig(QStringLiteral("KWZ - All"), Switches::Both);
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("5"));
        rig.open();
        QString message;
        QByteArray bytes;
        for (int b = 0; b < 256; ++b) {
            // Two upper-case hex digits per byte, for example 10 becomes "~0A" and 255 becomes
            // "~FF".
            message += QStringLiteral("~%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
            bytes += char(b);
        }
        // Typing Return after the "a" and then "b" gives "a\r\nb" in the frame body.
        rig.text(1)->setText(message + QStringLiteral("a"));
        rig.text(1)->setFocus();
        rig.text(1)->moveCursor(QTextCursor::End);
        QTest::keyClick(rig.text(1), Qt::Key_Return);
        QTest::keyClicks(rig.text(1), QStringLiteral("b"));
        // A typed item text selects nothing: that field is left out.
        rig.list("Color")->lineEdit()->selectAll();
        QTest::keyClicks(rig.list("Color")->lineEdit(), QStringLiteral("Auto"));
        QCOMPARE(rig.list("Color")->selectedIndex(), -1);

        rig.click("SendMessage");
        const QByteArray body = "\x02"
                                "A0A10ff00002359FFFF\xfe"
                                "A\xfd" +
                                bytes + "a\r\nb\x03";
        // The frame is 5 zero bytes, then "\x01FF00", then the STX..ETX body, its checksum and a
        // final 0x04.
        const QByteArray frame = QByteArray(5, '\0') +
                                 "\x01"
                                 "FF00" +
                                 body + SignChecksum(body) + "\x04";
        // marqueePieceCount gives how many 35-byte pieces the frame needs, so the wait covers
        // every one of them.
        const int pieces = marqueePieceCount(frame);
        QVERIFY(rig.device.waitForDatagrams(pieces));
        rig.settle();
        QCOMPARE(unwrap(rig.device.payloads(), "05").toHex(), withFill(frame).toHex());
        QCOMPARE(unwrap(rig.peer->frames(), "05").toHex(), withFill(frame).toHex());
        // Serial first for every piece.
        for (int i = 0; i < rig.device.wire.size(); ++i)
            QCOMPARE(rig.device.wire[i].kind, i % 2 == 0 ? WireEvent::Serial : WireEvent::Datagram);
        // After a send the stored address is zero-padded ("05"), whereas opening stored it
        // space-padded (" 5").
        QCOMPARE(values().ClockAddress, QStringLiteral("05"));
    }

    // Check3 0 and 2 wrap each piece as "*~", address, payload and "#", while 1 sends the bare
    // payload. The KWZ reset frame is 19 bytes plus 11 fill bytes (30), and the AMS blank frame is
    // 24 plus 6 (30).
    void commandsOnTheWire_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("check3");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QList<QByteArray>>("serial");
        const QByteArray kwzReset = QByteArray(5, '\0') + "\x01"
                                                          "FF00\x02WB\x03"
                                                          "009E\x04";
        const QByteArray amsBlank = QByteArray(5, '\0') + "\x01Z00\x02"
                                                          "E$AAU7FFF0000\x04";
        QTest::newRow("KWZ reset relayed")
            << "KWZ - All" << 0 << "5" << QByteArray("Command2")
            << QList<QByteArray>{"*~05" + kwzReset + QByteArray(11, '\x04') + "#"};
        QTest::newRow("KWZ reset direct") << "KWZ - All" << 1 << "5" << QByteArray("Command2")
                                          << QList<QByteArray>{kwzReset + QByteArray(11, '\x04')};
        // An empty address is relayed as " 0".
        QTest::newRow("greyed switch relays")
            << "KWZ - All" << 2 << "" << QByteArray("Command2")
            << QList<QByteArray>{"*~ 0" + kwzReset + QByteArray(11, '\x04') + "#"};
        QTest::newRow("AMS blank") << "AMS 7x80" << 0 << "0" << QByteArray("Command1")
                                   << QList<QByteArray>{"*~00" + amsBlank + QByteArray(6, '\x04') + "#"};
        // AMS has no demo command, and a lower-case type counts as another type, so neither sends
        // anything.
        QTest::newRow("AMS demo: nothing")
            << "AMS 7x80" << 0 << "0" << QByteArray("Command3") << QList<QByteArray>{};
        QTest::newRow("another type: nothing")
            << "kwz - all" << 0 << "0" << QByteArray("Command2") << QList<QByteArray>{};
    }
    // Only the serial switch is on, so no datagram may appear whatever the button.
    void commandsOnTheWire() {
        QFETCH(QString, type);
        QFETCH(int, check3);
        QFETCH(QString, address);
        QFETCH(QByteArray, button);
        QFETCH(QList<QByteArray>, serial);
        Rig rig(type, Switches::Serial, check3);
        rig.open();
        rig.screen->addressBox()->setText(address);
        rig.click(button.constData());
        rig.settle();
        QCOMPARE(rig.peer->received, serial.isEmpty() ? QByteArray() : serial.join());
        QVERIFY(rig.device.datagrams.isEmpty());
        // The expected address is " 0" plus the trimmed text, keeping the last two characters: "5"
        // becomes "05", "0" becomes "00", and "" becomes " 0".
        QCOMPARE(values().ClockAddress, QString(QStringLiteral(" 0") + address.trimmed()).right(2));
        // Closing: SaveConfigFrame only while the direct switch is clear; the port closes anyway.
        rig.peer->takeAvailable();
        rig.peer->received.clear();
        rig.screen->closeScreen();
        rig.settle();
        // Closing sends the save frame only when check3 is 0. Both 1 and 2 skip it.
        QCOMPARE(rig.peer->received.isEmpty(), check3 != 0);
        QVERIFY(!app().serial().PortOpen());
    }

    // The KWZ time frame is 34 bytes, so it fills one full piece and part of a second. One
    // MM_Delay pause falls between the two pieces.
    void setTimeDateSendsTwoPiecesWithOneWait() {
        Rig rig(QStringLiteral("KWZ - All"));
        // MM_Delay is under CommMethod and needs a restart before the program value reads 150.
        rig.folder.write(Comm, QStringLiteral("MM_Delay"), QStringLiteral("150"));
        rig.folder.restart();
        rig.open();
        QCOMPARE(values().MMDelay, 150);
        rig.click("Command4");
        QVERIFY(rig.device.waitForDatagrams(2));
        QCOMPARE(rig.pauses, QList<int>{150});                        // after the first, full piece
        const QByteArray frame = unwrap(rig.device.payloads(), " 0"); // no stored address: " 0"
        // Two 30-byte payloads make 60 bytes: the 34 frame bytes followed by 26 fill bytes.
        QCOMPARE(frame.size(), 60);
        QVERIFY(frame.startsWith(QByteArray(5, '\0') + "\x01"
                                                       "FF00\x02WA"));
        QCOMPARE(frame.mid(34), QByteArray(26, '\x04'));
    }

    void closedPortShowsOneBoxPerPiece() {
        // Port::Missing leaves the serial port unavailable while datagrams still go out. Opening
        // shows one box about the comm settings.
        Rig rig(QStringLiteral("AMS 7x80"), Switches::Both, 0, ScreenRig::Port::Missing);
        rig.open();
        QCOMPARE(rig.messages.messages.size(), 1); // "Please check your comm settings"
        QCOMPARE(rig.messages.messages[0].text, QStringLiteral("Please check your comm settings"));
        rig.messages.clear();
        // 40 characters give a 61-byte frame, which pads to 90 bytes and so needs three pieces.
        rig.text(1)->setText(QString(40, QLatin1Char('m'))); // 61 bytes: three pieces
        rig.click("SendMessage");
        QVERIFY(rig.device.waitForDatagrams(3));
        // One box per piece, each with the title "8018", while the datagrams are still sent.
        QCOMPARE(rig.messages.messages.size(), 3);
        for (const MessageRecorder::Message& m : rig.messages.messages)
            QCOMPARE(m.title, QStringLiteral("8018"));
    }

    // The marquee type is read again at every click, not only when the screen opens, so a changed
    // MMType takes effect at the next click.
    void typeChangedWhileOpenCountsAtTheNextClick() {
        Rig rig(QStringLiteral("KWZ - All"));
        rig.open();
        rig.text(1)->setText(QStringLiteral("HI"));
        rig.folder.write(Comm, QStringLiteral("MMType"), QStringLiteral("AMS 7x80"));
        rig.click("Command2"); // shown under KWZ, now an AMS reset
        QVERIFY(rig.device.waitForDatagrams(1));
        // Bytes 4..16 of the piece are the 13-byte AMS reset frame: 5 zeros, "\x01Z00\x02", "E,"
        // and 0x04.
        QCOMPARE(rig.device.payloads().last().mid(4, 13), QByteArray(5, '\0') + "\x01Z00\x02"
                                                                                "E,\x04");
        rig.folder.write(Comm, QStringLiteral("MMType"), QStringLiteral("Kwz - All"));
        rig.screen->addressBox()->setText(QStringLiteral("9"));
        // "Kwz - All" does not match exactly, so Command2 sends nothing but still stores the
        // address "9". SendMessage then sends "HI" with no framing.
        rig.click("Command2");    // another type: nothing, the address stored all the same
        rig.click("SendMessage"); // the message bare
        QVERIFY(rig.device.waitForDatagrams(2));
        rig.settle();
        QCOMPARE(rig.device.payloads().size(), 2);
        // 4 lead bytes, 2 message bytes, 28 fill bytes and "#" make 35.
        QCOMPARE(rig.device.payloads().last(), "*~09HI" + QByteArray(28, '\x04') + "#");
    }

    // A message full of line ends, blank edges, quotes and lines that look like ini entries is
    // padded to exactly 1024 counted characters. It must come back unchanged and must not create
    // sections or keys in data.ini.
    void messagesSurviveClosingAndReopening() {
        Rig rig(QStringLiteral("KWZ - All"));
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("4"));
        rig.open();
        QString message = QStringLiteral("first line\r\n\r\n  blank-edged \r\n\"quoted\"\r\n'single'\r\n"
                                         "[Main]\r\nClockAddr=9\r\n\t\r\n");
        // countedLength may differ from QString::size (for example when line ends are counted), so
        // the padding is worked out from it rather than from size().
        message += QString(1024 - MessageBoxEdit::countedLength(message), QLatin1Char('x'));
        QCOMPARE(MessageBoxEdit::countedLength(message), 1024);
        rig.option(5)->click();
        rig.text(5)->setText(message);
        rig.text(2)->setText(QStringLiteral("two\nlines"));
        rig.screen->closeScreen();
        const QByteArray file = rig.folder.dataIniBytes();

        rig.open();
        QVERIFY(rig.option(5)->isChecked());
        QCOMPARE(rig.text(5)->text(), message);
        // A lone "\n" comes back as "\r\n".
        QCOMPARE(rig.text(2)->text(), QStringLiteral("two\r\nlines"));
        QCOMPARE(rig.folder.read(QStringLiteral("Main"), QStringLiteral("ClockAddr")), QStringLiteral("4"));
        // The file starts with [CommMethod], so only [Main] and [MM] follow a newline. A third
        // "\n[" would mean the message had created a section.
        QCOMPARE(file.count("\n["), 2); // [Main] and [MM] after [CommMethod]: no section forged
        QVERIFY(!file.contains("\nCLOCKADDR=9"));
        // Shortened: no continuation key is left behind.
        rig.text(5)->setText(QStringLiteral("short"));
        rig.screen->closeScreen();
        const QByteArray after = rig.folder.dataIniBytes();
        // A long message is spread over numbered continuation keys, such as MESSAGE2.2 for the
        // second line of Text2. After shortening Text5, none of its continuation keys may remain.
        QVERIFY(!after.contains("MESSAGE5."));
        QVERIFY(after.contains("MESSAGE2.2=lines"));
        QCOMPARE(rig.folder.read(MM, QStringLiteral("Message5")), QStringLiteral("short"));
    }

    // Opened and closed without an edit, a stored message leaves data.ini as it was, whatever its
    // length or shape; an ordinary one wraps by words, a word too long for that anywhere.
    void storedMessageStaysWholeWithoutEdits_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("anywhere");
        const QString words = QStringLiteral("the quick brown fox jumps over the lazy dog ");
        QTest::newRow("ordinary") << words.repeated(5) << false;
        QTest::newRow("lines, blank edges, quotes, no-break spaces")
            << QStringLiteral("  edged \r\n\"quoted\"\r\n\u00a0kept\u00a0\r\n").repeated(200) << false;
        // A 50,000-character word cannot wrap at a boundary, so the box switches to WrapAnywhere.
        // Repeated words keep word wrapping however long they are.
        QTest::newRow("one word far beyond the limit") << QString(50'000, QLatin1Char('W')) << true;
        QTest::newRow("words far beyond the limit") << words.repeated(2000) << false;
    }
    void storedMessageStaysWholeWithoutEdits() {
        QFETCH(QString, message);
        QFETCH(bool, anywhere);
        Rig rig(QStringLiteral("KWZ - All"));
        rig.open();
        // The first close writes every key once, so the later open and close have nothing new to
        // add and the file bytes can be compared exactly.
        rig.screen->closeScreen(); // every key of the screen stored once
        // Message1 is written straight into data.ini, bypassing the screen, and the bytes are
        // captured before the screen reads them.
        QVERIFY(writeIniText(MM, QStringLiteral("Message1"), message, rig.folder.dataIni()));
        const QByteArray stored = rig.folder.dataIniBytes();

        rig.open();
        QCOMPARE(rig.text(1)->wordWrapMode(),
                 anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
        rig.screen->closeScreen();
        QCOMPARE(rig.folder.dataIniBytes(), stored);
    }

    void sendButtonsWaitWhileASendRuns() {
        Rig rig(QStringLiteral("KWZ - All"));
        rig.folder.write(Comm, QStringLiteral("MM_Delay"), QStringLiteral("120"));
        rig.folder.restart();
        rig.open();
        // 50 characters give an 85-byte frame, which pads to 90 bytes and so needs three pieces.
        rig.text(1)->setText(QString(50, QLatin1Char('m'))); // a frame of 85 bytes: three pieces
        QStringList disabled;
        // duringPause runs at each pause with the piece index. Only the first pause checks the
        // buttons, tries Command2 and changes the address.
        rig.duringPause = [&](int index, int) {
            if (index != 0)
                return;
            for (const char* name : {"SendMessage", "Command1", "Command2", "Command3", "Command4"})
                if (!rig.child<QPushButton>(QString::fromLatin1(name))->isEnabled())
                    disabled << QString::fromLatin1(name);
            // Command2 is disabled during a send, so this click must send nothing. The piece count
            // below proves it.
            rig.click("Command2");                                  // sends nothing
            rig.screen->addressBox()->setText(QStringLiteral("7")); // the next pieces carry it
        };
        rig.click("SendMessage");
        rig.settle();
        // Each of the three pieces is followed by a 120 pause, the last one included.
        QCOMPARE(rig.pauses, QList<int>(3, 120)); // after each piece, all three full
        QCOMPARE(disabled, (QStringList{"SendMessage", "Command1", "Command2", "Command3", "Command4"}));
        const QList<QByteArray> got = rig.device.payloads();
        QCOMPARE(got.size(), 3);
        QVERIFY(got[0].startsWith("*~ 0"));
        // The address is read again for each piece, so the change made during the first pause
        // shows in pieces 2 and 3.
        QVERIFY(got[1].startsWith("*~ 7") && got[2].startsWith("*~ 7"));
        QVERIFY(rig.child<QPushButton>(QStringLiteral("SendMessage"))->isEnabled());
        QVERIFY(rig.child<QPushButton>(QStringLiteral("Command2"))->isEnabled());
    }

    // The screen is opened from the main window's menu as a modal dialog. cmdOK is clicked during
    // the pause after the second piece, so the send stops and the closing save follows.
    void closingMidSendFromTheMenu() {
        Rig rig(QStringLiteral("KWZ - All"), Switches::Both);
        rig.folder.write(Comm, QStringLiteral("MM_Delay"), QStringLiteral("100"));
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("3"));
        rig.folder.restart();
        ScreenCatalog screens;
        addMarqueeScreens(screens);
        MainWindow window(screens);
        QAction* item = window.menuItem(QStringLiteral("mnuMMDisplay"));
        QVERIFY(item && item->isEnabled());
        // whenModalShown runs the lambda once the modal screen appears, because item->trigger()
        // does not return while the dialog is open.
        whenModalShown([&](QWidget* screen) {
            QCOMPARE(screen->objectName(), QStringLiteral("frmMMDisplay"));
            child<MessageBoxEdit>(screen, QStringLiteral("Text1"))->setText(QString(200, QLatin1Char('m')));
            rig.duringPause = [screen](int index, int) {
                if (index == 1) // after the second piece
                    clickChild(screen, QStringLiteral("cmdOK"));
            };
            clickChild(screen, QStringLiteral("SendMessage"));
        });
        item->trigger();
        // settle(100) waits long enough that any piece sent after closing would show up in the
        // count.
        rig.settle(100);
        const QList<QByteArray> got = rig.device.payloads();
        const QByteArray save = expectedSave(" 3");
        // The 200-character message needs more than two pieces, so exactly three datagrams means
        // the send stopped after the close and the save frame came last.
        QCOMPARE(got.size(), 3); // two pieces, then the closing's frame and nothing more
        QCOMPARE(got.last(), save);
        // The serial peer receives the same bytes as the datagrams, in the same order.
        QCOMPARE(rig.peer->received, got.join());
        QVERIFY(!app().serial().PortOpen());
        QCOMPARE(rig.folder.read(MM, QStringLiteral("Message1")), QString(200, QLatin1Char('m')));
    }
};

// QTEST_MAIN creates the application the widget tests need before the slots run.
QTEST_MAIN(TestMMDisplay)
#include "test_mm_display.moc"
