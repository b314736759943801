#pragma once
// Reading stored values so that none is ever lost. A value that a store cannot take (a record
// that no longer decodes, a value of another kind, a number out of range) is copied to its key
// plus "_corrupt" before the store starts from its default: the store's next save rewrites the
// key, which would otherwise destroy the only copy.

#include "platform/Defaults.h"
#include "platform/Json.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <type_traits>

namespace nb::stored {

QString corruptKey(const QString& key);

// Copies the value under `key`, whatever its kind, to key + "_corrupt" (replacing an earlier copy).
void quarantine(Defaults& defaults, const QString& key);

// Decodes the data value under `key` as T. Absent (or not a data value): nothing, and nothing is
// written. Undecodable: the same bytes are copied to key + "_corrupt", the record key is left as
// it is, and nothing is returned. Never throws.
template <class T>
std::optional<T> loadOrQuarantine(Defaults& defaults, const QString& key) {
    std::optional<QByteArray> bytes = defaults.data(key);
    if (!bytes) return std::nullopt;
    try {
        return json::decode<T>(json::parse(*bytes));
    } catch (const std::exception&) {
        defaults.set(corruptKey(key), *bytes);
        return std::nullopt;
    }
}

// The value under `key` as `take` reads it (`take` gives nothing for a value it cannot use).
// Absent: nothing. Present but refused by `take`: quarantined, nothing.
template <class Take>
auto read(Defaults& defaults, const QString& key, Take take)
    -> std::invoke_result_t<Take, const DefaultsValue&> {
    std::optional<DefaultsValue> value = defaults.value(key);
    if (!value) return std::nullopt;
    auto taken = std::invoke(take, *value);
    if (!taken) quarantine(defaults, key);
    return taken;
}

// The JSON record (a data value) under `key`, decoded as T. Absent: nothing. Of another kind or
// undecodable: quarantined, nothing.
template <class T>
std::optional<T> record(Defaults& defaults, const QString& key) {
    std::optional<DefaultsValue> value = defaults.value(key);
    if (value && !value->asData()) {
        quarantine(defaults, key);
        return std::nullopt;
    }
    return loadOrQuarantine<T>(defaults, key);
}

// Strict kinds. Absent: nothing. Of another kind: quarantined, nothing.
std::optional<bool> boolean(Defaults& defaults, const QString& key);
// A double or an integer; a non-finite double counts as another kind.
std::optional<double> number(Defaults& defaults, const QString& key);

// The strings of the array under `key`: empty when absent or not an array. `whole` is false when
// the value is not wholly an array of strings; quarantine it before writing the key.
struct Strings {
    QStringList values;
    bool whole = true;
};
Strings stringArray(const Defaults& defaults, const QString& key);

}  // namespace nb::stored
