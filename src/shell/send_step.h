#pragma once
#include "platform/platform_error.h"
#include <QByteArray>

class UdpSocket;

// The send-error rule: 126 passes silently; any other failure shows its description in a
// critical box titled with its number. The caller always goes on.
void reportSendError(const PlatformError& error);
// The socket error rule: a critical box with the description, titled with the source.
void reportSocketError(const QString& description, const QString& source);

// The two steps of SendFrame, for callers that pause between them or send by passes.
// Each reads its switch at the moment it runs.
void sendSerialStep(const QByteArray& frame);                     // when "Serial Communications" is ticked
void sendDatagramStep(const QByteArray& frame, UdpSocket& socket); // when "Ethernet UDP" is ticked
// Writes without reading the switch (for batches that read it once per pass).
void writeSerial(const QByteArray& frame);
void writeDatagram(const QByteArray& frame, UdpSocket& socket);

// Serial first, then one datagram; with both ticked the frame goes out twice.
void SendFrame(const QByteArray& frame, UdpSocket& socket);
