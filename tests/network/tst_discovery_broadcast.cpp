#include "network/discovery_screen.h"
#include "network_test_util.h"
#include "support/fake_device.h"
#include "support/message_recorder.h"

#include <QPushButton>
#include <QtTest>

// Runs only inside the private network namespace, where 255.255.255.255 stays on loopback.
class TestDiscoveryBroadcast : public QObject {
    Q_OBJECT
  private slots:
    // The default range sends exactly one query, to 255.255.255.255 at the discovery port; the
    // screen's own query comes back to it and is ignored; a clock's answer is listed.
    void defaultRangeBroadcasts() {
        QVERIFY2(qgetenv("PELLIX_LOOPBACK_ONLY").isEmpty(), "run inside the broadcast namespace");
        TestFolder folder;
        FakeDevice everyone(16001, QHostAddress::Broadcast);
        FakeDevice clock(16002, QHostAddress(QStringLiteral("127.0.0.2")));
        MessageRecorder messages;
        DiscoveryScreen screen;
        screen.openScreen();
        child<QPushButton>(&screen, QStringLiteral("Command5"))->click();
        QVERIFY(everyone.waitForDatagrams(1));
        QCOMPARE(everyone.payloads(), QList<QByteArray>{"*!xx90xxxxxxxxxxxxxxxxxxxxxTxxxxxx#"});
        QCOMPARE(everyone.datagrams[0].fromPort, quint16(16001));
        QVERIFY(!everyone.waitForDatagrams(2, 100));
        clock.sendTo("*$ 0012AB34CD56 127.000.000.002 Hall clock          ",
                     QHostAddress(QStringLiteral("127.0.0.1")), 16001);
        DiscoveryList* lines = list(&screen);
        QTRY_COMPARE_WITH_TIMEOUT(lines->count(), 1, PatientWaitMs);
        QVERIFY(shownLine(lines, 0).startsWith(QLatin1String("IP: 127.000.000.002")));
        QVERIFY(messages.messages.isEmpty());
        screen.closeScreen();
    }
};

QTEST_MAIN(TestDiscoveryBroadcast)
#include "tst_discovery_broadcast.moc"
