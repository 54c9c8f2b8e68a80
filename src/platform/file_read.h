#pragma once
#include <QByteArray>
#include <QString>

// A file opened only when it is a regular file: a pipe would block the program for good, and a
// device or a socket has no contents to read. The file is opened without blocking and its type
// checked on that descriptor, so nothing is read or written before the type is known.
struct RegularFile {
    int fd = -1;         // open (the caller closes it), or -1
    int systemError = 0; // why it is not open, where the system refused it (ENOENT: there is none)
    QString error;       // why it is not open, in words: "is a pipe", ..., or the system's reason
    qint64 size = 0;     // when open
};
// `flags`: O_RDONLY or O_RDWR, with O_CREAT to make a missing file (mode 0666 less the umask).
RegularFile openRegularFile(const QString& path, int flags);

// What a file that is not a regular file is, for a message: "is a folder", "is a pipe", "is a
// device", "is a socket".
QString fileKindOf(unsigned mode);

// Reads a settings file whole, and only a regular file (above) of at most `limit` bytes: a huge
// (sparse) file would exhaust memory. A missing file (a link to a missing file too) reads as empty
// with no error; any other file that cannot be read whole leaves a description of the cause in
// *error ("is a pipe", "larger than 1 MB", or the system's reason).
QByteArray readRegularFile(const QString& path, qint64 limit, QString* error);
