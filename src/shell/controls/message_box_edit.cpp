#include "shell/controls/message_box_edit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextCursor>

namespace {

QString withLineFeeds(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n|\\x{2028}|\\x{2029}"));
    QString out = text;
    return out.replace(lineBreak, QStringLiteral("\n"));
}

// The longest start of `lines` (line feeds only) that costs at most `room`, a line break two.
QString startWithin(const QString& lines, int room) {
    qsizetype n = 0;
    for (; n < lines.size(); ++n) {
        const int cost = lines[n] == QLatin1Char('\n') ? 2 : 1;
        if (cost > room)
            break;
        room -= cost;
    }
    return lines.left(n);
}

} // namespace

MessageBoxEdit::MessageBoxEdit(const QString& objectName, int limit, QWidget* parent)
    : QPlainTextEdit(parent), m_limit(limit) {
    setObjectName(objectName);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(9);
    setFont(font);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true); // Tab moves on, as in the other boxes of a screen
}

QString MessageBoxEdit::text() const {
    return withLineFeeds(toPlainText()).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void MessageBoxEdit::setText(const QString& text) {
    const QString lines = withLineFeeds(text);
    setPlainText(m_cutsProgramText ? startWithin(lines, m_limit) : lines);
}

int MessageBoxEdit::countedLength(const QString& text) {
    const QString lines = withLineFeeds(text);
    return int(lines.size() + lines.count(QLatin1Char('\n')));
}

int MessageBoxEdit::length() const {
    return countedLength(toPlainText());
}

int MessageBoxEdit::room() const {
    const int selected = countedLength(textCursor().selectedText());
    // Text longer than the limit (put in by the program) may shrink, never grow.
    return std::max(m_limit, length()) - length() + selected;
}

QString MessageBoxEdit::fitted(const QString& text) const {
    return startWithin(withLineFeeds(text), room());
}

void MessageBoxEdit::keyPressEvent(QKeyEvent* event) {
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = lineBreak ? QStringLiteral("\n") : event->text();
    const bool inserts = lineBreak || (!typed.isEmpty() && typed.at(0).isPrint() &&
                                       !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)));
    if (inserts && fitted(typed) != withLineFeeds(typed)) {
        event->accept(); // a full box takes no more, as an edit box at its limit does
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MessageBoxEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText())
        return;
    const QString fit = fitted(source->text());
    if (!fit.isEmpty())
        textCursor().insertText(fit);
    ensureCursorVisible();
}

void MessageBoxEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) {
        const QString fit = fitted(event->commitString());
        if (fit.size() != withLineFeeds(event->commitString()).size()) {
            QInputMethodEvent cut(event->preeditString(), event->attributes());
            cut.setCommitString(fit, event->replacementStart(), event->replacementLength());
            QPlainTextEdit::inputMethodEvent(&cut);
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(event);
}
