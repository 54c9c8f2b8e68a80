#pragma once
#include <QValidator>

class QLineEdit;
class QWidget;

// What a single-line box lets in. Text the program puts in (setText leaves the box unmodified),
// with the box's signals blocked too, stays exactly as given, stored bytes 81, 8D, 8F, 90 and 9D
// included, and is what the next edit starts from. What the operator types, pastes, drops or
// composes keeps its first line (up to CR, LF, U+2028, U+2029 or U+0085), loses every other
// control character (below 20, 7F, 80 to 9F) and is cut to the room the box's limit leaves, at a
// character boundary: a surrogate pair goes in whole or not at all, and counts one. Text already
// longer than the limit can be shortened but not grown.
class LineBoxInput : public QValidator {
    Q_OBJECT
  public:
    // The box's own, made on first use.
    static LineBoxInput* of(QLineEdit* box);
    // At most `limit` characters from the operator (0: no limit). `cutsProgramText`: the program's
    // text is cut to it too, as a text box's maximum length cuts it.
    void setLimit(int limit, bool cutsProgramText = false);
    State validate(QString& input, int& pos) const override;

  private:
    explicit LineBoxInput(QLineEdit* box);
    QLineEdit* m_box;
    int m_limit = 0;
    bool m_cutsProgramText = false;
    mutable QString m_accepted; // the box's text before the edit being checked
};

// Holds what the operator puts into a box to `maxLength` characters, as a text box's maximum
// length does, while text that the program puts into the box stays whole (setMaxLength would cut a
// restored value).
inline void limitTypedLength(QLineEdit* edit, int maxLength) {
    LineBoxInput::of(edit)->setLimit(maxLength);
}

// Gives every single-line box under `screen` (editable lists' boxes too; not the pickers' own) its
// LineBoxInput. A box given a maximum length (setMaxLength) keeps it, counted in characters, for the
// program's text too. Each screen calls it once its controls are built, before they are filled.
void guardLineBoxes(QWidget* screen);
