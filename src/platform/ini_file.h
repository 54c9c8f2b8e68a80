#pragma once
#include <QString>
#include <functional>

// The largest settings file read or written: far above any real one (a stored message of 10 MB
// still fits), and low enough that the program's start and quit on a file at it, of any shape,
// take well under a gigabyte and under a minute.
constexpr qint64 MaxIniFileSize = qint64(128) << 20;

// The settings file semantics the program relies on: case-insensitive section and key, blanks and
// one pair of enclosing quotes dropped on read, at most 749 characters back, key upper-cased on
// write, file and section created on demand, values replaced in place, nothing kept between
// calls outside a batch (IniBatch, below).
// Bytes are characters one to one in code page 1252; CRLF and LF both read, and a write changes
// only the line it writes (the lines it adds take the file's first line end). A leading UTF-8
// byte-order mark is skipped on read and kept in the file. Only a regular file of at most
// MaxIniFileSize is read (readRegularFile): a pipe, a device or a larger file counts as a file that
// cannot be read, and a write that would make the file larger fails. The file is kept as its
// bytes, with nothing kept per line: a read costs the file's size, a write or a batch that writes
// up to three times that.
QString ReadIni(const QString& section, const QString& key, const QString& filePath);
// Writes atomically (a failed write leaves the file as it was); false when the file could not be
// read or written, which also goes to the write failure handler. A value is cut at its first line
// break, which would otherwise forge keys or sections. Within a batch on the file (IniBatch) the
// write is kept for the batch's replacement and true.
bool WriteIni(const QString& section, const QString& key, const QString& value, const QString& filePath);

// The same for a value that is not text of the code page (a file path): its bytes as they stand,
// read with no length cap, and written as given up to the first CR or LF.
QByteArray readIniBytes(const QString& section, const QString& key, const QString& filePath);
bool writeIniBytes(const QString& section, const QString& key, const QByteArray& value,
                   const QString& filePath);

// Told of every failed write (WriteIni, writeIniText): the file's path and a description that
// names it and gives the reason. None by default; the program installs one that shows it.
using IniWriteFailureHandler = std::function<void(const QString& filePath, const QString& description)>;
void setIniWriteFailureHandler(IniWriteFailureHandler handler);

// A text that may hold line breaks (a stored message), written once and read back whole: the key
// holds the first line, each further line goes in "<Key>.2", "<Key>.3", ... of the same section.
// Any line that a reader would otherwise change (blanks at an edge, a pair of enclosing quotes) is
// stored inside double quotes, the first line too, so ReadIni of the key gives the first line and
// a one-line text that needs no quotes is stored as WriteIni stores it. Reading gathers the lines
// up to the first missing number, joined by CR LF, with no length cap; writing replaces them all in
// one file replacement and removes those no longer needed. Each is one pass over the file.
QString readIniText(const QString& section, const QString& key, const QString& filePath);
bool writeIniText(const QString& section, const QString& key, const QString& text, const QString& filePath);

// A batch of reads and writes of one file, for a step that reads or writes many keys at once (the
// program's start, a screen's opening or closing). While it is open the file is read once, as the
// batch opens: every read of that file answers from that reading with the batch's own writes
// applied, and every write is kept. When the outermost batch on the file ends, the writes go out as
// one replacement, which leaves the file with the bytes the separate writes would have left; a file
// changed by someone else meanwhile gets the writes applied to it as it stands then. A failure is
// reported once, as the batch ends. Outside a batch nothing is kept. Batches of one file nest; the
// program's thread only.
class IniBatch {
  public:
    explicit IniBatch(QString filePath);
    ~IniBatch();
    IniBatch(const IniBatch&) = delete;
    IniBatch& operator=(const IniBatch&) = delete;

  private:
    QString m_filePath;
};
