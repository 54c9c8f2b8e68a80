#pragma once
#include <QByteArray>
#include <QString>

// A file path kept in a settings file is the file name's own bytes (UTF-8 here), so every character
// of it comes back, whatever the code page holds; a plain-ASCII path is the same bytes either way.
QByteArray storedPath(const QString& path);
// A stored path: UTF-8 when its bytes are valid UTF-8, else through the code page, so a path an
// earlier build stored as code-page bytes (é as E9) still names its file.
QString pathFromStored(const QByteArray& bytes);
