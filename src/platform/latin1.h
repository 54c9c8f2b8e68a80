#pragma once
#include <QByteArray>
#include <QString>

// Frames and stored files hold one byte per character. Text typed by the operator goes through
// Latin-1, '?' standing for what Latin-1 cannot hold; bytes read back map one to one.
QByteArray toBytes(const QString& text);
QString fromBytes(const QByteArray& bytes);
// Upper-casing that keeps one character per character (the caret and widths stay put).
QString upperOneToOne(const QString& text);
