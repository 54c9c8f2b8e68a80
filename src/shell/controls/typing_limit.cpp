#include "shell/controls/typing_limit.h"

#include <QLineEdit>

TypingLimit::TypingLimit(QLineEdit* box, int limit)
    : QValidator(box), m_box(box), m_limit(limit), m_accepted(box->text()) {
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { m_accepted = text; });
    box->setValidator(this);
}

QValidator::State TypingLimit::validate(QString& input, int& pos) const {
    // Text the program sets (setText leaves the box unmodified) is kept whole, and so is an undo
    // back to it; an operator's edit may not grow the box beyond the limit.
    const int allowed = qMax(m_limit, int(m_accepted.size()));
    const int excess = int(input.size()) - allowed;
    if (excess <= 0 || !m_box->isModified())
        return Acceptable;
    // Keep what fits of the inserted run, which ends at the caret: a paste keeps its start.
    const int start = qMax(0, pos - excess);
    QString fitted = input;
    fitted.remove(start, excess);
    if (fitted == m_accepted)
        return Invalid; // nothing fits: the edit is refused and the box stays as it was
    input = fitted;
    pos = start;
    return Acceptable;
}
