#pragma once
#include "support/recording_link.h"

#include <QStringList>

// What a plan did over the recording link, statuses left out: "serial:<frame>", "udp:<frame>",
// "pause:<ms>", in order.
inline QStringList wire(const RecordingLink& link) {
    QStringList out;
    for (const RecordingLink::Event& e : link.events) {
        if (e.kind == RecordingLink::Event::Serial)
            out << QStringLiteral("serial:") + QString::fromLatin1(e.bytes);
        else if (e.kind == RecordingLink::Event::Datagram)
            out << QStringLiteral("udp:") + QString::fromLatin1(e.bytes);
        else if (e.kind == RecordingLink::Event::Pause)
            out << QStringLiteral("pause:%1").arg(e.ms);
    }
    return out;
}

// A link whose datagrams fail with a chosen error from the n-th on (0: the first).
class FailingDatagramLink : public RecordingLink {
  public:
    int failFrom = 0;
    PlatformError failure;
    PlatformError writeDatagram(const QByteArray& frame) override {
        RecordingLink::writeDatagram(frame);
        return m_sent++ >= failFrom ? failure : PlatformError{};
    }

  private:
    int m_sent = 0;
};
