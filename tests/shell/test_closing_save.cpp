// The closing save of each kind of device screen, as a plan over the recording link: its address,
// its transports and, for the counters, the port closed between its two copies.
#include "shell/screen_policy.h"
#include "support/expected_frames.h"
#include "support/recording_link.h"

#include <QTest>

namespace {
using CS = ScreenPolicy::ClosingSave;
using SA = ScreenPolicy::SaveAddress;
using PC = ScreenPolicy::PortClosing;
} // namespace

// These declarations let the three policy enums be used as data columns and read back with QFETCH.
Q_DECLARE_METATYPE(CS)
Q_DECLARE_METATYPE(SA)
Q_DECLARE_METATYPE(PC)

class TestClosingSave : public QObject {
    Q_OBJECT
  private slots:
    void closingSave_data() {
        QTest::addColumn<CS>("save");
        QTest::addColumn<SA>("address");
        QTest::addColumn<PC>("portClosing");
        QTest::addColumn<bool>("serial");
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<QStringList>("events");
        // The box holds " 7 " and the stored address is "99": the " 7" frames show the trimmed box
        // is used, and "99" never appears in any row.
        const QString boxSave = recorded::serial(expectedSave(" 7"));
        const QString boxDatagram = recorded::udp(expectedSave(" 7"));
        // The fixed all-clocks address gives " 0" whatever the box holds.
        const QString allSave = recorded::serial(expectedSave(" 0"));
        const QString allDatagram = recorded::udp(expectedSave(" 0"));
        const QString stored = recorded::address(" 7");
        const QString close = recorded::closePort();

        QTest::newRow("both ticked: the box trimmed, serial first")
            << CS::BothTransports << SA::TrimmedBox << PC::Always << true << true << true
            << QStringList{stored, boxSave, boxDatagram};
        QTest::newRow("serial alone") << CS::BothTransports << SA::TrimmedBox << PC::Always << true << false
                                      << true << QStringList{stored, boxSave};
        QTest::newRow("ethernet alone") << CS::BothTransports << SA::TrimmedBox << PC::Always << false << true
                                        << true << QStringList{stored, boxDatagram};
        QTest::newRow("neither: the address is still stored")
            << CS::BothTransports << SA::TrimmedBox << PC::Always << false << false << true
            << QStringList{stored};
        // The port is shut, yet the serial copy is still among the events.
        QTest::newRow("a closed port is still written (and reports)")
            << CS::BothTransports << SA::TrimmedBox << PC::WhenBothTicked << true << true << false
            << QStringList{stored, boxSave, boxDatagram};
        // With BeforeSaveDatagram the close falls between the serial save and the datagram, so the
        // datagram is sent after the port is shut.
        QTest::newRow("up/down counter: the port closed between the copies")
            << CS::BothTransports << SA::TrimmedBox << PC::BeforeSaveDatagram << true << true << true
            << QStringList{stored, boxSave, close, boxDatagram};
        // FixedAllClocks records no stored-address event, only the two " 0" copies and the close.
        QTest::newRow("triple counter: all clocks, nothing stored")
            << CS::BothTransports << SA::FixedAllClocks << PC::BeforeSaveDatagram << true << true << true
            << QStringList{allSave, close, allDatagram};
        // Serial unticked: no serial copy, but the open port is still closed before the datagram.
        QTest::newRow("counter, serial unticked: the open port closes before the datagram")
            << CS::BothTransports << SA::FixedAllClocks << PC::BeforeSaveDatagram << false << true << true
            << QStringList{close, allDatagram};
        // A port already closed gives no close event.
        QTest::newRow("counter, the port already closed")
            << CS::BothTransports << SA::FixedAllClocks << PC::BeforeSaveDatagram << true << true << false
            << QStringList{allSave, allDatagram};
        // UdpOnly sends the datagram even with Ethernet off, and never the serial copy although
        // serial is ticked.
        QTest::newRow("alarm configuration: a datagram whatever the switch")
            << CS::UdpOnly << SA::TrimmedBox << PC::WhenSerialSelected << true << false << true
            << QStringList{stored, boxDatagram};
        // None gives no events at all, not even the stored address.
        QTest::newRow("no closing save")
            << CS::None << SA::TrimmedBox << PC::Always << true << true << true << QStringList{};
    }
    void closingSave() {
        QFETCH(CS, save);
        QFETCH(SA, address);
        QFETCH(PC, portClosing);
        QFETCH(bool, serial);
        QFETCH(bool, ethernet);
        QFETCH(bool, portOpen);
        QFETCH(QStringList, events);
        ScreenPolicy policy;
        policy.closingSave = save;
        policy.saveAddress = address;
        policy.portClosing = portClosing;
        RecordingLink link;
        link.serialTicked = serial;
        link.ethernet = ethernet;
        link.portOpen = portOpen;
        link.box = QStringLiteral(" 7 ");
        link.stored = QStringLiteral("99");
        // The plan must complete, and its recorded events must match the row's list in order.
        QVERIFY(runPlan(link, closingSavePlan(policy)).completed);
        QCOMPARE(link.events, events);
    }
};

QTEST_GUILESS_MAIN(TestClosingSave)
#include "test_closing_save.moc"
