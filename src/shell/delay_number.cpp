#include "shell/delay_number.h"
#include "shell/leading_number.h"

#include <cfenv>
#include <cmath>
#include <limits>

int delayNumber(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && (text[start] == QLatin1Char(' ') || text[start] == QLatin1Char('\t')))
        ++start;
    const QString rest = text.mid(start);
    const qsizetype length = leadingNumber(rest).length;
    if (length == 0)
        return 0;
    const double value = rest.left(length).toDouble();
    if (!(value > 0)) // negative, zero or not a number: no wait
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(std::nearbyint(value)); // the default rounding mode: halves to even
}
