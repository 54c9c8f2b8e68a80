#include "shell/truth_value.h"
#include "shell/leading_number.h"

namespace {
bool isSign(QChar c) {
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}
} // namespace

std::optional<bool> readTruthValue(const QString& text) {
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Plain decimal notation only, the whole text (one line break at its very end allowed): "inf",
    // "nan", hexadecimal and blanks are not numbers here.
    QStringView number(text);
    if (number.endsWith(QLatin1Char('\n')))
        number.chop(1);
    if (number.isEmpty() || number.front() == QLatin1Char(' ') ||
        leadingNumber(number.toString()).length != number.size())
        return std::nullopt;
    // Non-zero when a digit 1 to 9 comes before any exponent.
    qsizetype i = isSign(number.front()) ? 1 : 0;
    while (i < number.size() && (number[i] == QLatin1Char('0') || number[i] == QLatin1Char('.')))
        ++i;
    return i < number.size() && number[i] >= QLatin1Char('1') && number[i] <= QLatin1Char('9');
}

QString truthText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
