#pragma once
#include "shell/send_plan.h"

#include <QStringList>

// A SendLink that records what a plan does ("serial:<frame>", "udp:<frame>", "pause:<ms>",
// "status:<text>") instead of sending, so a plan's steps can be checked without sockets or sleeps.
class RecordingLink : public SendLink {
  public:
    bool ethernet = true;
    bool serial = false;
    bool portOpen = true;
    QString address;
    QStringList events;
    // The n-th write of each kind (counted from 1) fails with this error; 0: none fails.
    int failSerialAt = 0, failDatagramAt = 0;
    PlatformError failure{8018, QStringLiteral("Serial port not open")};
    // Called at each pause (the test edits the screen's boxes "during" it); answers whether the
    // screen is still open.
    std::function<bool(int pauseIndex)> duringPause;

    bool ethernetSelected() override { return ethernet; }
    bool serialSelected() override { return serial; }
    bool serialPortOpen() override { return portOpen; }
    QString addressText() override { return address; }
    PlatformError writeSerial(const QByteArray& frame) override {
        events << QStringLiteral("serial:") + QString::fromLatin1(frame);
        return ++m_serialWrites == failSerialAt ? failure : PlatformError{};
    }
    PlatformError writeDatagram(const QByteArray& frame) override {
        events << QStringLiteral("udp:") + QString::fromLatin1(frame);
        return ++m_datagrams == failDatagramAt ? failure : PlatformError{};
    }
    bool pause(int ms) override {
        events << QStringLiteral("pause:%1").arg(ms);
        if (duringPause && !duringPause(m_pauses++))
            m_closed = true;
        return !m_closed;
    }
    bool isClosed() override { return m_closed; }
    void showStatus(const QString& text) override { events << QStringLiteral("status:") + text; }
    void closeSerialPort() override { events << QStringLiteral("close port"); }
    QDateTime waitForNextSecond() override { return QDateTime::currentDateTime(); }

    // Only the frames and pauses, statuses left out.
    QStringList wire() const {
        QStringList out;
        for (const QString& e : events)
            if (!e.startsWith(QLatin1String("status:")))
                out << e;
        return out;
    }

  private:
    int m_serialWrites = 0, m_datagrams = 0, m_pauses = 0;
    bool m_closed = false;
};
