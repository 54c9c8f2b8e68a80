#pragma once
#include <QString>
#include <QStringList>

// Starts an external program detached, with an argument list and never through a shell.
bool launchProgram(const QString& program, const QStringList& arguments);
// The first of the given program names found on the PATH, or empty.
QString findOnPath(const QStringList& names);
