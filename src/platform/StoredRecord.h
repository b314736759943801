#pragma once
// Reading stored values so that none is ever lost. A value that a store cannot take (a record
// that no longer decodes, a value of another kind, a number out of range) is copied to its key
// plus "_corrupt" before the store starts from its default: the store's next save rewrites the
// key, which would otherwise destroy the only copy.

#include "platform/Defaults.h"
#include "platform/Json.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>

namespace nb::stored {

QString corruptKey(const QString& key);

// Copies the value under `key`, whatever its kind, to key + "_corrupt" (replacing an earlier,
// different copy).
void quarantine(Defaults& defaults, const QString& key);

// The most items (array elements or object members) a record of one kind can really hold. More
// is damage: working through it would keep the program from its events for minutes.
struct Bound {
    std::size_t items;
    const char* what;  // the items as the log names them: "notes"
};
// Whether a list changed from `before` to `after` items grows past the bound: a store refuses such a
// change, since the list saved would be set aside whole at the next start.
constexpr bool growsPast(const Bound& bound, std::size_t before, std::size_t after) {
    return after > bound.items && after > before;
}
// Throws DecodeError, saying so in the log, when the record holds more items than the bound.
void checkBound(const QString& key, const json::Json& record, const std::optional<Bound>& bound);

// Decodes the data value under `key` as T. Absent (or not a data value): nothing, and nothing is
// written. Undecodable, or past its bound: the same bytes are copied to key + "_corrupt", the record
// key is left as it is, and nothing is returned. Never throws.
template <class T>
std::optional<T> loadOrQuarantine(Defaults& defaults, const QString& key, const std::optional<Bound>& bound = {}) {
    std::optional<QByteArray> bytes = defaults.data(key);
    if (!bytes) return std::nullopt;
    try {
        const json::Json record = json::parse(*bytes);
        checkBound(key, record, bound);
        return json::decode<T>(record);
    } catch (const std::exception&) {
        quarantine(defaults, key);
        return std::nullopt;
    }
}

// The one rule by which stores read a key. `take` reads the value as the store uses it (giving
// nothing for a value it cannot use); `kinds` are those the store writes back unchanged. Absent:
// nothing. Refused by `take`: copied aside, nothing. Taken although of another kind (a number read
// as a Boolean): copied aside too, since the store's next save replaces it with its own kind.
template <class Take>
auto read(Defaults& defaults, const QString& key, std::initializer_list<DefaultsValue::Kind> kinds, Take take)
    -> std::invoke_result_t<Take, const DefaultsValue&> {
    std::optional<DefaultsValue> value = defaults.value(key);
    if (!value) return std::nullopt;
    auto taken = std::invoke(take, *value);
    if (!taken || std::find(kinds.begin(), kinds.end(), value->kind()) == kinds.end()) quarantine(defaults, key);
    return taken;
}

// The JSON record (a data value) under `key`, decoded as T. Absent: nothing. Of another kind,
// undecodable or past its bound: quarantined, nothing.
template <class T>
std::optional<T> record(Defaults& defaults, const QString& key, const std::optional<Bound>& bound = {}) {
    std::optional<DefaultsValue> value = defaults.value(key);
    if (value && !value->asData()) {
        quarantine(defaults, key);
        return std::nullopt;
    }
    return loadOrQuarantine<T>(defaults, key, bound);
}

// Read by the rule above. Strict: only the kind itself is taken.
std::optional<bool> boolean(Defaults& defaults, const QString& key);
std::optional<QString> string(Defaults& defaults, const QString& key);
// Lenient, as DefaultsValue::toBool and its siblings read (another number kind is taken, and
// copied aside).
std::optional<bool> lenientBoolean(Defaults& defaults, const QString& key);
std::optional<std::int64_t> integer(Defaults& defaults, const QString& key);
// A double, or an integer (both kept as they are); a non-finite double is refused.
std::optional<double> number(Defaults& defaults, const QString& key);

// The strings of the array under `key`: empty when absent or not an array. `whole` is false when
// the value is not wholly an array of strings; quarantine it before writing the key.
struct Strings {
    QStringList values;
    bool whole = true;
};
Strings stringArray(const Defaults& defaults, const QString& key);

}  // namespace nb::stored
