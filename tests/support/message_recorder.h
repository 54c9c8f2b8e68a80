#pragma once
#include "platform/message_box.h"

#include <QList>

// Records every message box instead of showing it, so no test blocks on a modal box.
class MessageRecorder : public MessageSink {
  public:
    struct Message {
        MessageIcon icon;
        QString title;
        QString text;
    };
    MessageRecorder();
    ~MessageRecorder() override;
    void show(MessageIcon icon, const QString& title, const QString& text) override;

    QList<Message> messages;
    void clear() { messages.clear(); }

  private:
    MessageSink* m_previous;
};
