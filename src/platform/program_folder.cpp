/*
 * Builds the per-user program folder from XDG_CONFIG_HOME, or ~/.config when that is unset or
 * relative, and creates it.
 */
#include "platform/program_folder.h"

#include <QDir>

QString defaultProgramFolder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    const QString folder = base + QStringLiteral("/pellix");
    QDir().mkpath(folder);
    return folder;
}
