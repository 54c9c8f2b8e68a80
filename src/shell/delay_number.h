#pragma once
#include <QString>

// The number of a packet delay box: the decimal number at the start of the text (blanks, sign,
// digits, decimal point, exponent), rounded half to even; no number gives 0. Held as 0 or more
// milliseconds, at most 2147483647, so that no wait is ever endless or undefined.
int delayNumber(const QString& text);
