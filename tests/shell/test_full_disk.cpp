#include "shell/app_context.h"
#include "shell/main_window.h"
#include "support/message_recorder.h"
#include "support/small_disk.h"
#include "support/test_folder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QList<QString> messagesNaming(const MessageRecorder& recorder, const QString& fileName) {
    QList<QString> texts;
    for (const auto& message : recorder.messages) {
        if (message.text.contains(fileName))
            texts << message.text;
    }
    return texts;
}

} // namespace

// The settings files on a disk that fills up: a file is replaced only once every byte of it was
// written, and a write that fails says so once, naming the cause.
class TestFullDisk : public QObject {
    Q_OBJECT
  private slots:
    // Quitting with the disk all but full: the window's place is written whole where it fits, and
    // where it does not the old file stays and one message tells why. A window where the file puts
    // it writes nothing, so a full disk has nothing to tell.
    void windowPlaceAtQuit_data() {
        QTest::addColumn<int>("pagesLeft");
        QTest::addColumn<bool>("moved");
        QTest::newRow("moved, one page left") << 1 << true;
        QTest::newRow("moved, no page left") << 0 << true;
        QTest::newRow("where the file puts it, no page left") << 0 << false;
    }
    void windowPlaceAtQuit() {
        QFETCH(int, pagesLeft);
        QFETCH(bool, moved);
        SmallDisk disk;
        if (!disk.refusal().isEmpty())
            QSKIP(qPrintable(disk.refusal()));
        TestFolder folder(true, disk.path());
        const QString conf = folder.path() + QStringLiteral("/pellix.conf");
        const auto put = [&](const QByteArray& bytes) {
            QFile file(conf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        };
        put("[Settings]\nMainHeight=4170\nMainLeft=1500\nMainTop=3000\nMainWidth=7200\n");
        MessageRecorder messages;
        MainWindow window;
        window.show();
        const auto placeOf = [&] {
            const QRect frame = window.frameGeometry();
            return QStringLiteral("[Settings]\nMainHeight=%1\nMainLeft=%2\nMainTop=%3\nMainWidth=%4\n")
                .arg(frame.height() * 15)
                .arg(frame.x() * 15)
                .arg(frame.y() * 15)
                .arg(frame.width() * 15)
                .toLatin1();
        };
        if (moved)
            window.move(window.pos() + QPoint(20, 10));
        else
            put(placeOf());
        const QByteArray old = bytesOf(conf);
        QVERIFY(disk.leave(pagesLeft));
        window.close();

        const QList<QString> told = messagesNaming(messages, QStringLiteral("pellix.conf"));
        if (moved && pagesLeft > 0) {
            QCOMPARE(bytesOf(conf), placeOf());
            QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.messages.value(0).text));
        } else if (moved) {
            QCOMPARE(bytesOf(conf), old);
            QCOMPARE(told.size(), 1);
            QVERIFY2(told[0].contains(SmallDisk::cause(ENOSPC)), qPrintable(told[0]));
        } else {
            QCOMPARE(bytesOf(conf), old);
            QVERIFY2(told.isEmpty(), qPrintable(told.value(0)));
        }
    }

    // A data.ini that needs more room than is left: the write stops part-way, the file stays as it
    // was, and the message names the cause as it does when not a byte fits.
    void settingsWriteStoppedPartWayNamesTheCause() {
        SmallDisk disk;
        if (!disk.refusal().isEmpty())
            QSKIP(qPrintable(disk.refusal()));
        TestFolder folder(true, disk.path());
        MessageRecorder messages;
        const QByteArray old = folder.dataIniBytes();
        QVERIFY(disk.leave(1));
        folder.context().write(QStringLiteral("Sample"), QStringLiteral("Long"),
                               QString(3 * SmallDisk::pageSize(), QLatin1Char('x')));
        QCOMPARE(folder.dataIniBytes(), old);
        QCOMPARE(messages.messages.size(), 1);
        const QString text = messages.messages[0].text;
        QVERIFY2(text.contains(QStringLiteral("data.ini")), qPrintable(text));
        QVERIFY2(text.contains(SmallDisk::cause(ENOSPC)), qPrintable(text));
    }
};

QTEST_MAIN(TestFullDisk)
#include "test_full_disk.moc"
