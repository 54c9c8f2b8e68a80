/*
 * Qt Test checks for the status board screen, each slot driven through a Rig built on ScreenRig.
 * Every slot seeds the settings folder (Main/ClockAddr and DL/Matrix1_n keys), opens the screen,
 * types into its numbered line edits, and then compares three things: the frames captured by the
 * fake datagram device and the serial peer, the pauses the rig records, and the bytes of data.ini.
 * Sends from the opening only show up after settle(), and closeScreen() stores the fields and
 * sends the save frame. Two slots instead open the screen modally from the real main window's menu
 * item.
 */
#include "messages/catalog.h"
#include "messages/status_board_screen.h"
#include "platform/serial_port.h"
#include "shell/app_context.h"
#include "shell/main_window.h"
#include "shell/program_values.h"

#include "support/code_page_text.h"
#include "support/screen_driver.h"
#include "support/screen_rig.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextLayout>

namespace {

// Settings section that holds the board's Matrix1_n keys; the neighbouring FiveChar1 key also
// lives there.
const QString DL = QStringLiteral("DL");
using Switches = ScreenRig::Switches;

// Expected payload for command "37", with the two-digit segment placed before the padded text;
// segmentFrame(" 5", "08", "ACTUAL    ") equals expectedFrame(" 5", "37", "08ACTUAL    ").
QByteArray segmentFrame(const QByteArray& address, const QByteArray& segment, const QByteArray& text) {
    return expectedFrame(address, "37", segment + text);
}

// The rig with the board: its fields, and Enter in one of them.
struct Rig : ScreenRig {
    using ScreenRig::ScreenRig;
    StatusBoardScreen& open() { return *ScreenRig::open<StatusBoardScreen>(); }
    // Only valid after open(), because it reads the rig's current screen as a StatusBoardScreen.
    QLineEdit* box(int n) const { return static_cast<StatusBoardScreen*>(screen.get())->box(n); }
    // Focus comes first so the key arrives as a user's key would; tests also pass Qt::Key_Enter to
    // cover the keypad key.
    void enter(int n, Qt::Key key = Qt::Key_Return) {
        box(n)->setFocus();
        QTest::keyClick(box(n), key);
    }
};

// Whether `box` shows its text whole, as the box itself decides whether to scroll it: the text's
// natural width and the cursor against the room inside its frame, margins and 2-pixel padding.
bool showsWhole(const QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->contentsRect();
    // The frame option is filled the same way the line edit fills its own when it paints, so the
    // room computed below matches what the box itself uses.
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    option.state |= QStyle::State_Sunken;
    // Usable room is the style's contents rectangle, minus the box's text margins, minus 2 pixels
    // on each side.
    const QRect room = box->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, box)
                           .marginsRemoved(box->textMargins())
                           .adjusted(2, 0, -2, 0);
    QTextLayout layout(box->text(), box->font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A huge line width keeps the layout from wrapping, so naturalTextWidth is the width of the
    // whole text on one line.
    line.setLineWidth(1e6);
    layout.endLayout();
    // The +1 is for the cursor; text 180 px wide fits a room of 181 px but not one of 180 px.
    return qRound(line.naturalTextWidth()) + 1 <= room.width();
}

} // namespace

class TestStatusBoardScreen : public QObject {
    Q_OBJECT

  private slots:
    // What opening sends: only a Text12 that differs from its design text, to the restored address.
    void opening_data() {
        // "-" leaves the key unwritten.
        QTest::addColumn<QString>("address"); // stored ClockAddr ("-": none)
        QTest::addColumn<QString>("live");    // stored Matrix1_12 ("-": none)
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QString>("clockAddress");
        // "ACTUAL" differs from the design text, so it goes to segment 08, padded to ten, at
        // address " 5" (right-aligned in two columns).
        QTest::newRow("ACTUAL to 5") << "5"
                                     << "ACTUAL" << QList<QByteArray>{segmentFrame(" 5", "08", "ACTUAL    ")}
                                     << " 5";
        // Text12 equal to its design text "ABCDE" sends nothing.
        QTest::newRow("ABCDE stored: nothing") << "5"
                                               << "ABCDE" << QList<QByteArray>{} << " 5";
        // With nothing stored, the empty Text12 still differs from "ABCDE", so ten spaces go to
        // the blank address "  ".
        QTest::newRow("first opening")
            << "-"
            << "-" << QList<QByteArray>{segmentFrame("  ", "08", QByteArray(10, ' '))} << "  ";
        QTest::newRow("0: stored by the segment's send")
            << "0"
            << "X" << QList<QByteArray>{segmentFrame(" 0", "08", "X         ")} << " 0";
        // The twelve stored characters are cut to the field's ten on restore, and the cut text is
        // what gets sent.
        QTest::newRow("a longer text opens cut, and is sent so")
            << "12"
            << "ABCDEFGHIJKL" << QList<QByteArray>{segmentFrame("12", "08", "ABCDEFGHIJ")} << "12";
    }
    void opening() {
        QFETCH(QString, address);
        QFETCH(QString, live);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(QString, clockAddress);
        // With both transports on, the same frames must reach the datagram device and the serial
        // peer.
        Rig rig(Switches::Both);
        if (address != QLatin1String("-"))
            rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), address);
        if (live != QLatin1String("-"))
            rig.folder.write(DL, QStringLiteral("Matrix1_12"), live);
        // Snapshot taken so the slot can prove that opening writes nothing.
        const QByteArray fileBefore = rig.folder.dataIniBytes();
        rig.open();
        rig.settle();
        QCOMPARE(rig.device.payloads(), frames);
        QCOMPARE(rig.peer->frames(), frames); // the port opened before the restore
        QCOMPARE(values().ClockAddress, clockAddress);
        QCOMPARE(rig.folder.dataIniBytes(), fileBefore); // nothing written
        QVERIFY(rig.messages.messages.isEmpty());
    }

    void restoredTexts() {
        Rig rig;
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("123"));
        rig.folder.write(DL, QStringLiteral("Matrix1_1"), QString(25, QLatin1Char('w')));
        rig.folder.write(DL, QStringLiteral("Matrix1_5"), QStringLiteral("ABCDEFGHIJKL"));
        rig.folder.write(DL, QStringLiteral("Matrix1_2"), QString(300, QLatin1Char('h')));
        rig.open();
        // Field 1 is capped at twenty characters and field 5 at ten, while field 2 keeps all 300;
        // the stored address "123" shows as "12".
        QCOMPARE(rig.box(1)->text(), QString(20, QLatin1Char('w')));
        QCOMPARE(rig.box(5)->text(), QStringLiteral("ABCDEFGHIJ"));
        QCOMPARE(rig.box(2)->text(), QString(300, QLatin1Char('h')));
        QCOMPARE(rig.box(3)->text(), QString()); // missing: empty, headings too
        QCOMPARE(rig.screen->addressBox()->text(), QStringLiteral("12"));
        QCOMPARE(rig.screen->findChild<QLabel*>(QStringLiteral("Label3"))->text(),
                 QStringLiteral("Clock Address"));
        QCOMPARE(rig.screen->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Press the Enter key after each field to send the text."));
        rig.settle();
        // The only frame is Text12's, because the missing key restores it empty and empty differs
        // from "ABCDE".
        QCOMPARE(rig.device.payloads().size(), 1); // Text12 went from "ABCDE" to empty
    }

    // Enter sends its field and never reaches the box nor closes the screen; Text12 sends on each
    // change and ignores Enter; other keys send nothing.
    void enterAndChanges() {
        Rig rig;
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("5"));
        rig.folder.write(DL, QStringLiteral("Matrix1_12"), QStringLiteral("ABCDE"));
        rig.open();
        rig.box(6)->clear();
        rig.box(6)->setFocus();
        QTest::keyClicks(rig.box(6), QStringLiteral("ok"));
        rig.settle();
        // Typing alone sends nothing in a field other than Text12.
        QVERIFY(rig.device.datagrams.isEmpty());
        rig.enter(6);
        rig.enter(6, Qt::Key_Enter);
        QVERIFY(rig.device.waitForDatagrams(2));
        QCOMPARE(rig.box(6)->text(), QStringLiteral("ok"));
        // Each Enter sends field 6 to segment 04 again, and neither key adds anything to the box.
        QCOMPARE(rig.device.payloads(), QList<QByteArray>(2, segmentFrame(" 5", "04", "ok        ")));
        QVERIFY(rig.screen->isVisible());

        rig.device.clear();
        rig.box(12)->clear();
        rig.box(12)->setFocus();
        QTest::keyClicks(rig.box(12), QStringLiteral("AB"));
        QTest::keyClick(rig.box(12), Qt::Key_Return);
        QTest::keyClick(rig.box(12), Qt::Key_Backspace);
        rig.settle();
        // Traced: clear sends blanks, "A" and "AB" each send, Return sends nothing, and Backspace
        // sends "A", giving four frames.
        QCOMPARE(rig.device.payloads(), (QList<QByteArray>{segmentFrame(" 5", "08", QByteArray(10, ' ')),
                                                           segmentFrame(" 5", "08", "A         "),
                                                           segmentFrame(" 5", "08", "AB        "),
                                                           segmentFrame(" 5", "08", "A         ")}));
        QVERIFY(rig.screen->isVisible());
        rig.screen->closeScreen();
    }

    // A field's width counts characters however the text comes in: an emoji is one ('?' on the
    // wire), never half; a pasted line break ends what goes in, and the stored line stays one line.
    void fieldWidthInCharacters() {
        Rig rig;
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("5"));
        rig.open();
        const QString emoji = QStringLiteral("😀");
        rig.settle();
        // The opening sent Text12 (empty against "ABCDE"); clearing the device leaves only field
        // 6's frame to check.
        rig.device.clear(); // the opening's own send of Text12
        rig.box(6)->clear();
        rig.box(6)->setFocus();
        // Eight letters plus three emoji: the box keeps two emoji to reach ten characters, even
        // though each emoji takes two UTF-16 units.
        typeText(rig.box(6), QStringLiteral("abcdefgh") + emoji + emoji + emoji);
        QCOMPARE(rig.box(6)->text(), QStringLiteral("abcdefgh") + emoji + emoji);
        rig.enter(6);
        QVERIFY(rig.device.waitForDatagrams(1));
        QCOMPARE(rig.device.payloads(), QList<QByteArray>{segmentFrame(" 5", "04", "abcdefgh??")});

        rig.box(5)->clear();
        rig.box(5)->setFocus();
        // A pasted line break ends the insert, so only "ab" goes in.
        QApplication::clipboard()->setText(QStringLiteral("ab\ncd"));
        QTest::keyClick(rig.box(5), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rig.box(5)->text(), QStringLiteral("ab"));
        rig.screen->closeScreen();
        const QByteArray file = rig.folder.dataIniBytes();
        // Keys are written upper-case, with either line ending accepted.
        QVERIFY2(file.contains("MATRIX1_6=abcdefgh??\n") || file.contains("MATRIX1_6=abcdefgh??\r\n"),
                 file.constData());
        QVERIFY2(file.contains("MATRIX1_5=ab\n") || file.contains("MATRIX1_5=ab\r\n"), file.constData());
        QVERIFY(!file.contains("\ncd"));
    }

    // Ethernet only: the two serial-pass pauses come first, then a datagram, 300 ms, the second;
    // a ten-character field goes at once.
    void wideFieldEthernetOnly() {
        // Box 7 is a twenty-character field, sent as two ten-character halves to segments 05 and
        // 06.
        Rig rig(Switches::Ethernet);
        rig.folder.write(DL, QStringLiteral("Matrix1_12"), QStringLiteral("ABCDE"));
        rig.open();
        rig.box(7)->setText(QStringLiteral("ABCDE"));
        // Cleared so that only the pauses of this field's send are counted.
        rig.pauses.clear();
        rig.enter(7);
        QVERIFY(rig.device.waitForDatagrams(2));
        QCOMPARE(rig.pauses, QList<int>(4, 300)); // the serial pass's two, then one after each datagram
        const QList<FakeDevice::Datagram>& got = rig.device.datagrams;
        // "ABCDE" is padded to twenty as 8 spaces, the text, then 7 spaces, and split at ten.
        QCOMPARE(got[0].data, segmentFrame("  ", "05", "        AB"));
        QCOMPARE(got[1].data, segmentFrame("  ", "06", "CDE       "));

        rig.device.clear();
        rig.pauses.clear();
        // Box 11 is a ten-character field: one datagram and no pause.
        rig.enter(11);
        QVERIFY(rig.device.waitForDatagrams(1));
        QCOMPARE(rig.pauses, QList<int>{}); // a ten-character field goes at once
        rig.screen->closeScreen();
    }

    // Enter in another field during a twenty-character field's pause sends that field at once,
    // each frame whole and to its own segment.
    void enterDuringAPause() {
        Rig rig(Switches::Ethernet);
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("2"));
        rig.folder.write(DL, QStringLiteral("Matrix1_12"), QStringLiteral("ABCDE"));
        rig.open();
        rig.box(18)->setText(QStringLiteral("mid"));
        rig.box(19)->setText(QStringLiteral("ABCDEFGH"));
        // Index 0 is the first pause of field 19's send; Enter in field 18 runs inside it.
        rig.duringPause = [&rig](int index, int) {
            if (index == 0)
                rig.enter(18);
        };
        rig.enter(19);
        QVERIFY(rig.device.waitForDatagrams(3));
        // Field 18's frame goes before both halves of field 19; "ABCDEFGH" is centred with 6
        // spaces on each side.
        QCOMPARE(rig.device.payloads(), (QList<QByteArray>{segmentFrame(" 2", "12", "mid       "),
                                                           segmentFrame(" 2", "13", "      ABCD"),
                                                           segmentFrame(" 2", "14", "EFGH      ")}));
        rig.screen->closeScreen();
    }

    // Neither transport: the field still pauses twice, sends nothing, and stores the address.
    void wideFieldNeitherTransport() {
        Rig rig(Switches::None);
        rig.open();
        rig.screen->addressBox()->setText(QStringLiteral("7"));
        rig.pauses.clear();
        rig.enter(13);
        // The two 300 ms pauses happen even though no transport is on.
        QCOMPARE(rig.pauses, QList<int>(2, 300));
        // The send stores the address typed as "7" as " 7".
        QCOMPARE(values().ClockAddress, QStringLiteral(" 7"));
        rig.settle();
        QVERIFY(rig.device.datagrams.isEmpty());
        QVERIFY(rig.peer->received.isEmpty());
        rig.screen->closeScreen();
    }

    // Closing writes the address and the twenty keys in order before it sends anything, then
    // SaveConfigFrame on each transport, then closes the port.
    void closing() {
        Rig rig(Switches::Both);
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("7"));
        // A neighbouring key in DL that must survive the rewrite on closing.
        rig.folder.write(DL, QStringLiteral("FiveChar1"), QStringLiteral("other")); // a neighbour in DL
        rig.open();
        // The opening's Text12 send is awaited and cleared so that only the closing's frame is
        // compared.
        QVERIFY(rig.device.waitForDatagrams(1)); // segment 08, from "ABCDE" to empty
        rig.settle();
        rig.device.clear();
        rig.peer->received.clear();
        // Leading and trailing spaces are stored as typed, as checked below.
        rig.box(30)->setText(QStringLiteral(" edge "));
        rig.box(7)->setText(QStringLiteral("seven"));
        rig.box(9)->setText(QString());
        rig.screen->closeScreen();
        QVERIFY(rig.device.waitForDatagrams(1));
        rig.settle();
        // Closing sends only the save frame for the address, on both transports.
        const QByteArray save = expectedSave(" 7");
        QCOMPARE(rig.device.payloads(), QList<QByteArray>{save});
        QCOMPARE(rig.peer->received, save);
        QVERIFY(!app().serial().PortOpen());

        // data.ini is decoded as code page 1252 before searching it.
        const QString file = cp1252::text(rig.folder.dataIniBytes());
        const int dl = int(file.indexOf(QStringLiteral("[DL]")));
        QStringList keys;
        // Collects the MATRIX1_n keys after [DL] in file order; the expected list is a fixed order
        // of the twenty fields, not numeric order.
        static const QRegularExpression key(QStringLiteral("\\n(MATRIX1_\\d+)="));
        for (auto it = key.globalMatch(file, dl); it.hasNext();)
            keys << it.next().captured(1);
        QCOMPARE(keys, (QStringList{"MATRIX1_1",  "MATRIX1_5",  "MATRIX1_6",  "MATRIX1_7",  "MATRIX1_11",
                                    "MATRIX1_12", "MATRIX1_13", "MATRIX1_17", "MATRIX1_18", "MATRIX1_19",
                                    "MATRIX1_23", "MATRIX1_24", "MATRIX1_25", "MATRIX1_29", "MATRIX1_30",
                                    "MATRIX1_2",  "MATRIX1_3",  "MATRIX1_4",  "MATRIX1_8",  "MATRIX1_9"}));
        QVERIFY(file.contains(QStringLiteral("MATRIX1_30= edge ")));
        QCOMPARE(rig.folder.read(QStringLiteral("Main"), QStringLiteral("ClockAddr")), QStringLiteral("7"));
        // The address is stored unpadded under the upper-case key.
        QVERIFY(file.indexOf(QStringLiteral("CLOCKADDR=7")) >= 0);
        QCOMPARE(rig.folder.read(DL, QStringLiteral("Matrix1_7")), QStringLiteral("seven"));
        // Field 3 was never stored; it restores empty and is written back empty.
        QCOMPARE(rig.folder.read(DL, QStringLiteral("Matrix1_3")), QString()); // restored empty, stored empty
        QCOMPARE(rig.folder.read(DL, QStringLiteral("FiveChar1")), QStringLiteral("other"));
        QCOMPARE(values().ClockAddress, QStringLiteral(" 7"));
    }

    // A field shows its full count of capitals whole, the widest of them too: a name restored from
    // the settings opens unscrolled.
    void fieldsShowTheirCapitalsWhole_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        // The twenty-character fields get an upper-case phrase and twenty of each wide capital M,
        // W and Q.
        for (int wide : {1, 7, 13, 19, 25}) {
            QTest::addRow("Text%d, a workshop", wide) << wide << "MAINTENANCE WORKSHOP";
            for (QChar capital : QStringLiteral("MWQ"))
                QTest::addRow("Text%d, %c x 20", wide, capital.toLatin1()) << wide << QString(20, capital);
        }
        // The ten-character fields get ten of each wide capital.
        for (int narrow : {5, 6, 11, 12, 17, 18, 23, 24, 29, 30})
            for (QChar capital : QStringLiteral("MWQ"))
                QTest::addRow("Text%d, %c x 10", narrow, capital.toLatin1())
                    << narrow << QString(10, capital);
    }
    void fieldsShowTheirCapitalsWhole() {
        QFETCH(int, field);
        QFETCH(QString, text);
        Rig rig;
        rig.folder.write(DL, QStringLiteral("Matrix1_%1").arg(field), text);
        rig.open();
        // Shown and exposed so the boxes have their real widths before measuring.
        rig.screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.screen.get()));
        QCOMPARE(rig.box(field)->text(), text);
        QVERIFY2(showsWhole(rig.box(field)),
                 qPrintable(QStringLiteral("%1 px wide").arg(rig.box(field)->width())));
        rig.screen->closeScreen();
    }

    void resizingMovesNothing() {
        Rig rig;
        rig.open();
        // The screen is not a fixed-size dialog, yet growing it must leave every child's geometry
        // unchanged.
        QVERIFY(!(rig.screen->windowFlags() & Qt::MSWindowsFixedSizeDialogHint));
        QList<QRect> before;
        const QList<QWidget*> children = rig.screen->findChildren<QWidget*>();
        for (QWidget* w : children)
            before << w->geometry();
        rig.screen->resize(rig.screen->width() + 200, rig.screen->height() + 150);
        // Gives any layout pass a chance to run before the geometries are compared.
        QTest::qWait(20);
        for (int i = 0; i < children.size(); ++i)
            QCOMPARE(children[i]->geometry(), before[i]);
        rig.screen->closeScreen();
    }

    // Exit during a twenty-character field's pause: the closing runs at once and once; nothing of
    // the field goes out after the closing's own frame.
    void closingMidFieldFromTheMenu() {
        Rig rig(Switches::Both);
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("3"));
        rig.folder.write(DL, QStringLiteral("Matrix1_12"), QStringLiteral("ABCDE"));
        ScreenCatalog screens;
        addMessagesScreens(screens);
        // The real main window, with the messages screens registered, opens the screen from its
        // menu item.
        MainWindow window(screens);
        QAction* item = window.menuItem(QStringLiteral("mnuMatrix1"));
        QVERIFY(item && item->isEnabled());
        whenModalShown([&](QWidget* screen) {
            QCOMPARE(screen->objectName(), QStringLiteral("FrmMatrix1"));
            // At the first pause, Exit is clicked twice; the closing must run only once.
            rig.duringPause = [screen](int index, int) {
                if (index != 0)
                    return;
                clickChild(screen, QStringLiteral("cmdOK"));
                clickChild(screen, QStringLiteral("cmdOK"));
            };
            auto* field = child<QLineEdit>(screen, QStringLiteral("Text1"));
            field->setFocus();
            // Return in Text1 starts a twenty-character field send whose serial pass comes first.
            QTest::keyClick(field, Qt::Key_Return);
        });
        item->trigger();
        rig.settle(100);
        const QByteArray save = expectedSave(" 3");
        // Serial received the first half (segment 01, blank) and then the save; the datagram
        // device got only the save.
        QCOMPARE(rig.peer->received, segmentFrame(" 3", "01", QByteArray(10, ' ')) + save);
        QCOMPARE(rig.device.payloads(), QList<QByteArray>{save});
        QVERIFY(!app().serial().PortOpen());
        // No modal screen is left open after the closing.
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestStatusBoardScreen)
#include "test_status_board_screen.moc"
