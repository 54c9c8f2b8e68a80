#include "shell/controls/message_box_edit.h"

#include "platform/code_page_1252.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>

namespace {

// Word wrapping looks for each line's break up to the end of its word, so a word of n characters
// takes n² / line width to lay out: minutes for a stored word of a megabyte. A text with a word
// longer than any box lets the operator type wraps anywhere instead, which stays linear.
constexpr qsizetype LongestWordWrapped = 1024;

// Each line break (CR LF or any one of them) as one line feed.
QString withLineFeeds(const QString& text) {
    QString out(text.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        *to++ = isLineBreak(c) ? QChar(u'\n') : c;
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    out.truncate(to - out.constData());
    return out;
}

// The longest start of `lines` (line feeds only) that costs at most `room`, a line break two; a
// character of two units (an emoji) goes in whole or not at all, and costs one.
QString startWithin(const QString& lines, int room) {
    qsizetype n = 0;
    while (n < lines.size()) {
        const int cost = lines[n] == QLatin1Char('\n') ? 2 : 1;
        if (cost > room)
            break;
        room -= cost;
        n += unitsOfCharacters(QStringView(lines).sliced(n), 1);
    }
    return lines.left(n);
}

bool hasOverlongWord(const QString& text) {
    if (text.size() <= LongestWordWrapped)
        return false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype previous = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        if (at - previous > LongestWordWrapped)
            return true;
        previous = at;
    }
    return false;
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
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        m_surrogatePairs.reset();
        // Cut down to a size that cannot hold an overlong word, the text wraps by words again.
        if (document()->characterCount() <= LongestWordWrapped)
            setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    });
}

QString MessageBoxEdit::text() const {
    // The raw text: the plain text would turn a no-break space into a blank.
    const QString lines = m_waiting ? *m_waiting : withLineFeeds(document()->toRawText());
    return QString(lines).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void MessageBoxEdit::setText(const QString& text) {
    const QString lines = withLineFeeds(text);
    m_waiting = m_cutsProgramText ? startWithin(lines, m_limit) : lines;
    if (isVisible())
        putInWaitingText();
}

void MessageBoxEdit::putInWaitingText() {
    const QString lines = *std::exchange(m_waiting, std::nullopt);
    // Neither text is ever laid out by words with an overlong word in it: wrapping anywhere goes
    // on before the new text, wrapping by words once the old one has gone.
    const bool anywhere = hasOverlongWord(lines);
    if (anywhere)
        setWordWrapMode(QTextOption::WrapAnywhere);
    setPlainText(lines);
    if (!anywhere)
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void MessageBoxEdit::showEvent(QShowEvent* event) {
    if (m_waiting)
        putInWaitingText();
    QPlainTextEdit::showEvent(event);
}

int MessageBoxEdit::countedLength(const QString& text) {
    const QString lines = withLineFeeds(text);
    return int(characterCount(lines) + lines.count(QLatin1Char('\n')));
}

int MessageBoxEdit::length() const {
    if (m_waiting)
        return countedLength(*m_waiting);
    // Each block's units and its end (a paragraph separator, not counted after the last block) once,
    // each line break once more, each character of two units once less; the document holds no line
    // separator (keyPressEvent).
    if (!m_surrogatePairs) {
        const QString raw = document()->toRawText();
        m_surrogatePairs = int(raw.size() - characterCount(raw));
    }
    return document()->characterCount() + document()->blockCount() - 2 - *m_surrogatePairs;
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
    // A key that gives a line or paragraph separator or a next-line character (some layouts and
    // input tools have one) is a line break as Enter is: left as it is, the document would count it
    // one character, not two.
    const QString text = event->text();
    const bool separator = text.size() == 1 && isLineBreak(text[0]) && text[0] != u'\r' && text[0] != u'\n';
    const bool lineBreak = separator || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (lineBreak && fitted(QStringLiteral("\n")).isEmpty()) {
        event->accept(); // a full box takes no more, as an edit box at its limit does
        return;
    }
    if (separator || (lineBreak && (event->modifiers() & Qt::ShiftModifier))) {
        // Shift+Enter would put in a line separator too; each goes in as a plain Enter.
        QKeyEvent plain(event->type(), separator ? Qt::Key_Return : event->key(),
                        event->modifiers() & ~Qt::ShiftModifier, separator ? QStringLiteral("\r") : text,
                        event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    if (!lineBreak && insertsText(event)) {
        // A key may carry an emoji or several characters at once (a compose sequence, a keyboard
        // tool): what fits of it goes in, its line breaks as line feeds.
        const QString fit = fitted(text);
        if (fit != text) {
            if (!fit.isEmpty()) {
                textCursor().insertText(fit);
                ensureCursorVisible();
            }
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool MessageBoxEdit::insertsText(const QKeyEvent* event) const {
    // As the text edit itself decides whether a key's text goes in.
    const QString text = event->text();
    if (text.isEmpty() || isReadOnly())
        return false;
    const QChar first = text[0];
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
           (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
}

void MessageBoxEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText())
        return;
    const QString fit = fitted(source->text());
    if (hasOverlongWord(fit)) // only into a text put in longer than the limit
        setWordWrapMode(QTextOption::WrapAnywhere);
    if (!fit.isEmpty())
        textCursor().insertText(fit);
    ensureCursorVisible();
}

void MessageBoxEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) {
        // Cut to the room, its line breaks plain line feeds.
        const QString fit = fitted(event->commitString());
        if (fit != event->commitString()) {
            QInputMethodEvent cut(event->preeditString(), event->attributes());
            cut.setCommitString(fit, event->replacementStart(), event->replacementLength());
            QPlainTextEdit::inputMethodEvent(&cut);
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(event);
}
