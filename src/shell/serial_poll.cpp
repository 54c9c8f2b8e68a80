#include "shell/serial_poll.h"

#include "platform/serial_port.h"
#include "platform/wait_ms.h"

#include <QTimer>

SerialReplyPoll::SerialReplyPoll(SerialPort& port, SerialReadPlan plan, QObject* parent)
    : QObject(parent), m_port(port), m_plan(std::move(plan)), m_timer(new QTimer(this)),
      m_pauseStop(new WaitStop(this)) {
    // The port keeps so many bytes of the input's head; a longer reply would not fit.
    Q_ASSERT(m_plan.replyLength <= SerialPort::KeptHeadBytes);
    m_timer->setInterval(m_plan.tickMs);
    connect(m_timer, &QTimer::timeout, this, &SerialReplyPoll::pollOnce);
    connect(&m_port, &SerialPort::readyRead, this, &SerialReplyPoll::wake);
}

SerialReplyPoll::~SerialReplyPoll() = default;

void SerialReplyPoll::start() {
    m_active = true;
    m_pauseStop->clear();
    // Bytes that came before the start bring no arrival signal of their own.
    lookAgain();
}

void SerialReplyPoll::stop() {
    m_active = false;
    m_timer->stop();
    m_pauseStop->raise(); // a poll in its pause reads nothing more
}

bool SerialReplyPoll::isTicking() const {
    return m_timer->isActive();
}

void SerialReplyPoll::wake() {
    // A running tick keeps its pace: an arrival does not put the next look off.
    if (m_active && !m_timer->isActive())
        m_timer->start();
}

void SerialReplyPoll::lookAgain() {
    if (m_active && m_port.PortOpen() && m_port.InBufferCount() > 0)
        wake();
    else
        m_timer->stop();
}

QByteArray SerialReplyPoll::take(SerialPort& port, int count) {
    port.setInputLen(count);
    return port.Input();
}

void SerialReplyPoll::pollOnce() {
    // The poll in its pause looks again itself when it ends.
    if (m_polling)
        return;
    // The tick stands for the wait for a first character: nothing waiting, nothing to do until
    // the next arrival.
    if (!m_active || !m_port.PortOpen() || m_port.InBufferCount() == 0) {
        m_timer->stop();
        return;
    }
    m_polling = true;
    const QPointer<SerialReplyPoll> self(this);

    if (take(m_port, 1) != QByteArrayLiteral("*")) {
        if (m_plan.stray == SerialReadPlan::Stray::DiscardAll)
            m_port.clearInBuffer();
        else
            m_port.dropBefore('*');
        m_polling = false;
        lookAgain(); // a "*" left waiting is taken at the next tick
        return;
    }

    const bool wholePause = WaitMs(m_plan.pauseMs, m_pauseStop);
    // The pause ran other handlers: the screen may have closed, or the port with it.
    if (!self)
        return;
    if (wholePause && m_active && m_port.PortOpen()) {
        const int following = m_plan.replyLength - 1;
        const QByteArray reply = '*' + (following > 0 ? take(m_port, following) : QByteArray());
        m_plan.takeReply(reply);
        if (m_port.PortOpen())
            m_port.clearInBuffer();
    }
    m_polling = false;
    // Bytes that came during the pause and were not discarded signal nothing more.
    lookAgain();
}
