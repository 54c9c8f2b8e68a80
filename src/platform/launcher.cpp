/*
 * Starts programs detached with QProcess and finds the first given name on the PATH.
 */
#include "platform/launcher.h"

#include <QProcess>
#include <QStandardPaths>

bool launchProgram(const QString& program, const QStringList& arguments) {
    // An empty program name returns false before QProcess is asked.
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

QString findOnPath(const QStringList& names) {
    for (const QString& name : names) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}
