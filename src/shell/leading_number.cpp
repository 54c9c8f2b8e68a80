#include "shell/leading_number.h"

#include <limits>

LeadingNumber leadingNumber(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    // The value is read from after the blanks, while the returned length still counts them.
    const qsizetype start = i;
    auto isDigit = [&](qsizetype k) {
        return k < n && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9');
    };
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    bool digits = false;
    while (isDigit(i)) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        qsizetype k = i + 1;
        while (isDigit(k)) {
            ++k;
            digits = true;
        }
        // A dot is taken only with a digit on either side of it: "5." reads 2 characters, and a
        // lone "." reads none.
        if (digits)
            i = k;
    }
    if (!digits)
        return {};
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype k = i + 1;
        if (k < n && (text[k] == QLatin1Char('+') || text[k] == QLatin1Char('-')))
            ++k;
        // An exponent with no digits is left unread: "2e+" gives length 1.
        if (isDigit(k)) {
            while (isDigit(k))
                ++k;
            i = k;
        }
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return {ok ? value : std::numeric_limits<double>::infinity(), i};
}
