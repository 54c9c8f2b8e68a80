#include "marquee/catalog.h"
#include "messages/catalog.h"
#include "platform/ini_file.h"
#include "platform/user_store.h"
#include "shell/app_context.h"
#include "shell/device_screen.h"
#include "shell/main_window.h"
#include "shell/program_values.h"
#include "support/file_events.h"
#include "support/message_recorder.h"
#include "support/test_folder.h"
#include "zoneclock/catalog.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The writes the sample screen makes: at its opening a default written back then read again (as
// a restore does), at its closing many keys, some twice, and a text of several lines.
struct SampleWrite {
    const char* section;
    QString key;
    QString value;
    bool text = false;
};
QList<SampleWrite> openingWrites() {
    return {{"Sample", QStringLiteral("Default1"), QStringLiteral("  1 ")},
            {"Sample", QStringLiteral("Default2"), QStringLiteral("two")}};
}
QList<SampleWrite> closingWrites() {
    QList<SampleWrite> writes;
    for (int i = 1; i <= 30; ++i)
        writes.append({"Sample", QStringLiteral("Title%1").arg(i), QStringLiteral("title %1").arg(i)});
    writes.append({"Other", QStringLiteral("Key"), QStringLiteral("x")});
    writes.append({"Sample", QStringLiteral("Title1"), QStringLiteral("again")});
    writes.append({"Sample", QStringLiteral("Message1"), QStringLiteral("line 1\r\n  line 2\r\n"), true});
    return writes;
}
void apply(const SampleWrite& w, const QString& file) {
    const QString section = QString::fromLatin1(w.section);
    if (w.text)
        writeIniText(section, w.key, w.value, file);
    else
        WriteIni(section, w.key, w.value, file);
}

class SampleScreen : public DeviceScreen {
  public:
    SampleScreen() : DeviceScreen(QStringLiteral("frmSample"), QStringLiteral("Sample"), ScreenPolicy{}) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(addressRow());
        layout->addWidget(exitButton());
    }
    QStringList readBack; // what the opening read of the keys it had just written

  protected:
    void restoreSettings() override {
        for (const SampleWrite& w : openingWrites()) {
            apply(w, app().dataIni());
            readBack << app().read(QString::fromLatin1(w.section), w.key);
        }
    }
    void saveSettings() override {
        for (const SampleWrite& w : closingWrites())
            apply(w, app().dataIni());
    }
};

} // namespace

// The program's start reads data.ini once; a screen's opening and its closing each replace it once,
// with the bytes that the same writes one by one leave.
class TestSettingsBatches : public QObject {
    Q_OBJECT
  private slots:
    void startReadsTheSettingsOnce_data() {
        QTest::addColumn<bool>("stored");
        QTest::newRow("settings stored") << true;
        QTest::newRow("first start: the defaults written back") << false;
    }
    void startReadsTheSettingsOnce() {
        QFETCH(bool, stored);
        TestFolder folder(stored);
        MessageRecorder messages;
        const QByteArray before = folder.dataIniBytes();
        FileEvents events(folder.dataIni());
        QVERIFY(events.isWatching());
        MainWindow window;
        const FileEvents::Counts counts = events.take();
        QCOMPARE(counts.openings, stored ? 1 : 0); // a missing file is not opened
        QCOMPARE(counts.replacements, stored ? 0 : 1);
        if (stored) {
            QCOMPARE(folder.dataIniBytes(), before);
        } else {
            QCOMPARE(
                folder.dataIniBytes(),
                QByteArray("[CommMethod]\nALARM_DELAY=1000\nMM_DELAY=1000\nNTPIP_DELAY=1500\nDL_DELAY=1000\n"
                           "ETHERNET=1\nSERIAL=0\nMMPROTOCOL=0\nREMOTEIP=255.255.255.255\n"));
        }
        // Nothing is kept after the start: a changed file is read as it stands.
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), QStringLiteral("127.0.0.9"));
        QCOMPARE(loadRemoteIP(), QStringLiteral("127.0.0.9"));
        QVERIFY(messages.messages.isEmpty());
    }

    // The window's place goes to pellix.conf in one write at the program's end, with the bytes that
    // one write per value leaves.
    void windowPlaceIsWrittenOnce() {
        TestFolder folder;
        MessageRecorder messages;
        const QString conf = folder.path() + QStringLiteral("/pellix.conf");
        FileEvents events(conf);
        {
            MainWindow window;
            window.show();
            window.close();
        }
        QCOMPARE(events.take().replacements, 1);

        QTemporaryDir oneByOne;
        for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight"}) {
            const auto value = UserStore(folder.path()).readInt(QString::fromLatin1(key));
            QVERIFY(value.has_value());
            UserStore(oneByOne.path()).writeInt(QString::fromLatin1(key), *value);
        }
        QCOMPARE(bytesOf(conf), bytesOf(oneByOne.path() + QStringLiteral("/pellix.conf")));
    }

    void screenOpeningAndClosingEachReplaceOnce() {
        TestFolder folder;
        folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("4"));
        folder.write(QStringLiteral("Sample"), QStringLiteral("Title3"), QStringLiteral("old"));
        MessageRecorder messages;
        // The same writes one by one, on a copy.
        const QString oneByOne = folder.path() + QStringLiteral("/one-by-one.ini");
        QVERIFY(QFile::copy(folder.dataIni(), oneByOne));

        SampleScreen screen;
        FileEvents events(folder.dataIni());
        screen.openScreen();
        FileEvents::Counts counts = events.take();
        QCOMPARE(counts.replacements, 1);
        QCOMPARE(counts.openings, 2); // the opening's reading, and the replacement's
        for (const SampleWrite& w : openingWrites())
            apply(w, oneByOne);
        QCOMPARE(folder.dataIniBytes(), bytesOf(oneByOne));
        QCOMPARE(screen.readBack, (QStringList{QStringLiteral("1"), QStringLiteral("two")}));

        screen.addressBox()->setText(QStringLiteral("7"));
        screen.closeScreen();
        counts = events.take();
        QCOMPARE(counts.replacements, 1);
        WriteIni(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("7"), oneByOne);
        for (const SampleWrite& w : closingWrites())
            apply(w, oneByOne);
        QCOMPARE(folder.dataIniBytes(), bytesOf(oneByOne));
        QVERIFY(messages.messages.isEmpty());
    }

    // The screens that keep the most: the multi-zone clock (a title, an offset and a rule for each of
    // 24 zones) and the message screens (eight texts of several lines each).
    void manyKeysOfAClosingGoOutInOneReplacement_data() {
        QTest::addColumn<QString>("screenName");
        QTest::addColumn<QString>("messageSection"); // where its texts of several lines are kept
        QTest::newRow("multi-zone clock") << "frmTZ3957" << QString();
        QTest::newRow("moving message marquee") << "frmMMDisplay"
                                                << "MM";
        QTest::newRow("standard message marquee") << "frmStandardMarquee"
                                                  << "TZF";
    }
    void manyKeysOfAClosingGoOutInOneReplacement() {
        QFETCH(QString, screenName);
        QFETCH(QString, messageSection);
        TestFolder folder;
        folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("4"));
        const QString message = QStringLiteral("first\r\n  second  \r\nthird");
        if (!messageSection.isEmpty()) {
            for (int k = 1; k <= 8; ++k)
                writeIniText(messageSection, QStringLiteral("Message%1").arg(k), message, folder.dataIni());
        }
        MessageRecorder messages;
        ScreenCatalog catalog;
        addZoneclockScreens(catalog);
        addMarqueeScreens(catalog);
        addMessagesScreens(catalog);
        std::unique_ptr<QDialog> dialog(catalog.value(screenName)(nullptr));
        auto* screen = qobject_cast<DeviceScreen*>(dialog.get());
        QVERIFY(screen);
        FileEvents events(folder.dataIni());
        screen->openScreen();
        QVERIFY(events.take().replacements <= 1);
        const QByteArray opened = folder.dataIniBytes();
        screen->closeScreen();
        QCOMPARE(events.take().replacements, 1);
        QCOMPARE(folder.read(QStringLiteral("Main"), QStringLiteral("ClockAddr")), QStringLiteral("4"));
        if (messageSection.isEmpty()) {
            // Every title, offset and rule key, and their section, added.
            QCOMPARE(folder.dataIniBytes().count('\n') - opened.count('\n'), 24 * 3 + 1);
        } else {
            for (int k = 1; k <= 8; ++k)
                QCOMPARE(readIniText(messageSection, QStringLiteral("Message%1").arg(k), folder.dataIni()),
                         message);
        }
    }
};

QTEST_MAIN(TestSettingsBatches)
#include "test_settings_batches.moc"
