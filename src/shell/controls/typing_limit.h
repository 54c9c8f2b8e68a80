#pragma once
#include <QValidator>

class QLineEdit;

// Holds what the operator types or pastes into a box to `limit` characters, as a text box's
// maximum length does, while text that the program puts into the box stays whole (setMaxLength
// would cut a restored value). Text already longer than the limit can be shortened but not grown.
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

inline void limitTypedLength(QLineEdit* edit, int maxLength) {
    new TypingLimit(edit, maxLength);
}
