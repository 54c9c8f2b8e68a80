#include "shell/controls/title_box.h"

#include "shell/controls/typing_limit.h"

#include <QKeyEvent>

TitleBox::TitleBox(int typedLimit, QWidget* parent) : QLineEdit(parent) {
    limitTypedLength(this, typedLimit);
}

void TitleBox::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        emit keyReleased();
}
