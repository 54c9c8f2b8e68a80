#pragma once

class QLineEdit;

// Limits what the operator can type into a box to `maxLength` characters without cutting a longer
// text that the program puts there (QLineEdit::setMaxLength would cut restored values).
void limitTypedLength(QLineEdit* edit, int maxLength);
