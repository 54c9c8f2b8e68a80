#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <QVariant>

// The INI form that QSettings reads and writes, done here so that a file in that form (pellix.conf)
// is read without QSettings's own file handling and written without its write path, with the same
// values and the same bytes. Keys are full paths, "Group/Key" (a key of [General] has no group),
// matched with their case as QSettings matches them on Linux.
using SettingsValues = QMap<QString, QVariant>;

// Every key of the file with the value QSettings's value() gives for it: comments after ';',
// blanks, quotes, backslash escapes and continued lines, lists after ',', the "@" forms, groups
// given twice, and the last of a key given twice. The bytes are UTF-8; a byte-order mark is skipped.
SettingsValues readSettingsIni(QByteArrayView bytes);

// The file QSettings writes for these values: groups sorted, each "[Group]" with its keys sorted,
// a blank line between groups, keys and values escaped and quoted as it does.
QByteArray settingsIniBytes(const SettingsValues& values);
