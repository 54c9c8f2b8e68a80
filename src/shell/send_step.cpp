/*
 * Sends a frame straight over the application's serial port and a given UDP socket. Each write
 * passes its error through reportSendError. The step functions first check a comm() switch, read
 * at the moment of the call.
 */
#include "shell/send_step.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "platform/udp_socket.h"
#include "shell/app_context.h"
#include "shell/comm_settings.h"

void reportSendError(const PlatformError& error) {
    if (error.ok() || error.number == ErrorNumber::TransientDatagram)
        return;
    showMessage(MessageIcon::Critical, QString::number(error.number), error.description);
}

void reportSocketError(const QString& description, const QString& source) {
    showMessage(MessageIcon::Critical, source, description);
}

void writeSerial(const QByteArray& frame) { reportSendError(app().serial().Output(frame)); }

void writeDatagram(const QByteArray& frame, UdpSocket& socket) { reportSendError(socket.SendData(frame)); }

void sendSerialStep(const QByteArray& frame) {
    // Only the value 1 counts as ticked; any other value skips the write.
    if (app().comm().check2() == 1)
        writeSerial(frame);
}

void sendDatagramStep(const QByteArray& frame, UdpSocket& socket) {
    if (app().comm().check1() == 1)
        writeDatagram(frame, socket);
}

// Serial goes first, so with both switches on the serial copy is written before the datagram.
void SendFrame(const QByteArray& frame, UdpSocket& socket) {
    sendSerialStep(frame);
    sendDatagramStep(frame, socket);
}
