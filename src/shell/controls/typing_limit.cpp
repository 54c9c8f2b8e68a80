#include "shell/controls/typing_limit.h"

#include "platform/code_page_1252.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

namespace {

constexpr int NoMaximumLength = 32767; // a line edit's own maximum length

// What may enter of `run`: its first line, without control characters.
QString cleaned(QStringView run) {
    QString out;
    out.reserve(run.size());
    for (QChar c : run) {
        if (isLineBreak(c))
            break;
        if (!isControlCharacter(c))
            out += c;
    }
    return out;
}

bool splitsPair(QStringView text, qsizetype at) {
    return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate();
}

// Where the edit that made `input` from `before` lies: `input` keeps the first `head` and the last
// `tail` units of `before`; what lies between them came in. The run usually ends at the caret.
struct Edit {
    qsizetype head;
    qsizetype tail;
};
Edit editOf(QStringView before, QStringView input, qsizetype caret) {
    qsizetype tail = input.size() - caret;
    if (caret < 0 || tail > before.size() || !before.endsWith(input.sliced(caret))) {
        tail = 0;
        const qsizetype most = std::min(before.size(), input.size());
        while (tail < most && before[before.size() - 1 - tail] == input[input.size() - 1 - tail])
            ++tail;
    }
    qsizetype head = 0;
    const qsizetype most = std::min(before.size(), input.size()) - tail;
    while (head < most && before[head] == input[head])
        ++head;
    // Neither end of the run splits a surrogate pair.
    if (splitsPair(input, head))
        --head;
    if (splitsPair(input, input.size() - tail))
        --tail;
    return {head, tail};
}

} // namespace

LineBoxInput::LineBoxInput(QLineEdit* box) : QValidator(box), m_box(box), m_accepted(box->text()) {
    // The box's text itself: a handler of the same change may have set another text already.
    connect(box, &QLineEdit::textChanged, this, [this] { m_accepted = m_box->text(); });
    box->setValidator(this);
}

LineBoxInput* LineBoxInput::of(QLineEdit* box) {
    if (auto* own = qobject_cast<LineBoxInput*>(const_cast<QValidator*>(box->validator())))
        return own;
    return new LineBoxInput(box);
}

void LineBoxInput::setLimit(int limit, bool cutsProgramText) {
    m_limit = limit;
    m_cutsProgramText = cutsProgramText;
}

QValidator::State LineBoxInput::validate(QString& input, int& pos) const {
    if (!m_box->isModified()) {
        // The program's text (or an undo back to it).
        if (m_cutsProgramText && m_limit > 0 && characterCount(input) > m_limit) {
            input.truncate(unitsOfCharacters(input, m_limit));
            pos = std::min(pos, int(input.size()));
        }
        // Known here too: a box filled with its signals blocked raises no change.
        m_accepted = input;
        return Acceptable;
    }
    const Edit edit = editOf(m_accepted, input, pos);
    const QStringView head = QStringView(input).first(edit.head);
    const QStringView tail = QStringView(input).last(edit.tail);
    const QStringView run = QStringView(input).sliced(edit.head, input.size() - edit.head - edit.tail);
    QString entered = cleaned(run);
    if (m_limit > 0) {
        const qsizetype allowed = std::max(qsizetype(m_limit), characterCount(m_accepted));
        const qsizetype room = std::max(qsizetype(0), allowed - characterCount(head) - characterCount(tail));
        entered.truncate(unitsOfCharacters(entered, room));
    }
    if (entered == run)
        return Acceptable;
    QString fitted = head.toString() + entered + tail.toString();
    if (fitted == m_accepted)
        return Invalid; // nothing of it may enter: the edit is refused and the box stays as it was
    input = fitted;
    pos = int(edit.head + entered.size());
    return Acceptable;
}

void guardLineBoxes(QWidget* screen) {
    for (QLineEdit* box : screen->findChildren<QLineEdit*>()) {
        if (qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            continue; // a picker checks its own text
        LineBoxInput* input = LineBoxInput::of(box);
        if (box->maxLength() < NoMaximumLength) {
            // The maximum length counts UTF-16 units and would keep half an emoji: the limit
            // takes its place.
            input->setLimit(box->maxLength(), true);
            box->setMaxLength(NoMaximumLength);
        }
    }
}
