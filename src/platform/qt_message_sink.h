#pragma once
#include "platform/message_box.h"

// The program's message boxes: modal, plain text (text from the network is never markup).
class QtMessageSink : public MessageSink {
  public:
    void show(MessageIcon icon, const QString& title, const QString& text) override;
};
