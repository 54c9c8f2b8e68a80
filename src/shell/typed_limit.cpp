#include "shell/typed_limit.h"

#include <QLineEdit>
#include <QValidator>

namespace {
class TypedLengthLimit : public QValidator {
public:
    TypedLengthLimit(QLineEdit* edit, int maxLength) : QValidator(edit), m_edit(edit), m_max(maxLength) {}
    State validate(QString& input, int&) const override {
        // Shortening is always allowed, so a longer restored text can still be edited down.
        if (input.size() <= m_max || input.size() < m_edit->text().size())
            return Acceptable;
        return Invalid;
    }

private:
    QLineEdit* m_edit;
    int m_max;
};
} // namespace

void limitTypedLength(QLineEdit* edit, int maxLength) { edit->setValidator(new TypedLengthLimit(edit, maxLength)); }
