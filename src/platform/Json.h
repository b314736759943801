#pragma once
// Conventions for stored JSON records, with strict kinds.
//
// Decoding is tolerant of missing keys (a missing or null key takes the record's
// default) but strict about kinds: a value of the wrong kind throws DecodeError, which
// makes the whole stored value unreadable. Dates are seconds since 2001-01-01 UTC,
// UUIDs are written upper-case and read in either case, absent optionals are left out.

#include "platform/Clock.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace nb::json {

using Json = nlohmann::json;

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Record types provide `static T fromJson(const Json&)` (throwing DecodeError) and `Json toJson() const`.
template <class T>
concept Record = requires(const Json& j, const T& t) {
    { T::fromJson(j) } -> std::same_as<T>;
    { t.toJson() } -> std::same_as<Json>;
};

bool toBool(const Json& j);
std::int64_t toInt(const Json& j);  // integral numbers only (1.0 is 1; 1.5 throws)
double toDouble(const Json& j);     // any number
QString toString(const Json& j);
QUuid toUuid(const Json& j);
Date toDate(const Json& j);

Json fromString(const QString& s);
Json fromUuid(const QUuid& id);  // upper-case, no braces
Json fromDate(Date d);
// A new random UUID.
QUuid newUuid();

template <class T>
struct Codec;

template <class T>
T decode(const Json& j) { return Codec<T>::decode(j); }
template <class T>
Json encode(const T& v) { return Codec<T>::encode(v); }

template <Record T>
struct Codec<T> {
    static T decode(const Json& j) { return T::fromJson(j); }
    static Json encode(const T& v) { return v.toJson(); }
};
template <> struct Codec<bool> {
    static bool decode(const Json& j) { return toBool(j); }
    static Json encode(bool v) { return v; }
};
template <> struct Codec<int> {
    static int decode(const Json& j);
    static Json encode(int v) { return v; }
};
template <> struct Codec<std::int64_t> {
    static std::int64_t decode(const Json& j) { return toInt(j); }
    static Json encode(std::int64_t v) { return v; }
};
template <> struct Codec<double> {
    static double decode(const Json& j) { return toDouble(j); }
    static Json encode(double v) { return v; }
};
template <> struct Codec<QString> {
    static QString decode(const Json& j) { return toString(j); }
    static Json encode(const QString& v) { return fromString(v); }
};
template <> struct Codec<QUuid> {
    static QUuid decode(const Json& j) { return toUuid(j); }
    static Json encode(const QUuid& v) { return fromUuid(v); }
};
template <> struct Codec<Date> {
    static Date decode(const Json& j) { return toDate(j); }
    static Json encode(Date v) { return fromDate(v); }
};
template <class T> struct Codec<std::vector<T>> {
    static std::vector<T> decode(const Json& j) {
        if (!j.is_array()) throw DecodeError("expected an array");
        std::vector<T> out;
        out.reserve(j.size());
        for (const auto& e : j) out.push_back(Codec<T>::decode(e));
        return out;
    }
    static Json encode(const std::vector<T>& v) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(Codec<T>::encode(e));
        return out;
    }
};
// Dictionaries with string or integer keys are JSON objects (integer keys as their decimal text).
template <class T> struct Codec<std::map<QString, T>> {
    static std::map<QString, T> decode(const Json& j) {
        if (!j.is_object()) throw DecodeError("expected an object");
        std::map<QString, T> out;
        for (auto it = j.begin(); it != j.end(); ++it)
            out.emplace(QString::fromStdString(it.key()), Codec<T>::decode(it.value()));
        return out;
    }
    static Json encode(const std::map<QString, T>& v) {
        Json out = Json::object();
        for (const auto& [k, e] : v) out[k.toStdString()] = Codec<T>::encode(e);
        return out;
    }
};
int intKey(const std::string& key);  // strict decimal, throws DecodeError
template <class T> struct Codec<std::map<int, T>> {
    static std::map<int, T> decode(const Json& j) {
        if (!j.is_object()) throw DecodeError("expected an object");
        std::map<int, T> out;
        for (auto it = j.begin(); it != j.end(); ++it) out.emplace(intKey(it.key()), Codec<T>::decode(it.value()));
        return out;
    }
    static Json encode(const std::map<int, T>& v) {
        Json out = Json::object();
        for (const auto& [k, e] : v) out[std::to_string(k)] = Codec<T>::encode(e);
        return out;
    }
};

// A key of an object record: missing or null gives the fallback; a wrong kind throws.
template <class T>
T field(const Json& object, const char* key, T fallback) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    return Codec<T>::decode(*it);
}
// A key that must be present and non-null.
template <class T>
T required(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) throw DecodeError(std::string("missing key ") + key);
    return Codec<T>::decode(*it);
}
// An optional key: missing or null gives nothing.
template <class T>
std::optional<T> optionalField(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    return Codec<T>::decode(*it);
}
// Writes an optional only when it holds a value.
template <class T>
void putOptional(Json& object, const char* key, const std::optional<T>& value) {
    if (value) object[key] = Codec<T>::encode(*value);
}
// Checks that a record's JSON is an object before its fields are read.
const Json& expectObject(const Json& j);

// No stored form nests anywhere near this deep; deeper text is damaged (and would cost the
// recursive readers their stack).
inline constexpr int maxDepth = 100;

// Parses bytes as JSON, in time linear in their length; throws DecodeError on malformed text and
// on arrays and objects nested deeper than maxDepth.
Json parse(const QByteArray& bytes);
Json parseText(std::string_view text);

// Following the structure of JSON text without parsing it, for readers that must find where a
// value ends in text that may be damaged.
namespace text {
inline constexpr std::size_t npos = std::string_view::npos;
std::size_t skipSpace(std::string_view text, std::size_t at);
// Just past the string whose opening quote is at `at`; npos when it does not close.
std::size_t stringEnd(std::string_view text, std::size_t at);
// The comma or closing bracket that ends the value starting at `at`, on that value's own level;
// npos when the text ends first or the value nests deeper than maxDepth. The value itself is
// not checked.
std::size_t valueEnd(std::string_view text, std::size_t at);
}  // namespace text

QByteArray dump(const Json& j);

}  // namespace nb::json
