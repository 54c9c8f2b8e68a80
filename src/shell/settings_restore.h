#pragma once
#include <QString>
#include <functional>

// A screen's key restored from data.ini: a value its control cannot take is replaced by the key's
// default, which is written back at once (in its stored form, blanks included), and the screen
// goes on with its next key. Returns the value to use, as reading it back would give it.
QString restoreSetting(const QString& section, const QString& key, const QString& storedDefault,
                       const std::function<bool(const QString&)>& usable);
bool notEmpty(const QString& value);
