#pragma once
#include "platform/message_box.h"

#include <QList>
#include <functional>

// Records every message box instead of showing it, so no test blocks on a modal box.
class MessageRecorder : public MessageSink {
  public:
    struct Message {
        MessageIcon icon;
        QString title;
        QString text;
        QString seen; // what `whenShown` gave as the box was shown
    };
    MessageRecorder();
    ~MessageRecorder() override;
    void show(MessageIcon icon, const QString& title, const QString& text) override;

    QList<Message> messages;
    // Asked as each box is shown: what the screen had done by then.
    std::function<QString()> whenShown;
    void clear() { messages.clear(); }

  private:
    MessageSink* m_previous;
};
