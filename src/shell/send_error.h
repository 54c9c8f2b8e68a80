#pragma once
#include "platform/platform_error.h"
#include <QString>

// The send-error rule: 126 passes silently; any other failure shows its description in a
// critical box titled with its number. The caller always goes on.
void reportSendError(const PlatformError& error);
// The socket error rule: a critical box with the description, titled with the source.
void reportSocketError(const QString& description, const QString& source);
