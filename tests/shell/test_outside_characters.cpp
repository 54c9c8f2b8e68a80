// A character the code page cannot hold (an emoji: two UTF-16 units) goes out and is stored exactly
// as a typed '?' would be, in every field of every frame: the same operator steps, typed once with
// '?' and once with an emoji, give the same frames on both transports and the same data.ini.
#include "app/program_screens.h"
#include "shell/device_screen.h"
#include "support/screen_driver.h"
#include "support/screen_rig.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

namespace {

// Operator steps, comma-separated, '#' standing for the character under test:
// "type:Name:text" (the box's text selected, then typed key by key), "click:Name",
// "choose:Name:item" (a list's entry with the arrow keys), "date:Name:yyyy-MM-dd" (a picker's day).
void perform(QWidget* screen, const QString& steps, const QString& character) {
    for (const QString& step : steps.split(QLatin1Char(','))) {
        const QStringList part = step.split(QLatin1Char(':'));
        const QString& name = part[1];
        if (part[0] == QLatin1String("type")) {
            QWidget* box = child(screen, name);
            if (auto* list = qobject_cast<QComboBox*>(box))
                box = list->lineEdit();
            box->setFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            typeText(box, QString(part[2]).replace(QLatin1Char('#'), character));
        } else if (part[0] == QLatin1String("click")) {
            clickChild(screen, name);
        } else if (part[0] == QLatin1String("choose")) {
            auto* list = child<QComboBox>(screen, name);
            const int index = list->findText(part[2]);
            list->setFocus();
            list->setCurrentIndex(index - 1);
            QTest::keyClick(list, Qt::Key_Down);
        } else if (part[0] == QLatin1String("date")) {
            child<QDateTimeEdit>(screen, name)->setDate(QDate::fromString(part[2], Qt::ISODate));
        } else {
            qFatal("unknown step %s", qPrintable(step));
        }
    }
}

struct Outcome {
    QList<QByteArray> datagrams;
    QByteArray serial;
    QByteArray dataIni;
};

// Opens `screen` from its menu's catalogue, performs the steps, closes it, and gathers what went out
// (at least the datagrams and serial bytes given) and the file it left.
Outcome run(const QString& screen, const DevicePlace& place, const QString& steps, const QString& character,
            int datagrams, int serialBytes) {
    ScreenRig rig(place, ScreenRig::Switches::Both);
    rig.screen.reset(qobject_cast<DeviceScreen*>(programScreens().value(screen)(nullptr)));
    rig.screen->openScreen();
    rig.screen->show();
    perform(rig.screen.get(), steps, character);
    rig.screen->closeScreen();
    rig.datagrams(datagrams);
    const bool allSerial = QTest::qWaitFor(
        [&] {
            rig.device.drainSerial();
            return rig.peer->received.size() >= serialBytes;
        },
        PatientWaitMs);
    Q_UNUSED(allSerial) // the caller compares what came
    rig.settle();
    return {rig.device.payloads(), rig.peer->received, rig.folder.dataIniBytes()};
}

const DevicePlace Local;
const DevicePlace AllClocks{16000, QHostAddress(QStringLiteral("255.255.255.255"))};

} // namespace

Q_DECLARE_METATYPE(DevicePlace)

class TestOutsideCharacters : public QObject {
    Q_OBJECT
  private slots:
    void sameAsAQuestionMark_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<DevicePlace>("place");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("datagrams"); // with '?', the opening's and closing's frames included
        QTest::addColumn<int>("serialBytes");
        // The titles' trailing frame is 45 characters long, as the layout wants.
        QTest::newRow("five-character titles, address alone")
            << "frmTZ5" << Local << "type:Address1:#,type:Text1:a#,click:Command1" << 56 << 55 * 35 + 10;
        QTest::newRow("five-character titles, address after a digit")
            << "frmTZ5" << Local << "type:Address1:1#,type:Text2:#b,click:Command1" << 56 << 55 * 35 + 10;
        QTest::newRow("flexible zone message")
            << "frmTZFlex" << Local << "type:Address1:1#,type:Text1:x#y,click:SendMessage" << 5 << 4 * 35;
        // The trailing frame: 40 characters.
        QTest::newRow("multi-zone clock")
            << "frmTZ3957" << Local << "type:Address1:#,type:Text1:b#,click:Command1" << 32 << 31 * 35 + 5;
        QTest::newRow("counter") << "frmCounter" << Local << "type:Address1:#,click:Command1,type:Reset:1#"
                                 << 6 << 4 * 35;
        // The alarm number typed after the character too, then written back zero-padded.
        QTest::newRow("alarm configuration")
            << "frmAlarm" << AllClocks
            << "type:AlarmNumber:#,choose:DayofWeek:Friday,type:AlarmNumber:#7,type:Address1:#,"
               "choose:AlarmGroup:5,type:DateRangeNumber:#,date:DTPicker12:2010-07-04,"
               "type:Address1:1#,type:DateRangeNumber:#3,date:DTPicker13:2011-12-31"
            << 5 << 4 * 35;
    }
    void sameAsAQuestionMark() {
        QFETCH(QString, screen);
        QFETCH(DevicePlace, place);
        QFETCH(QString, steps);
        QFETCH(int, datagrams);
        QFETCH(int, serialBytes);
        const Outcome typed = run(screen, place, steps, QStringLiteral("?"), datagrams, serialBytes);
        QCOMPARE(typed.datagrams.size(), datagrams);
        QCOMPARE(typed.serial.size(), serialBytes);
        for (const QByteArray& frame : typed.datagrams)
            QVERIFY2(frame.startsWith("*!") && frame.endsWith('#'), frame.constData());
        QVERIFY(typed.serial.startsWith("*!") && typed.serial.endsWith('#'));
        QVERIFY(typed.dataIni.contains('?'));

        const Outcome emoji = run(screen, place, steps, QStringLiteral("😀"), datagrams, serialBytes);
        QCOMPARE(emoji.datagrams, typed.datagrams);
        QCOMPARE(emoji.serial, typed.serial);
        QCOMPARE(emoji.dataIni, typed.dataIni);
    }
};

QTEST_MAIN(TestOutsideCharacters)
#include "test_outside_characters.moc"
