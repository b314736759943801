#pragma once
// Numbers typed into a field: the one grammar every number field of the export screens reads,
// whatever the locale: [+-]digits[.digits][(e|E)[+-]digits], ASCII digits only, no separators, at
// most maxTypedDigits digits, and a finite value.

#include <QString>

#include <optional>

namespace nb {

inline constexpr int maxTypedDigits = 18;

// The value of the text, or nothing when it does not follow the grammar or is not finite.
std::optional<double> typedNumber(const QString& text);

// A value limited to [lower, upper]; NaN becomes lower.
double clampFinite(double value, double lower, double upper);

}  // namespace nb
