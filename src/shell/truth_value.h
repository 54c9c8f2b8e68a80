#pragma once
#include <QString>
#include <optional>

// An option's stored value: "True" or "False" without regard to case, or a decimal number
// (0 false, any other true). Anything else, the empty text included, cannot be used.
std::optional<bool> readTruthValue(const QString& text);
// The form written back: "True" or "False".
QString truthText(bool value);
