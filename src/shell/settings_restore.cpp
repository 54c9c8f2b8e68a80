/*
 * Restores one stored key: the value read is kept when the caller's test accepts it, otherwise the
 * default is written back and returned trimmed.
 */
#include "shell/settings_restore.h"

#include "shell/app_context.h"
#include "shell/command_frame.h"

// The usual test for restoreSetting: any text except the empty one.
bool notEmpty(const QString& value) {
    return !value.isEmpty();
}

QString restoreSetting(const QString& section, const QString& key, const QString& storedDefault,
                       const std::function<bool(const QString&)>& usable) {
    const QString value = app().read(section, key);
    if (usable(value))
        return value;
    app().write(section, key, storedDefault);
    return trimBlanks(storedDefault);
}
