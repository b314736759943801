/*
 * Turns JSON text into trees and trees into typed values, throwing DecodeError when either does
 * not fit. Text passes a nesting check before the library parses it; the header's codecs then call
 * the converters here for single values. The scanners in the text namespace work on raw
 * characters, and the nesting check shares their string skipping so that brackets inside strings
 * do not count.
 */
#include "platform/Json.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <limits>

namespace nb::json {

bool toBool(const Json& j) {
    if (!j.is_boolean()) throw DecodeError("expected a boolean");
    return j.get<bool>();
}

std::int64_t toInt(const Json& j) {
    if (j.is_number_integer()) {
        // Above the signed maximum the conversion below would wrap to a negative number, so
        // 9223372036854775808 is refused.
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            throw DecodeError("integer out of range");
        return j.get<std::int64_t>();
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // The bound sits just under 2^63 (about 9.22e18), so the cast cannot overflow; NaN and
        // infinity fail the first test.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) return std::int64_t(d);
    }
    throw DecodeError("expected an integer");
}

int Codec<int>::decode(const Json& j) {
    std::int64_t v = toInt(j);
    // Checked at 64 bits, before narrowing: 2147483648 throws instead of becoming another number.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw DecodeError("integer out of range");
    return int(v);
}

double toDouble(const Json& j) {
    if (!j.is_number()) throw DecodeError("expected a number");
    return j.get<double>();
}

QString toString(const Json& j) {
    if (!j.is_string()) throw DecodeError("expected a string");
    return QString::fromStdString(j.get<std::string>());
}

QUuid toUuid(const Json& j) {
    QString s = toString(j);
    // Exactly the 8-4-4-4-12 hex form, in either case; braces or other shapes are not UUIDs here.
    if (s.size() != 36) throw DecodeError("malformed UUID");
    QUuid id = QUuid::fromString(s);
    // A failed parse also gives the null id, so only the text that spells out the zeros may yield
    // it.
    if (id.isNull() && s != QStringLiteral("00000000-0000-0000-0000-000000000000")) throw DecodeError("malformed UUID");
    return id;
}

Date toDate(const Json& j) { return Date{toDouble(j)}; }

Json fromString(const QString& s) { return s.toStdString(); }

Json fromUuid(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper().toStdString(); }

Json fromDate(Date d) { return d.sinceReference; }

QUuid newUuid() { return QUuid::createUuid(); }

int intKey(const std::string& key) {
    int value = 0;
    const char* begin = key.data();
    const char* end = begin + key.size();
    if (begin != end && *begin == '+') ++begin;
    // from_chars takes no plus sign, hence the skip above. Stopping before the end means trailing
    // characters: "12" gives 12, "12a" throws.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || begin == end) throw DecodeError("expected an integer key");
    return value;
}

const Json& expectObject(const Json& j) {
    if (!j.is_object()) throw DecodeError("expected an object");
    return j;
}

namespace text {
namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

std::size_t skipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && isSpace(text[at])) ++at;
    return at;
}

std::size_t stringEnd(std::string_view text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        // Steps over whatever a backslash escapes, so the inner quote of "a\"b" does not end the
        // string; from 0 the result is 6.
        if (text[i] == '\\') ++i;
        else if (text[i] == '"') return i + 1;
    }
    return npos;
}

std::size_t valueEnd(std::string_view text, std::size_t at) {
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            if ((i = stringEnd(text, i)) == npos) return npos;
            // stringEnd is already past the quote; the step back cancels the loop's own increment.
            --i;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return npos;
        } else if (c == '}' || c == ']') {
            // A closing bracket met at depth zero belongs to the enclosing container, so it ends
            // the value.
            if (depth-- == 0) return i;
        } else if (c == ',' && depth == 0) {
            // Commas on deeper levels are passed over: from 0, [1,2],3 gives 5.
            return i;
        }
    }
    return npos;
}

}  // namespace text

namespace {

using text::npos;
using text::stringEnd;

// How deep the text's arrays and objects nest (exact for well-formed text, which is all the
// parser accepts).
int deepestNesting(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // An unclosed string ends the count early; the parser rejects such text anyway.
            if ((i = stringEnd(text, i)) == npos) break;
            --i;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

Json parseText(std::string_view text) {
    // Measured before parsing, so deep text never becomes a tree. (A parser callback would do it
    // too, but the library then scans the whole parent array after every element it ends.)
    if (deepestNesting(text) > maxDepth)
        throw DecodeError("nested deeper than " + std::to_string(maxDepth) + " levels");
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw DecodeError(e.what());
    }
}

Json parse(const QByteArray& bytes) { return parseText(std::string_view(bytes.constData(), std::size_t(bytes.size()))); }

QByteArray dump(const Json& j) {
    // Non-finite numbers have no JSON form; replace invalid UTF-8 rather than throw.
    return QByteArray::fromStdString(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace nb::json
