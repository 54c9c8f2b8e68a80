#include "shell/serial_poll.h"

#include "platform/serial_port.h"
#include "platform/wait_ms.h"

#include <QTimer>

SerialReplyPoll::SerialReplyPoll(SerialPort& port, SerialReadPlan plan, QObject* parent)
    : QObject(parent), m_port(port), m_plan(std::move(plan)), m_timer(new QTimer(this)) {
    m_timer->setInterval(m_plan.tickMs);
    connect(m_timer, &QTimer::timeout, this, &SerialReplyPoll::pollOnce);
}

SerialReplyPoll::~SerialReplyPoll() = default;

void SerialReplyPoll::start() {
    m_active = true;
    m_timer->start();
}

void SerialReplyPoll::stop() {
    m_active = false;
    m_timer->stop();
}

QByteArray SerialReplyPoll::take(SerialPort& port, int count) {
    port.setInputLen(count);
    return port.Input();
}

void SerialReplyPoll::pollOnce() {
    // The tick stands for the wait for a first character: nothing waiting, nothing to do.
    if (m_polling || !m_active || !m_port.PortOpen() || m_port.InBufferCount() == 0)
        return;
    m_polling = true;
    const QPointer<SerialReplyPoll> self(this);

    if (take(m_port, 1) != QByteArrayLiteral("*")) {
        if (m_plan.stray == SerialReadPlan::Stray::DiscardAll)
            m_port.clearInBuffer();
        m_polling = false;
        return;
    }

    WaitMs(m_plan.pauseMs);
    // The pause ran other handlers: the screen may have closed, or the port with it.
    if (!self)
        return;
    if (m_active && m_port.PortOpen()) {
        if (m_plan.readReply)
            m_plan.readReply(m_port);
        if (m_port.PortOpen())
            m_port.clearInBuffer();
    }
    m_polling = false;
}
