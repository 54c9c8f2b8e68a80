#include "shell/controls/title_box.h"

#include "shell/controls/typing_limit.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

namespace {

// A key by the keyboard's own code, the same for its press and its release whatever the modifiers
// did in between (Shift let go first turns "!" back into "1"); by the Qt key where there is none.
quint64 keyOf(const QKeyEvent* event) {
    if (event->nativeScanCode() != 0)
        return (quint64(1) << 32) | event->nativeScanCode();
    return quint64(uint(event->key()));
}

} // namespace

TitleBox::TitleBox(int typedLimit, QWidget* parent) : QLineEdit(parent) {
    limitTypedLength(this, typedLimit);
    // Every change the operator makes, however it comes in; setText raises none.
    connect(this, &QLineEdit::textEdited, this, &TitleBox::operatorChanged);
}

void TitleBox::keyPressEvent(QKeyEvent* event) {
    m_pressed.insert(keyOf(event));
    const QScopedValueRollback inPress(m_inPress, true);
    QLineEdit::keyPressEvent(event);
}

void TitleBox::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (!event->isAutoRepeat() && m_pressed.remove(keyOf(event))) {
        m_unsent = false;
        emit sendDue();
    }
}

// A key held as the focus leaves is let go elsewhere: its release never comes here, so a change it
// made goes now.
void TitleBox::focusOutEvent(QFocusEvent* event) {
    m_pressed.clear();
    QLineEdit::focusOutEvent(event);
    if (m_unsent)
        sendSoon();
}

// A key's change waits for the key's release. Any other change is sent once the event that made
// it has ended, not from inside it: the box is still taking the change in (its input check, its
// caret, a drop's selection), and a send waits out its pauses.
void TitleBox::operatorChanged() {
    m_unsent = true;
    if (!m_inPress)
        sendSoon();
}

void TitleBox::sendSoon() {
    if (m_sendQueued)
        return;
    m_sendQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_sendQueued = false;
            if (!m_unsent)
                return; // a key's release sent the box meanwhile
            m_unsent = false;
            emit sendDue();
        },
        Qt::QueuedConnection);
}
