/*
 * Shows send and socket failures in critical boxes; a TransientDatagram error returns without
 * showing anything.
 */
#include "shell/send_error.h"
#include "platform/message_box.h"

void reportSendError(const PlatformError& error) {
    if (error.ok() || error.number == ErrorNumber::TransientDatagram)
        return;
    showMessage(MessageIcon::Critical, QString::number(error.number), error.description);
}

void reportSocketError(const QString& description, const QString& source) {
    showMessage(MessageIcon::Critical, source, description);
}
