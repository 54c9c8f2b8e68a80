// The alarm schedule editor and its record store: opening, the save steps that write a record in
// place after a backup, adding, removing, the title search and the lists, the clock IP stamp, a
// record that cannot be shown, files it does not open, the path it keeps, and the closing.
#include "editor_fixture.h"
#include "platform/serial_port.h"
#include "shell/app_context.h"
#include "shell/program_values.h"
#include "support/file_kinds.h"
#include "support/file_limit.h"
#include "support/patience.h"
#include "support/serial_peer.h"
#include <cstring>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <optional>
#include <unistd.h>

namespace {
void doubleClick(QListWidget* list, int row) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}
} // namespace

class TestAlarmEditor : public QObject {
    Q_OBJECT
  private slots:
    // The first opening, on a RemoteIP that is empty or only blanks: the broadcast address is the
    // one in use, written back, shown in the clock IP box and carried by the record added.
    void firstOpeningMakesTheDefaultFile_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("empty") << QByteArray("REMOTEIP=");
        QTest::newRow("blanks") << QByteArray("REMOTEIP=   ");
        QTest::newRow("blanks in quotes") << QByteArray("REMOTEIP=\"   \"");
    }
    void firstOpeningMakesTheDefaultFile() {
        QFETCH(QByteArray, stored);
        EditorFixture fx;
        QByteArray ini = fx.folder.dataIniBytes();
        QVERIFY(ini.contains("REMOTEIP=127.0.0.2\n"));
        fx.folder.setDataIniBytes(ini.replace("REMOTEIP=127.0.0.2\n", stored + '\n'));
        fx.folder.restart();
        AlarmEditor& editor = fx.open();
        const QString file = fx.folder.path() + QStringLiteral("/NewFile.KWZ");
        QCOMPARE(fx.folder.read(QStringLiteral("Alarm"), QStringLiteral("AlarmDir")), file);
        QVERIFY2(fx.folder.dataIniBytes().contains("\nREMOTEIP=255.255.255.255\n"),
                 fx.folder.dataIniBytes().constData());
        QCOMPARE(values().CurrentRemoteIP, QStringLiteral("255.255.255.255"));
        QCOMPARE(fx.clockIP()->text(), QStringLiteral("255.255.255.255"));
        // One record with the values of a new record, its clock IP the one in use.
        QCOMPARE(fileBytes(file), QByteArray(30, ' ') + "0 0 0 " + QByteArray("\x01\x00\x00\x00", 4) +
                                      "No Alarm       1 Inactive       0 0 255.255.255.255");
        QCOMPARE(fileBytes(fx.backup()), QByteArray()); // the file was empty before the record
        QCOMPARE(editor.windowTitle(), QStringLiteral("KWZ Digital Clock Alarm Controller - NewFile.KWZ"));
        QCOMPARE(fx.child<QLabel>(QStringLiteral("Label21"))->text(), file);
        QCOMPARE(fx.navText(), QStringLiteral("1"));
        QCOMPARE(fx.navStates(), QStringLiteral("0000"));
        QCOMPARE(editor.focusWidget(), fx.title());
        QVERIFY(!fx.time()->isEnabled());
        QVERIFY(!fx.box("AlarmSchedule")->isEnabled());
        QCOMPARE(fx.box("AlarmSchedule")->currentText(), QStringLiteral("1 "));
        QVERIFY(fx.messages.messages.isEmpty());
    }

    void serialPortOpenedWithoutAMessage() {
        EditorFixture fx(schedule({"a"}));
        fx.folder.write(QStringLiteral("CommMethod"), QStringLiteral("Serial"), QStringLiteral("1"));
        fx.folder.restart();
        qputenv("PELLIX_COM1", "/nonexistent/tty");
        fx.open();
        qunsetenv("PELLIX_COM1");
        QVERIFY(fx.messages.messages.isEmpty());
        QCOMPARE(fx.title()->text(), QStringLiteral("a"));
    }

    void fileThatCannotBeOpened() {
        EditorFixture fx;
        const QString gone = fx.folder.path() + QStringLiteral("/no such folder/a.kwz");
        fx.folder.write(QStringLiteral("Alarm"), QStringLiteral("AlarmDir"), gone);
        AlarmEditor& editor = fx.open();
        // The screen stays open without a file; the record it tried to add is reported once.
        QCOMPARE(fx.messages.messages.size(), 1);
        QVERIFY(fx.messages.messages[0].text.contains(QStringLiteral("cannot be opened")));
        QCOMPARE(editor.recordCount(), 0);
        QCOMPARE(editor.currentRecord(), 0);
        QCOMPARE(fx.navText(), QStringLiteral("0"));
        EditorFixture::typeInto(fx.title(), QString(40, QLatin1Char('t')));
        QCOMPARE(fx.title()->text().size(), 30); // the title box takes at most 30 characters
        fx.leave();
        fx.button("Command1")->click();
        QVERIFY(editor.isVisible());
        editor.closeScreen();
        QCOMPARE(fx.folder.read(QStringLiteral("Alarm"), QStringLiteral("AlarmDir")), gone);
    }

    void editsAreWrittenInPlaceAfterABackup() {
        const QByteArray start = schedule({"one", "two", "three"});
        EditorFixture fx(start);
        AlarmEditor& editor = fx.open();
        QCOMPARE(editor.windowTitle(), QStringLiteral("KWZ Digital Clock Alarm Controller - alarms.kwz"));
        QCOMPARE(fx.navStates(), QStringLiteral("0011"));
        QCOMPARE(fx.title()->text(), QStringLiteral("one"));
        QCOMPARE(fx.time()->value().time(), QTime(1, 30, 0));

        // Enter in the title box writes the title and types nothing.
        EditorFixture::typeInto(fx.title(), QStringLiteral("Morning bell"));
        QTest::keyClick(fx.title(), Qt::Key_Return);
        AlarmFields first = alarmFields(QStringLiteral("Morning bell"), 1);
        QCOMPARE(fileBytes(fx.path), recordBytes(first) + start.mid(91));
        QCOMPARE(fileBytes(fx.backup()), start);
        QCOMPARE(fx.title()->text(), QStringLiteral("Morning bell"));

        // Channels 1 and 3, 7:05:09: written when the focus leaves each control.
        const QByteArray beforeChannel = fileBytes(fx.path);
        fx.channel(3)->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(fx.channel(3), Qt::Key_Space);
        fx.leave();
        QCOMPARE(fileBytes(fx.path).mid(36, 4), QByteArray("\x01\x00\x01\x00", 4));
        QCOMPARE(fileBytes(fx.backup()), beforeChannel);
        fx.time()->setFocus(Qt::MouseFocusReason);
        static_cast<QDateTimeEdit*>(fx.time())->setTime(QTime(7, 5, 9));
        fx.leave();
        QCOMPARE(fileBytes(fx.path).mid(30, 6), QByteArray("9 5 7 "));
        QCOMPARE(fx.time()->value().time(), QTime(7, 5, 9));
        EditorFixture::typeInto(fx.box("IndivDuration"), QStringLiteral("10"));
        fx.leave();
        QCOMPARE(fileBytes(fx.path).mid(74, 2), QByteArray("10"));
        QCOMPARE(fileBytes(fx.path).mid(91), start.mid(91)); // the other records untouched

        // "No Alarm" turns the record's other fields off and writes the day; another day turns them on.
        EditorFixture::choose(fx.box("AlarmDay"), QStringLiteral("No Alarm"));
        QCOMPARE(fileBytes(fx.path).mid(40, 15), QByteArray("No Alarm       "));
        QVERIFY(!fx.time()->isEnabled() && !fx.channel(1)->isEnabled() && !fx.box("IndivPulse")->isEnabled());
        QVERIFY(fx.title()->isEnabled() && fx.clockIP()->isEnabled());
        EditorFixture::choose(fx.box("AlarmDay"), QStringLiteral("Monday"));
        QCOMPARE(fileBytes(fx.path).mid(40, 15), QByteArray("Monday         "));
        QVERIFY(fx.time()->isEnabled() && fx.channel(4)->isEnabled() && fx.box("AlarmToggle")->isEnabled());

        // A title typed and not left is written before the navigator moves on.
        EditorFixture::typeInto(fx.title(), QStringLiteral("changed"));
        fx.pressNav(2);
        QCOMPARE(fileBytes(fx.path).left(7), QByteArray("changed"));
        QCOMPARE(fx.navText(), QStringLiteral("2"));
        QCOMPARE(fx.title()->text(), QStringLiteral("two"));
        QCOMPARE(fx.navStates(), QStringLiteral("1111"));
        fx.pressNav(3);
        QCOMPARE(fx.navText(), QStringLiteral("3"));
        QCOMPARE(fx.navStates(), QStringLiteral("1100"));
        fx.pressNav(0);
        QCOMPARE(fx.navStates(), QStringLiteral("0011"));
        QCOMPARE(fx.list("lstAll")->item(0)->text(), QStringLiteral("changed"));
        QVERIFY(fx.messages.messages.isEmpty());
    }

    void navigatorIgnoresKeysAndClicksWithoutPress() {
        EditorFixture fx(schedule({"a", "b"}));
        fx.open();
        auto* next = fx.child<QToolButton>(QStringLiteral("cmdNav(2)"));
        QCOMPARE(next->focusPolicy(), Qt::ClickFocus);
        next->click(); // a click by code is no mouse press
        QCOMPARE(fx.navText(), QStringLiteral("1"));
        QTest::mousePress(next, Qt::RightButton); // any mouse button
        QCOMPARE(fx.navText(), QStringLiteral("2"));
    }

    void addAndRemove() {
        EditorFixture fx(schedule({"a", "b", "c"}));
        AlarmEditor& editor = fx.open();
        fx.button("cmdAdd")->click();
        QCOMPARE(fileBytes(fx.path).size(), 364);
        QCOMPARE(fileBytes(fx.path).mid(273), recordBytes(newRecordFields(QStringLiteral("127.0.0.2"))));
        QCOMPARE(fx.navText(), QStringLiteral("4"));
        QCOMPARE(editor.focusWidget(), fx.title());
        QCOMPARE(fx.list("lstAll")->count(), 4);

        // The navigator keeps its buttons after an add: the list leads to record 2 of 4.
        QTest::mouseClick(fx.list("lstAll")->viewport(), Qt::LeftButton, {},
                          fx.list("lstAll")->visualItemRect(fx.list("lstAll")->item(1)).center());
        QCOMPARE(editor.currentRecord(), 2);
        fx.button("cmdRemove")->click();
        QCOMPARE(fileBytes(fx.path).size(), 273);
        QCOMPARE(fx.navText(), QStringLiteral("2"));
        QCOMPARE(fx.title()->text(), QStringLiteral("c")); // the record that followed
        fx.pressNav(3);
        fx.button("cmdRemove")->click(); // the last: the new last is shown
        QCOMPARE(fx.navText(), QStringLiteral("2"));
        QCOMPARE(fx.title()->text(), QStringLiteral("c"));
        fx.button("cmdRemove")->click();
        fx.button("cmdRemove")->click();
        QCOMPARE(fileBytes(fx.path), QByteArray());
        QCOMPARE(editor.currentRecord(), 0);
        QCOMPARE(fx.navText(), QStringLiteral("0"));
        fx.button("cmdRemove")->click(); // nothing left: nothing happens
        QCOMPARE(fileBytes(fx.path), QByteArray());
        fx.button("cmdAdd")->click();
        QCOMPARE(fileBytes(fx.path).size(), 91);
        QVERIFY(fx.messages.messages.isEmpty());
        QCOMPARE(QDir(fx.folder.path()).entryList({QStringLiteral("alarms*")}, QDir::Files).size(), 1);
    }

    void failedRemovalKeepsTheFileAndTheRecord() {
        const QByteArray start = schedule({"a", "b", "c", "d"});
        EditorFixture fx(start);
        AlarmEditor& editor = fx.open();
        fx.pressNav(2);
        {
            FileSizeLimit full(100); // the new file cannot be written
            fx.button("cmdRemove")->click();
        }
        QCOMPARE(fileBytes(fx.path), start);
        QCOMPARE(fx.messages.messages.size(), 1);
        QCOMPARE(fx.messages.messages[0].icon, MessageIcon::Critical);
        QCOMPARE(editor.currentRecord(), 2);
        QCOMPARE(fx.title()->text(), QStringLiteral("b"));
        QCOMPARE(QDir(fx.folder.path()).entryList({QStringLiteral("alarms*")}, QDir::Files).size(), 1);
        // Still on the same file.
        EditorFixture::typeInto(fx.title(), QStringLiteral("B"));
        fx.leave();
        QCOMPARE(fileBytes(fx.path).mid(91, 1), QByteArray("B"));
    }

    void failedAddIsReportedAndRecounted() {
        const QByteArray start = schedule({"a", "b"});
        EditorFixture fx(start);
        AlarmEditor& editor = fx.open();
        fx.pressNav(3);
        {
            FileSizeLimit full(200); // the third record gets only part of its bytes
            fx.button("cmdAdd")->click();
        }
        QCOMPARE(fileBytes(fx.path), start);
        QCOMPARE(fx.messages.messages.size(), 1);
        QCOMPARE(fx.messages.messages[0].text,
                 QStringLiteral("Record 3 cannot be written to \"%1\": %2")
                     .arg(fx.path, QString::fromLocal8Bit(std::strerror(EFBIG))));
        QCOMPARE(editor.recordCount(), 2);
        QCOMPARE(editor.currentRecord(), 2);
        QCOMPARE(fx.title()->text(), QStringLiteral("b"));
    }

    void searchAndLists() {
        EditorFixture fx(schedule({"morning bell", "", "Lunch", "the BELL tower"}));
        AlarmEditor& editor = fx.open();
        QCOMPARE(fx.list("lstAll")->count(), 4);
        QCOMPARE(fx.list("lstAll")->item(1)->text(), QString());
        QCOMPARE(fx.list("lstAll1")->item(1)->text(), QStringLiteral("2"));
        QVERIFY(fx.list("lstAll")->isVisible() && !fx.list("lstSearch")->isVisible());

        // Releasing "All" shows the search; pressing it again shows the list of titles.
        QTest::mouseClick(fx.button("chkBrowse"), Qt::LeftButton);
        QVERIFY(fx.button("chkSearch")->isChecked());
        QVERIFY(fx.list("lstSearch")->isVisible() && fx.button("Button")->isVisible() &&
                !fx.list("lstAll")->isVisible());
        fx.pressNav(2);
        EditorFixture::typeInto(fx.child<QLineEdit>(QStringLiteral("txtSearch")), QStringLiteral(" BELL "));
        QTest::keyClick(fx.child<QLineEdit>(QStringLiteral("txtSearch")),
                        Qt::Key_Return); // the default button
        QCOMPARE(fx.list("lstSearch")->count(), 2);
        QCOMPARE(fx.list("lstSearch")->item(1)->text(), QStringLiteral("the BELL tower"));
        QCOMPARE(fx.list("lstSearch1")->item(1)->text(), QStringLiteral("4"));
        QCOMPARE(editor.currentRecord(), 2); // the record shown before the search
        doubleClick(fx.list("lstSearch"), 1);
        QCOMPARE(editor.currentRecord(), 4);
        QCOMPARE(fx.title()->text(), QStringLiteral("the BELL tower"));

        // A search text of blanks does nothing.
        EditorFixture::typeInto(fx.child<QLineEdit>(QStringLiteral("txtSearch")), QStringLiteral("   "));
        fx.button("Button")->click();
        QCOMPARE(fx.list("lstSearch")->count(), 2);

        // A stale entry (its record since removed) changes nothing.
        fx.button("cmdRemove")->click();
        doubleClick(fx.list("lstSearch"), 1);
        QCOMPARE(editor.currentRecord(), 3);
        QCOMPARE(fileBytes(fx.path).size(), 273);

        QTest::mouseClick(fx.button("chkBrowse"), Qt::LeftButton);
        QVERIFY(fx.list("lstAll")->isVisible());
        const QRect third = fx.list("lstAll")->visualItemRect(fx.list("lstAll")->item(2));
        fx.pressNav(0);
        QTest::mouseClick(fx.list("lstAll")->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(editor.currentRecord(), 3);
        QCOMPARE(fx.title()->text(), QStringLiteral("Lunch"));
        QVERIFY(fx.messages.messages.isEmpty());
    }

    void clockIPIsStampedIntoEveryRecord() {
        EditorFixture fx(schedule({"a", "b", "c"}));
        fx.open();
        values().CurrentRemoteIP = QStringLiteral("10.20.30.40");
        fx.pressNav(2);
        QCOMPARE(values().CurrentRemoteIP, QStringLiteral("127.0.0.2")); // a record shown sets it
        values().CurrentRemoteIP = QStringLiteral("10.20.30.40");
        EditorFixture::typeInto(fx.clockIP(), QString());
        QTest::keyClick(fx.clockIP(), Qt::Key_Backspace);
        fx.leave();
        const QByteArray bytes = fileBytes(fx.path);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(bytes.mid(k * 91 + 76, 15), QByteArray("10.20.30.40    "));
        QCOMPARE(fileBytes(fx.backup()), QByteArray("<missing>")); // no backup for the stamp
        QCOMPARE(fx.clockIP()->text(), QString());                 // the record shown is not read again
        QCOMPARE(fx.navText(), QStringLiteral("2"));
    }

    void recordThatCannotBeShown() {
        QByteArray start = schedule({"a", "b"});
        start.replace(91 + 32, 2, "zz"); // record 2's minute is no number
        EditorFixture fx(start);
        AlarmEditor& editor = fx.open();
        fx.pressNav(2);
        QCOMPARE(fx.messages.messages.size(), 1);
        QVERIFY(fx.messages.messages[0].text.contains(QStringLiteral("minute")));
        QCOMPARE(editor.currentRecord(), 2);
        QCOMPARE(fx.title()->text(), QStringLiteral("b"));    // taken before the minute
        QCOMPARE(fx.time()->value().time(), QTime(1, 30, 0)); // still record 1's

        // Leaving fields unchanged writes nothing; a changed field is written alone.
        fx.title()->setFocus(Qt::MouseFocusReason);
        fx.leave();
        fx.leave();
        QCOMPARE(fileBytes(fx.path), start);
        EditorFixture::typeInto(fx.title(), QStringLiteral("B2"));
        QTest::keyClick(fx.title(), Qt::Key_Return);
        QByteArray expected = start;
        expected.replace(91, 30, QByteArray("B2").leftJustified(30, ' '));
        QCOMPARE(fileBytes(fx.path), expected);
        QCOMPARE(fileBytes(fx.backup()), start);
    }

    // A last record of 50 bytes cannot be shown: the record shown stays the current one, so an
    // edit lands in it, and no record is added after the damaged one (it would leave NUL bytes
    // there): the reason is shown, naming it, and the file stays as it was.
    void incompleteLastRecord() {
        const QByteArray first =
            QByteArray("First").leftJustified(30, ' ') +
            QByteArray::fromHex("302033303720010001004d6f6e64617920202020202020202031204163746976652"
                                "02020202020202020352031303132372e302e302e32202020202020");
        const QByteArray start = first + QByteArray("Second").leftJustified(30, ' ') +
                                 QByteArray::fromHex("302033303720010001004d6f6e64617920202020");
        QCOMPARE(start.size(), 141);
        EditorFixture fx(start);
        AlarmEditor& editor = fx.open();
        QCOMPARE(editor.recordCount(), 2);
        QCOMPARE(fx.list("lstAll")->item(1)->text(), QStringLiteral("Second"));
        fx.pressNav(3);
        QCOMPARE(fx.messages.messages.size(), 1);
        QCOMPARE(editor.currentRecord(), 1);
        QCOMPARE(fx.navText(), QStringLiteral("1"));

        fx.title()->setFocus(Qt::MouseFocusReason);
        fx.title()->end(false);
        QTest::keyClicks(fx.title(), QStringLiteral("Z"));
        QTest::keyClick(fx.title(), Qt::Key_Return);
        QByteArray expected = start;
        expected.replace(0, 30, QByteArray("FirstZ").leftJustified(30, ' '));
        QCOMPARE(fileBytes(fx.path), expected);

        fx.messages.clear();
        fx.button("cmdAdd")->click();
        QCOMPARE(fx.messages.messages.size(), 1);
        QVERIFY(fx.messages.messages[0].text.contains(QStringLiteral("Record 2 ")));
        QVERIFY(fx.messages.messages[0].text.contains(QStringLiteral("incomplete")));
        QCOMPARE(fileBytes(fx.path), expected);
        QCOMPARE(editor.recordCount(), 2);
        QCOMPARE(editor.currentRecord(), 1);
        QCOMPARE(fx.title()->text(), QStringLiteral("FirstZ"));
        QCOMPARE(fx.navText(), QStringLiteral("1"));
    }

    // A file of one incomplete record: nothing can be shown and nothing is added at opening.
    void onlyAnIncompleteRecord() {
        const QByteArray start = schedule({"a"}).left(60);
        EditorFixture fx(start);
        AlarmEditor& editor = fx.open();
        QCOMPARE(editor.currentRecord(), 0);
        QCOMPARE(fx.navText(), QStringLiteral("0"));
        QCOMPARE(fx.messages.messages.size(), 2); // the record cannot be shown; none is added
        EditorFixture::typeInto(fx.title(), QStringLiteral("new"));
        QTest::keyClick(fx.title(), Qt::Key_Return);
        QCOMPARE(fileBytes(fx.path), start);
    }

    // Text typed into the day and address lists and left with Tab, equal to an entry, is no choice:
    // no record is written (nor its backup) and the address of the next send stays.
    void typedListTextIsNoChoice() {
        const QByteArray start = recordBytes(alarmFields(QStringLiteral("a"), 1, QStringLiteral("Tuesday")));
        EditorFixture fx(start);
        values().ClockAddress = QStringLiteral("33");
        fx.open();
        EditorFixture::typeInto(fx.box("ClockAddress1"), QStringLiteral("5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!fx.box("ClockAddress1")->hasFocus());
        QCOMPARE(values().ClockAddress, QStringLiteral("33"));
        EditorFixture::typeInto(fx.box("AlarmDay"), QStringLiteral("Monday"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!fx.box("AlarmDay")->hasFocus());
        QCOMPARE(fileBytes(fx.path), start);
        QCOMPARE(fileBytes(fx.backup()), QByteArray("<missing>"));
        QVERIFY(fx.messages.messages.isEmpty());
    }

    void backupOfTheBackupIsSkipped() {
        EditorFixture fx(schedule({"a"}), QStringLiteral("KWZAlarm.bak"));
        fx.open();
        EditorFixture::typeInto(fx.title(), QStringLiteral("x"));
        QTest::keyClick(fx.title(), Qt::Key_Return);
        QCOMPARE(fileBytes(fx.path).left(1), QByteArray("x"));
        QVERIFY(fx.messages.messages.isEmpty());
    }

    void closingWritesSettingsAndClosesThePort() {
        EditorFixture fx(schedule({"a"}));
        fx.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("7"));
        values().ClockAddress = QStringLiteral("33");
        AlarmEditor& editor = fx.open();
        QCOMPARE(fx.box("ClockAddress1")->currentText(), QStringLiteral("7"));
        QCOMPARE(values().ClockAddress, QStringLiteral("33")); // restoring the box stores nothing
        EditorFixture::choose(fx.box("ClockAddress1"), QStringLiteral("12"));
        QCOMPARE(values().ClockAddress, QStringLiteral("12"));
        EditorFixture::choose(fx.box("ClockAddress1"), QStringLiteral("7"));
        QCOMPARE(values().ClockAddress, QStringLiteral("07"));

        // Serial not selected, the port open all the same: closing closes it.
        QVERIFY(fx.folder.context().serial().open().ok());
        // A title typed and not left is written as the close box closes the screen.
        EditorFixture::typeInto(fx.title(), QStringLiteral("kept"));
        fx.folder.write(QStringLiteral("Alarm"), QStringLiteral("AlarmDir"), QString());
        editor.close();
        QVERIFY(editor.isClosed());
        QCOMPARE(fileBytes(fx.path).left(4), QByteArray("kept"));
        QCOMPARE(fx.folder.read(QStringLiteral("Alarm"), QStringLiteral("AlarmDir")), fx.path);
        QCOMPARE(fx.folder.read(QStringLiteral("Main"), QStringLiteral("ClockAddr")), QStringLiteral("7"));
        QVERIFY(!fx.folder.context().serial().PortOpen());
        fx.settle(20);
        QVERIFY(fx.peer->received.isEmpty()); // nothing is sent as it closes
    }

    void newAlarmFile() {
        const QByteArray other = schedule({"a", "b"});
        EditorFixture fx(other);
        putFile(fx.folder.path() + QStringLiteral("/NewFile.KWZ"), schedule({"x", "y", "z"}));
        AlarmEditor& editor = fx.open();
        const QString newFile = fx.folder.path() + QStringLiteral("/NewFile.KWZ");
        // A field holding the focus is disabled by the new record: that is no operator leaving it.
        QApplication::setActiveWindow(&editor);
        fx.box("IndivPulse")->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(fx.box("IndivPulse")->hasFocus(), PatientWaitMs);
        fx.child<QAction>(QStringLiteral("mnuNewFile"))->trigger();
        QCOMPARE(fileBytes(fx.path), other);
        QCOMPARE(fileBytes(newFile), recordBytes(newRecordFields(QStringLiteral("127.0.0.2"))));
        QCOMPARE(fx.folder.read(QStringLiteral("Alarm"), QStringLiteral("AlarmDir")), newFile);
        QCOMPARE(editor.windowTitle(), QStringLiteral("KWZ Digital Clock Alarm Controller - NewFile.KWZ"));
        QCOMPARE(fx.navText(), QStringLiteral("1"));
        QCOMPARE(editor.focusWidget(), fx.title());
        QCOMPARE(fileBytes(fx.backup()), QByteArray());
        // Again, on the new file itself: all its records go, one new one stays.
        fx.button("cmdAdd")->click();
        fx.child<QAction>(QStringLiteral("mnuNewFile"))->trigger();
        QCOMPARE(fileBytes(newFile), recordBytes(newRecordFields(QStringLiteral("127.0.0.2"))));
        QVERIFY(fx.messages.messages.isEmpty());
    }

    // File > New Alarm File on a NewFile.KWZ that the opening refused (AlarmDir empty) answers each
    // time: a file past the bound is renewed without being read and gets its one new record; one
    // that cannot be renewed (a pipe) is said again each time, and stays as it is.
    void newAlarmFileAfterTheOpeningRefusedIt_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("what");
        QTest::newRow("past the bound") << "large"
                                        << "(9100091 bytes); an alarm file holds at most 100000 records";
        QTest::newRow("a pipe") << "pipe"
                                << "is a pipe";
    }
    void newAlarmFileAfterTheOpeningRefusedIt() {
        QFETCH(QString, kind);
        QFETCH(QString, what);
        EditorFixture fx;
        const QString newFile = fx.folder.path() + QStringLiteral("/NewFile.KWZ");
        if (kind == QLatin1String("large")) {
            QFile large(newFile);
            QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(AlarmFile::MaxBytes + 91));
        } else {
            QVERIFY(makeFileOfKind(newFile, kind, 0666));
        }
        AlarmEditor& editor = fx.open();
        QCOMPARE(fx.messages.messages.size(), 1);
        QVERIFY2(fx.messages.messages[0].text.contains(what), qPrintable(fx.messages.messages[0].text));
        QCOMPARE(editor.recordCount(), 0);

        for (int asked = 1; asked <= 2; ++asked) {
            fx.child<QAction>(QStringLiteral("mnuNewFile"))->trigger();
            QCOMPARE(fx.folder.read(QStringLiteral("Alarm"), QStringLiteral("AlarmDir")), newFile);
            if (kind == QLatin1String("large")) {
                QVERIFY2(fx.messages.messages.size() == 1, qPrintable(fx.messages.messages.last().text));
                QCOMPARE(fileBytes(newFile), recordBytes(newRecordFields(QStringLiteral("127.0.0.2"))));
                QCOMPARE(editor.recordCount(), 1);
                QCOMPARE(fx.list("lstAll")->count(), 1);
                QCOMPARE(fx.navText(), QStringLiteral("1"));
            } else {
                QCOMPARE(fx.messages.messages.size(), 1 + asked);
                const QString told = fx.messages.messages.last().text;
                QVERIFY2(told.contains(newFile) && told.endsWith(what), qPrintable(told));
                QCOMPARE(fx.messages.messages.last().icon, MessageIcon::Critical);
                QVERIFY(QFileInfo(newFile).isFile() == false && QFileInfo(newFile).exists());
                QCOMPARE(editor.recordCount(), 0);
            }
        }
        const QStringList left =
            QDir(fx.folder.path()).entryList(QDir::Files).filter(QStringLiteral("pellix-tmp"));
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
    }

    // A name of 255 bytes (125 two-byte letters and "a.kwz"), which the system takes: Save As
    // copies onto it, and the removal and the clock IP stamp, which replace the file whole, work on
    // it (File > Open stamps it first) with no box and nothing left beside it.
    void longestNameIsSavedAndReplaced() {
        const QByteArray start = schedule({"a", "b", "c"});
        EditorFixture fx(start);
        AlarmEditor& editor = fx.open();
        const QString name = QString(125, u'Ж') + QStringLiteral("a.kwz");
        QCOMPARE(QFile::encodeName(name).size(), 255);
        const QString target = fx.folder.path() + u'/' + name;
        fx.dialogs.saveAnswers << target;
        fx.child<QAction>(QStringLiteral("mnuFileSave"))->trigger();
        QCOMPARE(fileBytes(target), start);
        QCOMPARE(editor.openFilePath(), target);

        fx.pressNav(2);
        fx.button("cmdRemove")->click();
        const QByteArray removed = start.left(91) + start.mid(182);
        QCOMPARE(fileBytes(target), removed);
        EditorFixture::typeInto(fx.clockIP(), QStringLiteral("10.1.2.3"));
        fx.leave();
        const QByteArray stamped = fileBytes(target);
        QCOMPARE(stamped.size(), 182);
        for (int k = 0; k < 2; ++k)
            QCOMPARE(stamped.mid(k * 91 + 76, 15), QByteArray("10.1.2.3       "));
        fx.dialogs.openAnswers << target;
        EditorFixture::typeInto(fx.clockIP(), QStringLiteral("10.4.5.6"));
        fx.child<QAction>(QStringLiteral("mnuFileOpen"))->trigger();
        QCOMPARE(fileBytes(target).mid(76, 15), QByteArray("10.4.5.6       "));
        QCOMPARE(editor.openFilePath(), target);
        QVERIFY2(fx.messages.messages.isEmpty(), qPrintable(fx.messages.messages.value(0).text));
        const QStringList beside =
            QDir(fx.folder.path()).entryList(QDir::Files).filter(QStringLiteral("pellix-tmp"));
        QVERIFY2(beside.isEmpty(), qPrintable(beside.join(u' ')));
    }

    void openAlarmFile() {
        EditorFixture fx(schedule({"a", "b"}));
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.filePath(QStringLiteral("far away.KWZ"));
        putFile(outside, schedule({"far"}));
        AlarmEditor& editor = fx.open();
        fx.pressNav(2);
        // Cancelled: the clock IP box is stamped into every record, the same file shown from record 1.
        EditorFixture::typeInto(fx.clockIP(), QStringLiteral("10.9.8.7"));
        fx.child<QAction>(QStringLiteral("mnuFileOpen"))->trigger();
        QCOMPARE(fx.dialogs.initialPaths.last(), fx.path);
        QCOMPARE(fileBytes(fx.path).mid(76, 15), QByteArray("10.9.8.7       "));
        QCOMPARE(fileBytes(fx.path).mid(91 + 76, 15), QByteArray("10.9.8.7       "));
        QCOMPARE(editor.openFilePath(), fx.path);
        QCOMPARE(editor.currentRecord(), 1);

        fx.dialogs.openAnswers << outside;
        fx.child<QAction>(QStringLiteral("mnuFileOpen"))->trigger();
        QCOMPARE(editor.openFilePath(), outside);
        QCOMPARE(fx.title()->text(), QStringLiteral("far"));
        // The caption cuts as many characters from the path as the program folder's path is long, plus one.
        QCOMPARE(editor.windowTitle(), QStringLiteral("KWZ Digital Clock Alarm Controller - ") +
                                           outside.mid(fx.folder.path().size() + 1));
        editor.closeScreen();
        QCOMPARE(fx.folder.read(QStringLiteral("Alarm"), QStringLiteral("AlarmDir")), outside);
    }

    void saveAlarmFileAs() {
        const QByteArray start = schedule({"a", "b"});
        EditorFixture fx(start);
        AlarmEditor& editor = fx.open();
        const QString copy = fx.folder.path() + QStringLiteral("/copy.kwz");
        // Cancelled: nothing is made.
        fx.child<QAction>(QStringLiteral("mnuFileSave"))->trigger();
        QVERIFY(!QFile::exists(copy));
        QCOMPARE(editor.openFilePath(), fx.path);

        // A title typed and not left goes into the file before it is copied.
        EditorFixture::typeInto(fx.title(), QStringLiteral("typed"));
        putFile(copy, "an older file");
        fx.dialogs.saveAnswers << copy;
        fx.child<QAction>(QStringLiteral("mnuFileSave"))->trigger();
        QCOMPARE(fileBytes(fx.path).left(5), QByteArray("typed"));
        QCOMPARE(fileBytes(copy), fileBytes(fx.path));
        QCOMPARE(editor.openFilePath(), copy);
        QCOMPARE(editor.windowTitle(), QStringLiteral("KWZ Digital Clock Alarm Controller - copy.kwz"));
        QCOMPARE(editor.currentRecord(), 1);
        // The editor goes on with the copy.
        EditorFixture::typeInto(fx.title(), QStringLiteral("on the copy"));
        fx.leave();
        QCOMPARE(fileBytes(copy).left(11), QByteArray("on the copy"));
        QCOMPARE(fileBytes(fx.path).left(5), QByteArray("typed"));

        // Onto the open file under another name: nothing is copied, nothing lost.
        const QString link = fx.folder.path() + QStringLiteral("/link.kwz");
        QCOMPARE(::link(QFile::encodeName(copy).constData(), QFile::encodeName(link).constData()), 0);
        const QByteArray before = fileBytes(copy);
        fx.dialogs.saveAnswers << link;
        fx.child<QAction>(QStringLiteral("mnuFileSave"))->trigger();
        QCOMPARE(fileBytes(copy), before);
        QCOMPARE(QFileInfo(copy).size(), 182);

        // A copy that fails is shown, and the editor stays on its file; the target keeps its bytes.
        const QString target = fx.folder.path() + QStringLiteral("/target.kwz");
        putFile(target, "keep me");
        fx.dialogs.saveAnswers << target;
        {
            FileSizeLimit full(100);
            fx.child<QAction>(QStringLiteral("mnuFileSave"))->trigger();
        }
        QCOMPARE(fx.messages.messages.size(), 1);
        QCOMPARE(fileBytes(target), QByteArray("keep me"));
        QCOMPARE(editor.openFilePath(), link);
    }

    // A file of another kind or too large, named by AlarmDir or chosen in File > Open: one box names
    // what it is, nothing waits on it, and it stays as it was. Chosen, it is taken as a cancel.
    void fileThatIsNotOpened_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("chosen");
        const std::pair<const char*, const char*> kinds[] = {
            {"pipe", "is a pipe"},
            {"folder", "is a folder"},
            {"device", "is a device"},
            {"sparse", "it is 16.0 GB (17179869184 bytes); an alarm file holds at most 100000 records"}};
        for (const auto& [kind, what] : kinds) {
            QTest::addRow("%s named by AlarmDir", kind) << kind << what << false;
            QTest::addRow("%s chosen in File > Open", kind) << kind << what << true;
        }
    }
    void fileThatIsNotOpened() {
        QFETCH(QString, kind);
        QFETCH(QString, what);
        QFETCH(bool, chosen);
        EditorFixture fx(schedule({"a", "b"}));
        const QString odd = fx.folder.path() + QStringLiteral("/odd.kwz");
        QVERIFY(makeFileOfKind(odd, kind, 0666)); // a pipe as the default umask leaves it
        const QString before = identity(odd);
        if (!chosen)
            fx.folder.write(QStringLiteral("Alarm"), QStringLiteral("AlarmDir"), odd);
        {
            std::optional<PipeRelease> release;
            if (kind == QLatin1String("pipe"))
                release.emplace(odd);
            const AddressSpaceBound bound;
            AlarmEditor& editor = fx.open();
            if (chosen) {
                fx.dialogs.openAnswers << odd;
                fx.child<QAction>(QStringLiteral("mnuFileOpen"))->trigger();
            }
            QCOMPARE(fx.messages.messages.size(), 1);
            const QString text = fx.messages.messages[0].text;
            QVERIFY2(text.contains(odd + QStringLiteral("\" cannot be opened: ") + what), qPrintable(text));
            QCOMPARE(editor.openFilePath(), chosen ? fx.path : odd);
            QCOMPARE(editor.currentRecord(), chosen ? 1 : 0);
            QCOMPARE(fx.title()->text(), chosen ? QStringLiteral("a") : QString());
            editor.closeScreen();
            QVERIFY2(!release || !release->released(), "the editor waited on the pipe");
        }
        QCOMPARE(fx.folder.read(QStringLiteral("Alarm"), QStringLiteral("AlarmDir")), chosen ? fx.path : odd);
        QCOMPARE(fx.messages.messages.size(), 1);
        QCOMPARE(identity(odd), before);
    }

    // A file kept in folders whose names the code page cannot hold: the editor goes on with it after
    // a restart, its path shown whole.
    void fileInAFolderOfAnyNameOpensAfterARestart() {
        EditorFixture fx(schedule({"a", "b"}));
        const QString folder = fx.folder.path() + QStringLiteral("/文档/Документы");
        QVERIFY(QDir().mkpath(folder));
        const QString copy = folder + QStringLiteral("/Расписание.kwz");
        AlarmEditor& editor = fx.open();
        fx.dialogs.saveAnswers << copy;
        fx.child<QAction>(QStringLiteral("mnuFileSave"))->trigger();
        QCOMPARE(editor.openFilePath(), copy);
        EditorFixture::typeInto(fx.title(), QStringLiteral("on the copy"));
        fx.leave();
        editor.closeScreen();
        QVERIFY(fx.folder.dataIniBytes().contains("\nALARMDIR=" + copy.toUtf8() + '\n'));

        fx.folder.restart();
        AlarmEditor& again = fx.open();
        QCOMPARE(again.openFilePath(), copy);
        QCOMPARE(fx.title()->text(), QStringLiteral("on the copy"));
        QCOMPARE(fx.child<QLabel>(QStringLiteral("Label21"))->text(), copy);
        QCOMPARE(again.windowTitle(), QStringLiteral("KWZ Digital Clock Alarm Controller - ") +
                                          copy.mid(fx.folder.path().size() + 1));
        QVERIFY(fx.messages.messages.isEmpty());
    }

    void fileDialogSettings() {
        QTemporaryDir dir;
        for (const char* name : {"a.kwz", "B.KWZ", "notes.txt", "noext"})
            putFile(dir.filePath(QString::fromLatin1(name)), "x");
        std::unique_ptr<QFileDialog> open(
            makeAlarmFileDialog(nullptr, false, dir.filePath(QStringLiteral("a.kwz"))));
        QCOMPARE(open->windowTitle(), QStringLiteral("Open Existing Alarm File"));
        QVERIFY(open->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(open->nameFilters(),
                 (QStringList{QStringLiteral("KWZAlarm files (*.kwz)"), QStringLiteral("All Files (*)")}));
        QCOMPARE(open->selectedNameFilter(), QStringLiteral("KWZAlarm files (*.kwz)"));
        QCOMPARE(open->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(open->directory().absolutePath(), QDir(dir.path()).absolutePath());
        // The names listed under the first filter: ".KWZ" too, nothing else.
        auto* model = open->findChild<QFileSystemModel*>();
        QVERIFY(model);
        const QModelIndex root = model->index(dir.path());
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(root), 2, PatientWaitMs);
        QStringList shown;
        for (int r = 0; r < 2; ++r)
            shown << model->index(r, 0, root).data().toString();
        shown.sort();
        QCOMPARE(shown, (QStringList{QStringLiteral("B.KWZ"), QStringLiteral("a.kwz")}));
        open->selectNameFilter(QStringLiteral("All Files (*)"));
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(root), 4, PatientWaitMs);

        std::unique_ptr<QFileDialog> save(
            makeAlarmFileDialog(nullptr, true, dir.filePath(QStringLiteral("a.kwz"))));
        QCOMPARE(save->windowTitle(), QStringLiteral("Save Alarm File"));
        QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(save->defaultSuffix(), QStringLiteral("kwz"));
        QVERIFY(!save->testOption(QFileDialog::DontConfirmOverwrite));
        auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("Alarm"));
    }

    void escapeDoesNotCloseAndMinimumSize() {
        EditorFixture fx(schedule({"a"}));
        AlarmEditor& editor = fx.open();
        QTest::keyClick(&editor, Qt::Key_Escape);
        QVERIFY(editor.isVisible());
        editor.resize(8000 / 15, 5000 / 15);
        QVERIFY(editor.width() >= 10110 / 15 && editor.height() >= 6030 / 15);
        QCOMPARE(editor.minimumWidth() >= 674 && editor.minimumHeight() >= 402, true);
    }
};

QTEST_MAIN(TestAlarmEditor)
#include "test_alarm_editor.moc"
