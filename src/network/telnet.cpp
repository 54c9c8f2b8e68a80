/*
 * Turns the address box into a telnet session. The text is checked as a dotted quad, the terminal
 * and telnet programs are looked up on the PATH, and the terminal is launched running telnet on
 * the clock's port.
 */
#include "network/telnet.h"

#include "platform/launcher.h"
#include "platform/message_box.h"
#include "platform/udp_socket.h"

const QStringList& terminalPrograms() {
    static const QStringList names{QStringLiteral("x-terminal-emulator"), QStringLiteral("xterm")};
    return names;
}

const QString& telnetProgram() {
    static const QString name = QStringLiteral("telnet");
    return name;
}

std::optional<QString> telnetAddress(const QString& text) {
    const auto address = parseDottedIPv4(text);
    if (!address)
        return std::nullopt;
    return address->toString();
}

TelnetCommand telnetCommand(const QString& address) {
    TelnetCommand command;
    // An empty result means none of the names was found. Any missing programs are named together
    // in one message.
    const QString terminal = findOnPath(terminalPrograms());
    const QString telnet = findOnPath({telnetProgram()});
    if (terminal.isEmpty())
        command.missing << terminalPrograms().join(QStringLiteral(" or "));
    if (telnet.isEmpty())
        command.missing << telnetProgram();
    if (!command.missing.isEmpty())
        return command;
    command.program = terminal;
    // The terminal runs the rest of the line as its command: telnet, the address and port 17000.
    command.arguments = {QStringLiteral("-e"), telnet, address, QString::number(TelnetPort)};
    return command;
}

void startTelnet(const QString& boxText) {
    const auto address = telnetAddress(boxText);
    // A box that is not a dotted quad is ignored without a message.
    if (!address)
        return;
    const TelnetCommand command = telnetCommand(*address);
    if (!command.missing.isEmpty()) {
        showMessage(MessageIcon::Exclamation, applicationTitle(),
                    QStringLiteral("The telnet client cannot be started: %1 not found on the PATH.")
                        .arg(command.missing.join(QStringLiteral(" and "))));
        return;
    }
    if (!launchProgram(command.program, command.arguments))
        showMessage(MessageIcon::Exclamation, applicationTitle(),
                    QStringLiteral("The telnet client could not be started with %1.").arg(command.program));
}
