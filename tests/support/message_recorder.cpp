/*
 * Replaces the program's message sink while it lives, then puts back the sink it displaced.
 */
#include "support/message_recorder.h"

MessageRecorder::MessageRecorder() : m_previous(messageSink()) {
    setMessageSink(this);
}

MessageRecorder::~MessageRecorder() {
    setMessageSink(m_previous);
}

void MessageRecorder::show(MessageIcon icon, const QString& title, const QString& text) {
    // With whenShown unset, `seen` stays empty.
    messages.append({icon, title, text, whenShown ? whenShown() : QString()});
}
