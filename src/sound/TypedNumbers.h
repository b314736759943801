#pragma once
// Numbers typed into the generator's fields and the texts it shows them in. A typed number is the whole
// text and nothing else: [+-]?digits[.digits]([eE][+-]?digits)? with ASCII digits and a point, whatever
// the user's locale, and a finite value; anything else reads as nothing.

#include <QString>

#include <cstdint>
#include <optional>

namespace nb {

// At most this many digits in one typed number, so a whole one always fits 64 bits.
inline constexpr int maxTypedDigits = 18;

// A decimal number as typed, with at most maxTypedDigits digits in all, or nothing.
std::optional<double> parseTypedNumber(const QString& text);

// A value limited to [lower, upper]; NaN becomes lower.
double clampFinite(double value, double lower, double upper);

// A whole number as typed, [+-]?digits with at most maxTypedDigits digits, or nothing.
std::optional<std::int64_t> parseTypedWhole(const QString& text);

// The value rounded to 1/scale (halves away from zero): whole results without a decimal point, others in
// the shortest decimal form that reads back as the same number. A value that is not finite shows as 0.
QString roundedText(double value, double scale);

// "%d:%02d" of whole minutes and the remaining seconds of the whole seconds, truncated toward zero;
// minutes are not folded into hours. A value that is not finite or is negative shows as 0:00.
QString fmtDur(double seconds);

}  // namespace nb
