#pragma once
#include "shell/device_screen.h"
#include "shell/lettering_layout.h"

#include <QList>
#include <QMetaObject>
#include <map>
#include <utility>

class QLineEdit;
class TitleBox;

// The full-title send of a lettering screen ("Send"): every title frame of the layout, each built
// from the titles as `titles` gives them when that frame goes out, paced by LetteringDelay,
// ClockAddress stored from the address box before each whole zone; the trailing frame; then the
// save/pause/reset tail, the port closed after it when both transports are ticked. The screen's
// send status names the zone going out. Stops at its next step when the screen closes; false then.
bool SendZoneTitles(DeviceScreen& screen, const LetteringLayout& layout, const TitlesReader& titles);

// The live sends of one screen's title boxes. A send due while one of them runs (in its pauses)
// starts none inside it: its zone is sent once the running one ends, with the box as it stands
// then; several in a box make one send, and zones go in the order first due. So no older title
// reaches a transport after a newer one, and the last frame carries the box. A close does not cost
// the last text: as the screen closes, each zone the operator changed since the opening, however
// (a key, an input method, the mouse, a drop), whose last frame on a transport carries another
// title than its box (or that never went there) gets its box at once over that transport, before
// the closing frames; the send that the close interrupted then ends, and the zones left waiting
// are dropped.
class LiveTitleSender : private LiveSends {
  public:
    LiveTitleSender(DeviceScreen& screen, const LetteringLayout& layout);
    ~LiveTitleSender() override;
    LiveTitleSender(const LiveTitleSender&) = delete;
    LiveTitleSender& operator=(const LiveTitleSender&) = delete;

    // Sends `box` as `zone` whenever it is due a send, and notes every change the operator makes
    // to it. The box outlives the sender.
    void watch(int zone, TitleBox& box);

  private:
    // SendZoneTitle, when zone's box is due a send: upper-cases the box at once in the
    // upper-casing variant (the caret kept, or put at the start of a selection, nothing selected);
    // then, unless a live send runs, stores ClockAddress from the address box and sends the zone's
    // frame over serial and waits, then as a datagram and waits, each when its transport is
    // ticked, each copy read from the box as it goes out. Nothing once the screen has closed.
    void SendZoneTitle(int zone, QLineEdit& box);
    void frameWritten(Transport transport, const QByteArray& frame) override;
    void finishAtClosing(SendLink& closing) override;
    QString textToSend(const QLineEdit& box) const;
    void sendZone(int zone, QLineEdit& box);
    DeviceScreen& m_screen;
    const LetteringLayout& m_layout;
    bool m_sending = false;
    QList<std::pair<int, QLineEdit*>> m_waiting; // due during a send, in the order first due
    std::map<int, QLineEdit*> m_changed;         // every zone the operator changed, by zone
    QList<QMetaObject::Connection> m_watching;
    SentTitles m_sent;
};
