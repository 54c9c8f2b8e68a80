#include "platform/serial_port.h"
#include "platform/udp_socket.h"
#include "platform/user_store.h"
#include "platform/wait_ms.h"
#include "shell/app_context.h"
#include "shell/comm_settings.h"
#include "shell/command_frame.h"
#include "shell/common_frames.h"
#include "shell/device_screen.h"
#include "shell/program_values.h"
#include "shell/send_plan.h"
#include "support/expected_frames.h"
#include "support/fake_device.h"
#include "support/message_recorder.h"
#include "support/patience.h"
#include "support/process_time.h"
#include "support/screen_rig.h"
#include "support/serial_peer.h"
#include "support/test_folder.h"
#include "support/when_ready.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Fails the test (the whole run) when what it watches has not ended after `ms`, however it is
// stuck: a wait that never returns, or one that never lets the event loop run.
class Watchdog {
  public:
    Watchdog(int ms, const char* what)
        : m_thread([this, ms, what] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_disarmed; }))
                  qFatal("%s did not end", what);
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_disarmed = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_disarmed = false;
    std::thread m_thread;
};

// Serial ticked, Ethernet not.
void serialAlone(TestFolder& folder) {
    folder.write(QStringLiteral("CommMethod"), QStringLiteral("Serial"), QStringLiteral("1"));
    folder.write(QStringLiteral("CommMethod"), QStringLiteral("Ethernet"), QStringLiteral("0"));
    folder.restart();
}

// A minimal device screen: one setting, and a button that sends a paced batch.
class SampleScreen : public DeviceScreen {
  public:
    explicit SampleScreen(ScreenPolicy policy = {})
        : DeviceScreen(QStringLiteral("frmSample"), QStringLiteral("Sample"), policy) {
        auto* layout = new QVBoxLayout(this);
        value = new QLineEdit(this);
        value->setObjectName(QStringLiteral("Text1"));
        batch = new QPushButton(QStringLiteral("Send"), this);
        batch->setObjectName(QStringLiteral("Command1"));
        if (addressRow())
            layout->addWidget(addressRow());
        layout->addWidget(value);
        layout->addWidget(batch);
        if (ipAndNameLabel())
            layout->addWidget(ipAndNameLabel());
        layout->addWidget(exitButton());
        connect(batch, &QPushButton::clicked, this, [this] { sendBatch(); });
    }
    void sendBatch() {
        SendPlan plan;
        for (int i = 1; i <= 5; ++i) {
            SendStep step;
            step.storeRule = &SpacePaddedAddress;
            step.frame = [this, i](const StepInput& in) {
                ++batchSteps;
                return CommandFrame(in.address, "21", ZoneNumberBlankPadded(i) + " 1");
            };
            step.pause = StepPause{.ms = pauseMs};
            plan.push_back(step);
        }
        runPlan(plan);
    }
    void restoreSettings() override {
        value->setText(app().read(QStringLiteral("Sample"), QStringLiteral("Value")));
        ++restores;
    }
    void saveSettings() override {
        app().write(QStringLiteral("Sample"), QStringLiteral("Value"), value->text());
        ++saves;
    }
    QLineEdit* value;
    QPushButton* batch;
    int restores = 0;
    int saves = 0;
    int batchSteps = 0;
    int pauseMs = 100;
};

} // namespace

class TestDeviceScreen : public QObject {
    Q_OBJECT
  private slots:
    void openingAndClosingStandardSteps() {
        TestFolder folder;
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), QString());
        folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("5"));
        folder.write(QStringLiteral("Sample"), QStringLiteral("Value"), QStringLiteral("kept"));
        UserStore(folder.path()).writeInt(QStringLiteral("MainLeft"), 1500);
        UserStore(folder.path()).writeInt(QStringLiteral("MainTop"), 3000);
        FakeDevice device;
        SampleScreen screen;
        screen.openScreen();
        // An empty RemoteIP becomes the broadcast address, written back at once.
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP")),
                 QStringLiteral("255.255.255.255"));
        QCOMPARE(screen.ipAndNameLabel()->text(), QStringLiteral("255.255.255.255 - "));
        QCOMPARE(screen.pos(), QPoint(100, 200));
        QCOMPARE(screen.addressBox()->text(), QStringLiteral("5"));
        QCOMPARE(screen.value->text(), QStringLiteral("kept"));

        // Point the screen's socket at the fake device, as a stored loopback address would.
        screen.setDestination(QStringLiteral("127.0.0.2"));
        screen.value->setText(QStringLiteral("changed"));
        screen.show();
        QTest::mouseClick(screen.exitButton(), Qt::LeftButton);
        QVERIFY(device.waitForDatagrams(1));
        QCOMPARE(device.datagrams[0].data, expectedSave(" 5"));
        QCOMPARE(values().ClockAddress, QStringLiteral(" 5"));
        QCOMPARE(folder.read(QStringLiteral("Main"), QStringLiteral("ClockAddr")), QStringLiteral("5"));
        QCOMPARE(folder.read(QStringLiteral("Sample"), QStringLiteral("Value")), QStringLiteral("changed"));
        QVERIFY(!screen.isVisible());
        QCOMPARE(screen.saves, 1);
    }

    // The main window's stored place, left of the screen by about a device screen's width: while
    // some of the screen's top edge shows there, judged before it shows by the width it shows with,
    // it opens on that screen, moved wholly onto it; otherwise at the default place.
    void storedPlaceJudgedByTheScreensOwnWidth_data() {
        QTest::addColumn<int>("onScreen"); // pixels of its top edge on the screen; negative: short of it
        QTest::addColumn<bool>("kept");
        QTest::newRow("20 pixels on the screen") << 20 << true;
        QTest::newRow("20 pixels short of the screen") << -20 << false;
    }
    void storedPlaceJudgedByTheScreensOwnWidth() {
        QFETCH(int, onScreen);
        QFETCH(bool, kept);
        TestFolder folder;
        int width = 0;
        {
            SampleScreen probe;
            probe.show();
            QVERIFY(QTest::qWaitForWindowExposed(&probe));
            width = probe.frameGeometry().width();
        }
        const QPoint stored(onScreen - width, 200);
        UserStore(folder.path()).writeInt(QStringLiteral("MainLeft"), stored.x() * 15);
        UserStore(folder.path()).writeInt(QStringLiteral("MainTop"), stored.y() * 15);
        FakeDevice device;
        SampleScreen screen;
        screen.openScreen();
        QCOMPARE(screen.pos(), kept ? QPoint(0, stored.y()) : QPoint(66, 66));
        screen.show();
        QTest::mouseClick(screen.exitButton(), Qt::LeftButton);
    }

    void serialPortOpeningAndClosing() {
        TestFolder folder;
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Serial"), QStringLiteral("1"));
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Ethernet"), QStringLiteral("0"));
        folder.restart();
        MessageRecorder messages;
        {
            // No device behind COM1: the message, and the opening goes on.
            qputenv("PELLIX_COM1", "/nonexistent/tty");
            SampleScreen screen;
            screen.openScreen();
            qunsetenv("PELLIX_COM1");
            QCOMPARE(messages.messages.size(), 1);
            QCOMPARE(messages.messages[0].title, QStringLiteral("ERROR"));
            QCOMPARE(messages.messages[0].icon, MessageIcon::Exclamation);
            QCOMPARE(screen.restores, 1);
            QCOMPARE(screen.ipAndNameLabel()->text(), QString()); // Ethernet not ticked
            screen.closeScreen(); // the closing save's serial write fails and is reported
            QCOMPARE(messages.messages.size(), 2);
            QCOMPARE(messages.messages[1].title, QString::number(ErrorNumber::SerialPortNotOpen));
        }
        messages.clear();
        SerialPeer peer(1);
        {
            SampleScreen screen;
            screen.openScreen();
            QVERIFY(folder.context().serial().PortOpen());
            screen.closeScreen();
            QVERIFY(peer.waitForBytes(35));
            QCOMPARE(peer.received, expectedSave("  ")); // no stored address: an empty box
            QVERIFY(!folder.context().serial().PortOpen());
        }
        {
            SampleScreen screen(ScreenPolicy{.portClosing = ScreenPolicy::PortClosing::WhenBothTicked});
            screen.openScreen();
            screen.closeScreen();
            QVERIFY(folder.context().serial().PortOpen()); // serial alone: the port stays open
            SampleScreen next;
            next.openScreen(); // already open: no second opening, no message
            QVERIFY(messages.messages.isEmpty());
            next.closeScreen();
        }
    }

    void escapeDoesNotCloseAndCloseBoxRunsTheClosing() {
        TestFolder folder;
        FakeDevice device;
        SampleScreen screen;
        screen.openScreen();
        screen.show();
        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(screen.isVisible());
        screen.close();
        QVERIFY(device.waitForDatagrams(1));
        QCOMPARE(screen.saves, 1);
        QVERIFY(screen.isClosed());
    }

    void closingDuringAWaitEndsTheSendAndClosesOnce() {
        TestFolder folder;
        FakeDevice device;
        auto* screen = new SampleScreen;
        screen->openScreen();
        QTimer::singleShot(0, screen, [screen] { QTest::mouseClick(screen->batch, Qt::LeftButton); });
        QTimer::singleShot(250, screen,
                           [screen] { QTest::mouseClick(screen->exitButton(), Qt::LeftButton); });
        screen->exec(); // returns once the batch has seen the closing and stopped
        QTest::qWait(300);
        const QList<QByteArray> sent = device.payloads();
        QCOMPARE(screen->saves, 1);
        QVERIFY(screen->batchSteps < 5);
        // The batch frames that went before the closing, then the closing save, and nothing after.
        QVERIFY(sent.size() >= 2);
        QCOMPARE(sent.last(), expectedSave("  "));
        for (int i = 0; i + 1 < sent.size(); ++i)
            QVERIFY(sent[i].startsWith("*!  21"));
        delete screen;
    }

    // A pause of the longest delay ends as soon as its screen closes, and the send stops there.
    void closingEndsALongPauseAtOnce() {
        TestFolder folder;
        FakeDevice device;
        auto* screen = new SampleScreen;
        screen->pauseMs = 2147483647;
        screen->openScreen();
        bool lateTimerFired = false;
        QTimer::singleShot(60'000, screen, [&] { lateTimerFired = true; });
        QTimer::singleShot(0, screen, [screen] { QTest::mouseClick(screen->batch, Qt::LeftButton); });
        QTimer::singleShot(50, screen, [screen] { QTest::mouseClick(screen->exitButton(), Qt::LeftButton); });
        screen->exec();
        QVERIFY(!lateTimerFired);
        QCOMPARE(screen->batchSteps, 1);
        delete screen;
    }

    // The runner in real time over a real port and socket: each step serial first, then its
    // datagram; the pauses last at least as long as asked; the port closes after the tail.
    void planRunsInOrderWithItsPausesAndClosesThePortWithBothTransports() {
        TestFolder folder;
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Serial"), QStringLiteral("1"));
        folder.restart();
        SerialPeer peer(1);
        FakeDevice device;
        device.attachSerial(&peer);
        SampleScreen screen;
        screen.openScreen();
        screen.setDestination(QStringLiteral("127.0.0.2"));
        screen.addressBox()->setText(QStringLiteral("7 "));
        const qint64 start = testClockMs();
        QVERIFY(screen.runPlan(saveAndResetTail({.pauseBeforeSave = 50, .pauseAfterSave = 300})).completed);
        QVERIFY(device.waitForDatagrams(2));
        QCOMPARE(device.payloads(), (QList<QByteArray>{expectedSave(" 7"), expectedReset(" 7")}));
        QCOMPARE(device.datagrams[0].atMs - start >= 50, true);
        QVERIFY(device.datagrams[1].atMs - device.datagrams[0].atMs >= 290);
        device.drainSerial();
        QCOMPARE(device.wire.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(device.wire[i].kind, i % 2 == 0 ? WireEvent::Serial : WireEvent::Datagram);
            QCOMPARE(device.wire[i].bytes, i < 2 ? expectedSave(" 7") : expectedReset(" 7"));
        }
        QVERIFY(!folder.context().serial().PortOpen());
        screen.closeScreen();
    }

    // SendFrame: serial first, then one datagram, each when its switch is ticked.
    void sendFrameBySwitches_data() {
        QTest::addColumn<QString>("ethernet");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<QString>("wire"); // S serial, D datagram
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("both ticked") << "1"
                                     << "1" << true << "SD" << QStringList{};
        QTest::newRow("closed port: reported, the datagram still goes")
            << "1"
            << "1" << false << "D" << QStringList{QString::number(ErrorNumber::SerialPortNotOpen)};
        QTest::newRow("neither (greyed is not ticked)") << "0"
                                                        << "2" << true << "" << QStringList{};
    }
    void sendFrameBySwitches() {
        QFETCH(QString, ethernet);
        QFETCH(QString, serial);
        QFETCH(bool, portOpen);
        QFETCH(QString, wire);
        QFETCH(QStringList, boxes);
        TestFolder folder;
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Ethernet"), ethernet);
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Serial"), serial);
        folder.restart();
        MessageRecorder messages;
        SerialPeer peer(1);
        FakeDevice device;
        device.attachSerial(&peer);
        SampleScreen screen(ScreenPolicy{.portOpening = ScreenPolicy::PortOpening::None});
        screen.openScreen();
        screen.setDestination(QStringLiteral("127.0.0.2"));
        if (portOpen)
            QVERIFY(folder.context().serial().open().ok());
        const QByteArray frame = ResetClockFrame(" 1");
        screen.sendFrame(frame);
        if (wire.contains(QLatin1Char('D')))
            QVERIFY(device.waitForDatagrams(1));
        else
            QTest::qWait(100);
        device.drainSerial();
        QString seen;
        for (const WireEvent& e : device.wire) {
            seen += e.kind == WireEvent::Serial ? QLatin1Char('S') : QLatin1Char('D');
            QCOMPARE(e.bytes, frame);
        }
        QCOMPARE(seen, wire);
        QStringList titles;
        for (const auto& m : messages.messages) {
            QCOMPARE(m.icon, MessageIcon::Critical);
            titles << m.title;
        }
        QCOMPARE(titles, boxes);
        screen.closeScreen();
    }

    // A device that goes away while the port is open (left open with no screen, or under a
    // screen's read-back, waiting or in its pause): one box, the port closed, the processor quiet
    // from then on; the next screen opens the device again once it is back.
    void vanishedDeviceIsToldOnceAndOpenedAgainWhenBack_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("no screen") << "idle";
        QTest::newRow("read-back waiting") << "waiting";
        QTest::newRow("read-back in its pause") << "pause";
    }
    void vanishedDeviceIsToldOnceAndOpenedAgainWhenBack() {
        QFETCH(QString, where);
        TestFolder folder;
        serialAlone(folder);
        MessageRecorder messages;
        auto peer = std::make_unique<SerialPeer>(1);
        SerialPort& port = folder.context().serial();
        std::unique_ptr<SampleScreen> screen;
        if (where == QLatin1String("idle")) {
            QVERIFY(port.open().ok());
            peer->hangUp();
        } else {
            screen = std::make_unique<SampleScreen>();
            screen->openScreen();
            QVERIFY(port.PortOpen());
            SerialReadPlan plan;
            plan.pauseMs = 300;
            plan.replyLength = 7;
            bool read = false;
            plan.parseWith(
                +[](const QByteArray& reply) { return std::optional<QByteArray>(reply); },
                [&read](const QByteArray&) { read = true; });
            SerialReplyPoll* poll = screen->startReadBack(plan);
            if (where == QLatin1String("pause")) {
                // The line hangs up from inside the poll's pause, once it has taken the "*".
                QTimer watch;
                connect(&watch, &QTimer::timeout, this, [&] {
                    if (poll->isPolling()) {
                        watch.stop();
                        peer->hangUp();
                    }
                });
                watch.start(1);
                peer->write("*");
                QTRY_VERIFY_WITH_TIMEOUT(!watch.isActive() && !poll->isPolling(), PatientWaitMs);
                QVERIFY(!read);
            } else {
                peer->hangUp();
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(!port.PortOpen(), PatientWaitMs);
        const double busy = busyShareOver(300);
        QVERIFY2(busy < 0.25, qPrintable(QStringLiteral("%1 of the processor").arg(busy)));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].icon, MessageIcon::Critical);
        QCOMPARE(messages.messages[0].title, QStringLiteral("8008"));
        QCOMPARE(messages.messages[0].text, QStringLiteral("The serial device is no longer available"));
        if (screen)
            screen->closeScreen(); // its closing save finds the port closed, as any write would

        peer.reset();
        peer = std::make_unique<SerialPeer>(1); // the device back, at a new line
        messages.clear();
        SampleScreen next;
        next.openScreen();
        QVERIFY(port.PortOpen());
        next.closeScreen();
        QVERIFY(peer->waitForBytes(35));
        QCOMPARE(peer->received, expectedSave("  "));
        QVERIFY(messages.messages.isEmpty());
    }

    // A device unplugged in a pause of a send (the batch of five frames, serial alone) belongs to
    // that send: its next serial write tells it as its own failure (the frames after it each fail
    // as a closed port, one box apiece), or, with no serial write left (the last pause; the screen
    // closed there, whose closing save tells it), it is told once as the send ends. Never an extra
    // box, and the port is closed from the moment the loss is noticed.
    void unpluggedInASendIsToldByThatSend_data() {
        QTest::addColumn<int>("pause");
        QTest::addColumn<bool>("closedThere");
        QTest::addColumn<QStringList>("boxes"); // title, then whether the send was running as shown
        QTest::newRow("first pause: the next write")
            << 0 << false << QStringList{"8008 sending", "8018 sending", "8018 sending", "8018 sending"};
        QTest::newRow("last pause: as the send ends") << 4 << false << QStringList{"8008 after"};
        QTest::newRow("closed in the pause: its closing save") << 1 << true << QStringList{"8008 sending"};
    }
    void unpluggedInASendIsToldByThatSend() {
        QFETCH(int, pause);
        QFETCH(bool, closedThere);
        QFETCH(QStringList, boxes);
        ScreenRig rig(ScreenRig::Switches::Serial);
        auto* screen = rig.open<SampleScreen>();
        rig.messages.clear();
        rig.messages.whenShown = [] {
            return QString::fromLatin1(app().serial().sendUnderWay() ? "sending" : "after");
        };
        bool unplugged = false;
        rig.duringPause = [&](int index, int) {
            if (index != pause)
                return;
            unplugged = rig.unplugSerial();
            QVERIFY(rig.messages.messages.isEmpty()); // not told in the pause itself
            if (closedThere)
                screen->close();
        };
        screen->sendBatch();
        QVERIFY(unplugged);
        QStringList shown;
        for (const auto& message : rig.messages.messages)
            shown << message.title + QLatin1Char(' ') + message.seen;
        QCOMPARE(shown, boxes);
        QCOMPARE(rig.messages.messages[0].text, QStringLiteral("The serial device is no longer available"));
        QCOMPARE(rig.peer->frames().size(), pause + 1); // the frames before the unplug, no more
        QVERIFY(!app().serial().PortOpen());
        rig.messages.clear();
        screen->closeScreen();
    }

    // A device that stops reading during a send: the window stays live, so the close is taken at
    // once and ends the send; the frames reported as failed (the send's, then the closing save,
    // which the line cannot take either) never go out when the device reads again.
    void stalledDeviceLetsTheCloseEndTheSend() {
        TestFolder folder;
        serialAlone(folder);
        MessageRecorder messages;
        SerialPeer peer(1);
        auto* screen = new SampleScreen;
        screen->pauseMs = 0;
        screen->openScreen();
        const qsizetype filled = peer.fillLine();
        messages.whenShown = [screen] { return screen->isClosed() ? QStringLiteral("closed") : QString(); };
        SerialPort& port = folder.context().serial();
        QTimer::singleShot(0, screen, [screen] { QTest::mouseClick(screen->batch, Qt::LeftButton); });
        // The operator closes the screen while the send's write waits for the line.
        const auto look = whenReady(
            screen, [&] { return port.writeWaiting(); },
            [screen] { QTest::mouseClick(screen->exitButton(), Qt::LeftButton); });
        {
            const Watchdog watchdog(PatientWaitMs, "the stalled send");
            screen->exec();
        }
        QCOMPARE(screen->batchSteps, 1);
        QCOMPARE(messages.messages.size(), 2);
        for (const auto& m : messages.messages) {
            QCOMPARE(m.title, QStringLiteral("8006"));
            QCOMPARE(m.seen, QStringLiteral("closed")); // not the write's own time running out
        }
        QVERIFY(!port.PortOpen());
        // Once the device reads again: a frame written now comes straight after the bytes that
        // filled the line (the line keeps order, so a dropped frame sent late would come first).
        QVERIFY(peer.waitForBytes(int(filled)));
        QVERIFY(port.open().ok());
        const QByteArray last = ResetClockFrame(" 1");
        QVERIFY(port.Output(last).ok());
        QVERIFY(peer.waitForBytes(int(filled + last.size())));
        QCOMPARE(peer.received.mid(filled), last);
        delete screen;
    }

    void switchesAreReloadedAfterTheCommunicationsScreenClosed() {
        TestFolder folder;
        FakeDevice device;
        SampleScreen screen;
        screen.openScreen();
        screen.setDestination(QStringLiteral("127.0.0.2"));
        CommSettings& comm = folder.context().comm();
        comm.ensureLoaded();
        comm.setEthernet(0); // cleared on the screen, never saved...
        comm.unload();       // ...until the screen closes
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Ethernet"), QStringLiteral("1"));
        screen.sendFrame(SaveConfigFrame(" 1"));
        QVERIFY(device.waitForDatagrams(1));
        QVERIFY(comm.isLoaded());
        screen.closeScreen();
    }
};

QTEST_MAIN(TestDeviceScreen)
#include "test_device_screen.moc"
