/*
 * Reads a number typed as plain decimal text and limits numbers to a range. The text is first
 * checked by hand against a strict form, and only then converted, so the conversion sees nothing
 * but ASCII digits, a point and an exponent.
 */
#include "export/TypedNumber.h"

#include <charconv>
#include <cmath>

namespace nb {
namespace {

// Compares with ASCII bounds because QChar's own digit test also accepts digits of other scripts,
// which from_chars cannot read.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Moves i past a run of ASCII digits; returns how many there were.
int skipDigits(const QString& text, int& i) {
    const int from = i;
    while (i < int(text.size()) && isAsciiDigit(text[i])) ++i;
    return i - from;
}

bool isSign(QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-'); }

}  // namespace

// "-1.5e3" gives -1500, while ".5", "5.", "1e" and text with spaces give nothing, since each part
// that is begun needs at least one digit.
std::optional<double> typedNumber(const QString& text) {
    const int n = int(text.size());
    int i = 0;
    if (i < n && isSign(text[i])) ++i;
    const int numberFrom = i;
    int digits = skipDigits(text, i);
    if (digits == 0) return std::nullopt;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        const int fraction = skipDigits(text, i);
        if (fraction == 0) return std::nullopt;
        digits += fraction;
    }
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && isSign(text[i])) ++i;
        const int exponent = skipDigits(text, i);
        if (exponent == 0) return std::nullopt;
        digits += exponent;
    }
    // The limit counts the digits of all three parts, leading zeros included: "1.25e10" has 5.
    if (i != n || digits > maxTypedDigits) return std::nullopt;

    // from_chars reads no leading '+': the sign is applied here.
    const QByteArray latin = text.mid(numberFrom).toLatin1();
    double value = 0;
    const auto [end, ec] = std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    // A well-formed number can still be out of range for a double, such as "1e999", and is refused
    // here.
    if (ec != std::errc() || end != latin.constData() + latin.size() || !std::isfinite(value)) return std::nullopt;
    return text.startsWith(QLatin1Char('-')) ? -value : value;
}

// NaN compares false with everything, so it needs its own test and becomes the lower bound;
// infinities end at the nearer bound.
double clampFinite(double value, double lower, double upper) {
    if (std::isnan(value) || value < lower) return lower;
    return value > upper ? upper : value;
}

}  // namespace nb
