#pragma once
#include <QByteArray>
#include <QString>

// Reads a settings file whole, and only a regular file of at most `limit` bytes: a pipe would block
// the program for good, and a device or a huge (sparse) file would exhaust its memory. The file is
// opened without blocking and its type checked on that descriptor, so nothing is read before the
// type is known. A missing file (a link to a missing file too) reads as empty with no error; any
// other file that cannot be read whole leaves a description of the cause in *error ("not a regular
// file", "larger than 1 MB", or the system's reason).
QByteArray readRegularFile(const QString& path, qint64 limit, QString* error);
