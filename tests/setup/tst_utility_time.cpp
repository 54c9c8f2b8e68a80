// The utility screen's time: the base it opens with, the clock label that follows it, and "Send
// Time" with the frame of the second just begun. Each waits on the real clock (the label's
// one-second tick, the turn of the second), so they stand apart from the screen's other tests.
#include "setup/utility_screen.h"
#include "setup_test_util.h"
#include "shell/command_frame.h"
#include "shell/pc_time.h"
#include "shell/program_values.h"

#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

// On the option's round mark: the middle of a stretched option button is outside it.
void clickOption(QRadioButton* option) {
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

} // namespace

class TestUtilityTime : public QObject {
    Q_OBJECT
  private slots:
    // Every opening starts in UTC; the clock label follows the chosen base.
    void timeBaseAndClockLabel() {
        qputenv("TZ", "XXX-2");
        ScreenRig rig;
        {
            UtilityScreen& screen = *rig.open<UtilityScreen>();
            QVERIFY(child<QRadioButton>(&screen, "Option1(0)")->isChecked());
            auto* label = child<QLabel>(&screen, "Label18");
            QCOMPARE(label->text(), QString());
            QTRY_VERIFY_WITH_TIMEOUT(!label->text().isEmpty(), PatientWaitMs);
            QVERIFY(
                QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(label->text()).hasMatch());
            QCOMPARE(label->text().left(2), QDateTime::currentDateTimeUtc().toString(QStringLiteral("HH")));
            clickOption(child<QRadioButton>(&screen, "Option1(1)"));
            QCOMPARE(screen.timeBase(), TimeBase::Local);
            QTRY_COMPARE_WITH_TIMEOUT(label->text().left(2),
                                      QDateTime::currentDateTime().toString(QStringLiteral("HH")),
                                      PatientWaitMs);
            screen.closeScreen();
        }
        UtilityScreen& again = *rig.open<UtilityScreen>();
        QCOMPARE(again.timeBase(), TimeBase::Utc);
        QVERIFY(child<QRadioButton>(&again, "Option1(0)")->isChecked());
        again.closeScreen();
        qunsetenv("TZ");
    }

    // "Send Time": the frame of the second just begun, in the chosen base.
    void sendTime_data() {
        QTest::addColumn<bool>("local");
        QTest::newRow("UTC") << false;
        QTest::newRow("local") << true;
    }
    void sendTime() {
        QFETCH(bool, local);
        qputenv("TZ", "XXX-2");
        ScreenRig rig;
        UtilityScreen& screen = *rig.open<UtilityScreen>();
        if (local)
            clickOption(child<QRadioButton>(&screen, "Option1(1)"));
        QCOMPARE(screen.timeBase(), local ? TimeBase::Local : TimeBase::Utc);
        storeClockAddress(QStringLiteral("42"));
        QTest::mouseClick(child<QPushButton>(&screen, "Command2"), Qt::LeftButton);
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(rig.device.waitForDatagrams(1));
        QCOMPARE(rig.device.datagrams[0].data, timeFrame(screen.timeBase(), now));
        QCOMPARE(values().ClockAddress, QStringLiteral("42")); // neither stored nor used
        screen.closeScreen();
        qunsetenv("TZ");
    }
};

QTEST_MAIN(TestUtilityTime)
#include "tst_utility_time.moc"
