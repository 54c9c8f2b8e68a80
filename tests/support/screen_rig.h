#pragma once
#include "shell/device_screen.h"
#include "support/expected_frames.h"
#include "support/fake_device.h"
#include "support/message_recorder.h"
#include "support/serial_peer.h"
#include "support/test_folder.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

// A control of `parent` by its object name; a name that is not there fails the test at once.
template <typename T = QWidget> T* child(const QWidget* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no control %s of type %s", qPrintable(name), T::staticMetaObject.className());
    return found;
}

// Where the rig's fake device listens: 127.0.0.2:16000 unless a screen talks on another port (the
// discovery port) or is heard only at another address (the broadcast address, inside the private
// network namespace).
struct DevicePlace {
    quint16 port = 16000;
    QHostAddress address = QHostAddress(QStringLiteral("127.0.0.2"));
};

// One device screen's surroundings: a program folder with the transport switches chosen, the fake
// device, the serial peer as COM1 (or a COM1 that cannot be opened), the message recorder, and the
// screen itself once opened.
//
// The screens' pauses are recorded, not waited out: each pause a screen asks is added to `pauses`
// and then waits 0 ms (still a real wait, so the event loop runs inside it and a screen closed in it
// stops its send). The runner's own timing is proved once in real time elsewhere.
class ScreenRig {
  public:
    enum class Switches { None, Serial, Ethernet, Both };
    static Switches switchesFor(bool serial, bool ethernet) {
        return serial ? (ethernet ? Switches::Both : Switches::Serial)
                      : (ethernet ? Switches::Ethernet : Switches::None);
    }
    enum class Port { Peer, Missing };
    enum class Folder { TestSettings, FirstStart }; // FirstStart: no data.ini but the remote IP
    explicit ScreenRig(Switches switches = Switches::Ethernet, Port port = Port::Peer,
                       Folder start = Folder::TestSettings)
        : ScreenRig(DevicePlace{}, switches, port, start) {}
    explicit ScreenRig(DevicePlace place, Switches switches = Switches::Ethernet, Port port = Port::Peer,
                       Folder start = Folder::TestSettings);
    ~ScreenRig();

    // Makes the screen from `args` and keeps it, not yet opened; a second one replaces the first.
    template <typename Screen, typename... Args> Screen* make(Args&&... args) {
        screen.reset();
        auto made = std::make_unique<Screen>(std::forward<Args>(args)...);
        Screen* kept = made.get();
        screen = std::move(made);
        return kept;
    }
    // Makes the screen from `args`, runs its opening and shows it.
    template <typename Screen, typename... Args> Screen* open(Args&&... args) {
        Screen* opened = make<Screen>(std::forward<Args>(args)...);
        opened->openScreen();
        opened->show();
        return opened;
    }
    template <typename T = QWidget> T* child(const QString& name) const {
        return ::child<T>(screen.get(), name);
    }

    // Waits for `count` datagrams in all; every one received so far.
    QList<QByteArray> datagrams(int count = 0);
    // Waits for `count` serial frames in all; every one received so far.
    QList<QByteArray> frames(int count = 0);
    // Lets pending arrivals in, so that a frame that should not come has had its chance.
    void settle(int ms = 60);

    // The serial device unplugged: what it had received is taken in, its end of the line hangs up,
    // and the event loop runs until the program has noticed (its port closed). False when it never
    // did.
    bool unplugSerial();

    // Every pause asked, in ms, in order.
    QList<int> pauses;
    // Runs inside each pause as it is asked (`index` counts from 0): the operator acting meanwhile.
    std::function<void(int index, int ms)> duringPause;

    TestFolder folder;
    MessageRecorder messages;
    FakeDevice device;
    std::unique_ptr<SerialPeer> peer; // none with Port::Missing
    std::unique_ptr<DeviceScreen> screen;

  private:
    QObject m_pauseActions; // what `duringPause` posted dies with the rig
};
