#pragma once
#include <QString>

// The number at the start of a text: leading blanks skipped, an optional sign, digits with an
// optional "." and exponent; reading stops at the first character that does not continue it.
struct LeadingNumber {
    double value = 0;
    qsizetype length = 0; // characters read, blanks included; 0 when there is no number
};
LeadingNumber leadingNumber(const QString& text);
