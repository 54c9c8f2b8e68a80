#include "shell/delay_number.h"

#include <QRegularExpression>
#include <cfenv>
#include <cmath>
#include <limits>

int delayNumber(const QString& text) {
    static const QRegularExpression leading(
        QStringLiteral("^[ \\t]*([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)"));
    const QRegularExpressionMatch m = leading.match(text);
    if (!m.hasMatch())
        return 0;
    const double value = m.captured(1).toDouble();
    if (!(value > 0)) // negative, zero or not a number: no wait
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(std::nearbyint(value)); // the default rounding mode: halves to even
}
