/*
 * Holds one process-wide message sink; showMessage and ShowErrorMessage pass messages to it, and
 * with no sink installed each message is dropped.
 */
#include "platform/message_box.h"

namespace {
MessageSink* g_sink = nullptr;
}

void setMessageSink(MessageSink* sink) {
    g_sink = sink;
}
MessageSink* messageSink() {
    return g_sink;
}

void showMessage(MessageIcon icon, const QString& title, const QString& text) {
    if (g_sink)
        g_sink->show(icon, title, text);
}

void ShowErrorMessage(const QString& description) {
    showMessage(MessageIcon::Critical, applicationTitle(), description);
}
