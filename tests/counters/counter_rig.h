#pragma once
#include "support/fake_device.h"
#include "support/message_recorder.h"
#include "support/serial_peer.h"
#include "support/test_folder.h"

#include <QByteArray>
#include <QList>
#include <memory>

class QWidget;
class SerialReplyPoll;

// One counter or timer screen's surroundings: a program folder with the transports chosen, the
// fake device on the UDP side, the serial peer as COM1 (or a COM1 that cannot be opened), and the
// message recorder.
class CounterRig {
  public:
    enum class Port { Peer, Missing };
    CounterRig(bool ethernet, bool serial, Port port = Port::Peer, bool withSettings = true);
    ~CounterRig();

    template <typename Screen> std::unique_ptr<Screen> open() {
        auto screen = std::make_unique<Screen>();
        screen->openScreen();
        screen->show();
        return screen;
    }

    // Waits for `count` datagrams in all and returns every one received so far.
    QList<QByteArray> datagrams(int count);
    // Waits for `count` serial frames in all and returns every one received so far.
    QList<QByteArray> serialFrames(int count);
    // Lets pending events run for a moment, so that a frame that should not come has had its chance.
    void settle(int ms = 60);

    TestFolder folder;
    MessageRecorder messages;
    FakeDevice device;
    std::unique_ptr<SerialPeer> peer;
};

// Operator steps on a screen, comma-separated: "click:Command1", "type:Reset:12" (keys typed at
// the end of the box), "clear:Preset" (select all, delete), "set:Address1:5 " (the text set whole),
// "step:DTPicker11(1):hour:up" (a picker's part stepped with the arrow key).
void perform(QWidget* screen, const QString& steps);

// A frame as the devices expect it: "*!", address, code, data, 'x' fill, "#".
QByteArray expectedFrame(const QByteArray& address, const QByteArray& code, const QByteArray& data = {});

// Sends a reply as a device on the line would: the lead "*" first and, once the screen's poll has
// taken it (it is in its pause), the rest at the line's pace (ten bits a character). Runs from a
// timer, so it goes on inside the poll's pause. Returns when the whole reply has been written.
void sendReplyAtPace(SerialPeer& peer, SerialReplyPoll* poll, const QByteArray& reply, int baud);
