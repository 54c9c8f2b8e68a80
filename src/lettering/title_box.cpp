#include "lettering/title_box.h"

#include <QKeyEvent>

TypingLimit::TypingLimit(QLineEdit* box, int limit) : QValidator(box), m_limit(limit), m_accepted(box->text()) {
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { m_accepted = text; });
    box->setValidator(this);
}

QValidator::State TypingLimit::validate(QString& input, int& pos) const {
    const int allowed = qMax(m_limit, int(m_accepted.size()));
    const int excess = int(input.size()) - allowed;
    if (excess > 0) {
        // Drop what does not fit from the end of the inserted run (it ends at the caret), so a
        // paste keeps its start and a key typed into a full box changes nothing.
        const int start = qMax(0, pos - excess);
        input.remove(start, excess);
        pos = start;
    }
    return Acceptable;
}

TitleBox::TitleBox(int typedLimit, QWidget* parent) : QLineEdit(parent) { new TypingLimit(this, typedLimit); }

void TitleBox::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        emit keyReleased();
}
