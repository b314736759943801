/*
 * Reads numbers from typed text and formats values back to text, independently of the locale. The
 * parsers return nothing instead of a partial result, while the formatters and the clamp give a
 * defined result for NaN and infinities too.
 */
#include "sound/TypedNumbers.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace nb {
namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

std::optional<double> parseTypedNumber(const QString& text) {
    // \z refuses a trailing newline, which $ would let through.
    static const QRegularExpression grammar(QStringLiteral("\\A[+-]?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?\\z"));
    if (!grammar.match(text).hasMatch()) return std::nullopt;
    // Exponent digits and leading zeros count too: "1.5e10" has four digits.
    if (std::count_if(text.begin(), text.end(), isAsciiDigit) > maxTypedDigits) return std::nullopt;
    const QByteArray bytes = text.toLatin1();
    const char* begin = bytes.constData();
    if (*begin == '+') ++begin;  // from_chars takes a minus sign only
    double value = 0;
    const auto [end, ec] = std::from_chars(begin, bytes.constData() + bytes.size(), value);
    // The grammar admits "1e999", but from_chars reports it as out of range.
    if (ec != std::errc() || end != bytes.constData() + bytes.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

double clampFinite(double value, double lower, double upper) {
    if (std::isnan(value) || value < lower) return lower;
    return value > upper ? upper : value;
}

std::optional<std::int64_t> parseTypedWhole(const QString& text) {
    int at = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+'))) at = 1;
    const int digits = int(text.size()) - at;
    // Eighteen nines stay below 2^63, so neither the loop nor the negation can overflow.
    if (digits < 1 || digits > maxTypedDigits) return std::nullopt;
    std::int64_t value = 0;
    for (int i = at; i < text.size(); ++i) {
        if (!isAsciiDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i].unicode() - '0');
    }
    return negative ? -value : value;
}

QString roundedText(double value, double scale) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    double rounded = std::round(value * scale) / scale;  // std::round takes halves away from zero
    // At scale 10, -0.04 rounds to -0.0, which compares equal to 0 and is replaced by plain zero.
    if (rounded == 0) rounded = 0;                        // no "-0"
    if (rounded == std::trunc(rounded) && std::abs(rounded) < 1e15) return QString::number(qint64(rounded));
    return QString::number(rounded, 'g', QLocale::FloatingPointShortest);
}

QString fmtDur(double seconds) {
    // Capping before the cast matters because converting a double beyond the integer's range is
    // undefined. 125.9 gives 125, shown as 2:05.
    const std::int64_t whole = std::isfinite(seconds) && seconds > 0 ? std::int64_t(std::min(seconds, 1e15)) : 0;
    return QString::asprintf("%lld:%02lld", static_cast<long long>(whole / 60), static_cast<long long>(whole % 60));
}

}  // namespace nb
