#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The telnet client, started in a terminal window on a clock's port 17000.
constexpr int TelnetPort = 17000;
const QStringList& terminalPrograms(); // tried in this order on the PATH
const QString& telnetProgram();

// The address as the client gets it: only a strict dotted quad (four numbers 0..255 of one to
// three digits, nothing around them), written plainly ("010.001.000.200" gives "10.1.0.200":
// the client would read "010" as octal).
std::optional<QString> telnetAddress(const QString& text);

// The program and arguments that start it, or the names of what is missing on the PATH.
struct TelnetCommand {
    QString program;
    QStringList arguments;
    QStringList missing;
};
TelnetCommand telnetCommand(const QString& address);

// Starts the client on the box text when it is a dotted quad (nothing otherwise); what cannot
// be found or started is told in a message box.
void startTelnet(const QString& boxText);
