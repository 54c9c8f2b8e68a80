#pragma once
#include <QLineEdit>
#include <QValidator>

// Holds what the operator types or pastes into a box to `limit` characters, as a text box's
// maximum length does, while text that the program puts into the box stays whole (setMaxLength
// would cut a restored title). Text already longer than the limit can be shortened but not grown.
class TypingLimit : public QValidator {
    Q_OBJECT
public:
    TypingLimit(QLineEdit* box, int limit);
    State validate(QString& input, int& pos) const override;

private:
    QLineEdit* m_box;
    int m_limit;
    QString m_accepted; // the box's text before the edit being checked
};

// A zone's title box: the typing limit of its zone, and one `keyReleased` per key let go
// (the releases that auto-repeat makes while a key is held down are skipped).
class TitleBox : public QLineEdit {
    Q_OBJECT
public:
    TitleBox(int typedLimit, QWidget* parent = nullptr);

signals:
    void keyReleased();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
};
