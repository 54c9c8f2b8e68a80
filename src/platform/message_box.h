#pragma once
#include <QString>

enum class MessageIcon { None, Critical, Exclamation, Information };

// Every message box of the program goes through one sink: the program shows real modal boxes,
// tests install a recorder so that nothing blocks on a box.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void show(MessageIcon icon, const QString& title, const QString& text) = 0;
};

void setMessageSink(MessageSink* sink); // nullptr: messages are dropped (no sink installed)
MessageSink* messageSink();
void showMessage(MessageIcon icon, const QString& title, const QString& text);

inline const QString& applicationTitle() {
    static const QString title = QStringLiteral("Pellix");
    return title;
}
// The error being handled, in a critical box titled with the application title.
void ShowErrorMessage(const QString& description);
