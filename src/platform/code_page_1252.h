#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Frames and stored files hold one byte per character in the Western Windows code page (1252), as
// a Windows system sends and stores them. Its five unassigned bytes (81, 8D, 8F, 90, 9D) stand
// for the control characters of the same number, so every byte reads and writes back unchanged.
// A character the code page cannot hold goes out as '?'. A character is a code point: one outside
// the basic plane (an emoji: two UTF-16 units) is one '?', and so is a lone surrogate.
QByteArray toBytes(const QString& text);
QString fromBytes(QByteArrayView bytes);
// The number of characters `text` goes out as (the size of toBytes(text)).
qsizetype characterCount(QStringView text);
// How many UTF-16 units the first `count` characters of `text` take: a cut there never splits a
// surrogate pair.
qsizetype unitsOfCharacters(QStringView text, qsizetype count);
// The first / last `count` characters of `text` (all of it when shorter), never half of a pair.
QString firstCharacters(const QString& text, qsizetype count);
QString lastCharacters(const QString& text, qsizetype count);
// A line break, for every box and the settings file alike: CR, LF, U+2028, U+2029 or U+0085.
constexpr bool isLineBreak(QChar c) {
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
           c == QChar(0x85);
}
// The text as it goes out, read back: each character one unit, those the code page cannot hold
// as '?', so that lengths and cuts of it count characters as they go out.
QString asSent(const QString& text);
// Upper-casing that keeps one character per character (the caret and widths stay put) and stays
// within the code page: a character whose capital has no byte there stays as it is.
QString upperOneToOne(const QString& text);
// Whether `bytes`, read as text, are `text` without regard to case (the settings file's names).
bool sameNameIgnoringCase(QByteArrayView bytes, QStringView text);
// The control characters: below 20, 7F, and 80 to 9F (the unassigned bytes read as these).
bool isControlCharacter(QChar c);
// Text received from a device as it is shown: each control character a visible mark (a byte
// below 20 as its control picture, U+2400 + the byte; 7F as U+2421; 80 to 9F as U+FFFD), so
// that a line break or a tab in a reply can never make a line or a label of its own.
QString shownText(QStringView text);
