#include "shell/truth_value.h"

#include <QRegularExpression>

std::optional<bool> readTruthValue(const QString& text) {
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Plain decimal notation only: "inf", "nan" and hexadecimal are not numbers here.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    static const QRegularExpression nonZeroDigit(QStringLiteral("^[+-]?[0.]*[1-9]"));
    return nonZeroDigit.match(text).hasMatch();
}

QString truthText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
