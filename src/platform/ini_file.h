#pragma once
#include <QString>

// The settings file semantics the program relies on: case-insensitive section and key, blanks and
// one pair of enclosing quotes dropped on read, at most 749 characters back, key upper-cased on
// write, file and section created on demand, values replaced in place, nothing cached.
// Bytes are Latin-1 one to one; CRLF and LF both read and the file keeps its own line ends.
QString ReadIni(const QString& section, const QString& key, const QString& filePath);
// Writes atomically (a failed write leaves the file as it was) and reports nothing. A value is
// cut at its first line break, which would otherwise forge keys or sections.
void WriteIni(const QString& section, const QString& key, const QString& value, const QString& filePath);

// A text that may hold line breaks (a stored message), written once and read back whole: the key
// holds the first line as WriteIni writes it, each further line goes in "<Key>.2", "<Key>.3", ...
// of the same section (inside double quotes when a reader would otherwise drop blanks or quotes at
// its edges). Reading gathers the lines up to the first missing number, joined by CR LF, with no
// length cap; writing replaces them all in one file replacement and removes those no longer needed.
QString readIniText(const QString& section, const QString& key, const QString& filePath);
void writeIniText(const QString& section, const QString& key, const QString& text, const QString& filePath);
