/*
 * Checks the about box and the system-information launcher: the version label and window title,
 * that Return and Escape each hide the box, and what StartSysInfo does with and without a tool on
 * PATH. The launcher tests swap PATH around a single StartSysInfo call and put it back at once,
 * while a MessageRecorder collects any message shown.
 */
#include "shell/about_box.h"
#include "support/message_recorder.h"
#include "support/patience.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestAboutBox : public QObject {
    Q_OBJECT
  private slots:
    void showsVersionAndClosesOnEnterAndEsc() {
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
        // The version comes from the two numbers passed in, with the fixed ending seen in the
        // expected text.
        QCOMPARE(AboutBox::versionText(1, 0), QStringLiteral("Version 1.0.77"));
        // A fresh box for each key, so a box hidden by Return cannot make the Escape case pass.
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
            AboutBox box;
            box.show();
            QCOMPARE(box.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
                     QStringLiteral("Version 1.0.77"));
            QCOMPARE(box.windowTitle(), QStringLiteral("About KWZ Digital Controller"));
            QTest::keyClick(&box, Qt::Key(key));
            QVERIFY(!box.isVisible());
        }
    }

    void systemInfoUnavailableWithoutATool() {
        MessageRecorder messages;
        QTemporaryDir empty;
        const QByteArray path = qgetenv("PATH");
        // An empty temporary folder as the whole PATH, so no tool can be found.
        qputenv("PATH", empty.path().toLocal8Bit());
        StartSysInfo();
        qputenv("PATH", path);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].text, QStringLiteral("System Information Is Unavailable At This Time"));
        QCOMPARE(messages.messages[0].title, QStringLiteral("Pellix"));
        QCOMPARE(messages.messages[0].icon, MessageIcon::None);
    }

    void systemInfoStartsTheFirstToolFound() {
        MessageRecorder messages;
        QTemporaryDir bin;
        const QString marker = bin.path() + QStringLiteral("/started");
        // Named after the first tool in the list, so it is the one the lookup finds.
        const QString tool = bin.path() + QStringLiteral("/") + AboutBox::systemInfoTools().constFirst();
        QFile script(tool);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/bin/sh\n/usr/bin/touch '") + marker.toLocal8Bit() + "'\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
        StartSysInfo();
        qputenv("PATH", path);
        // The marker appears only if the script was run, and running may finish after the call
        // returns.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), PatientWaitMs);
        QVERIFY(messages.messages.isEmpty());
    }
};

QTEST_MAIN(TestAboutBox)
#include "test_about_box.moc"
