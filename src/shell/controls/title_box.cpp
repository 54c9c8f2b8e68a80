#include "shell/controls/title_box.h"

#include "shell/controls/typing_limit.h"

#include <QKeyEvent>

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
}

void TitleBox::keyPressEvent(QKeyEvent* event) {
    m_pressed.insert(keyOf(event));
    QLineEdit::keyPressEvent(event);
}

void TitleBox::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (!event->isAutoRepeat() && m_pressed.remove(keyOf(event)))
        emit keyReleased();
}

// A key held as the focus leaves is let go elsewhere: its release never comes here.
void TitleBox::focusOutEvent(QFocusEvent* event) {
    m_pressed.clear();
    QLineEdit::focusOutEvent(event);
}
