#pragma once
#include <QByteArray>
#include <QString>

// Replaces a file's contents whole: the bytes are written beside the target and renamed into place,
// so a failure (a full disk, a killed process) leaves the old file as it was. False with a
// description on failure.
bool replaceFileContents(const QString& path, const QByteArray& contents, QString* error = nullptr);
