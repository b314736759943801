#pragma once
// Reading the planner's stored values so that none is ever lost: a value of the wrong kind, or a
// record that no longer decodes, is copied to its key plus "_corrupt" before the store starts
// from its defaults. (The next save rewrites the key, which would otherwise destroy the only copy.)

#include "platform/Defaults.h"
#include "realm/MannaStore.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace nb::stored {

// Copies the value under `key`, whatever its kind, to key + "_corrupt".
void quarantine(Defaults& defaults, const QString& key);

// The JSON record (a data value) under `key`, decoded as T. Absent: nothing. Of another kind or
// undecodable: quarantined, nothing.
template <class T>
std::optional<T> record(Defaults& defaults, const QString& key) {
    std::optional<DefaultsValue> value = defaults.value(key);
    if (!value) return std::nullopt;
    if (!value->asData()) {
        quarantine(defaults, key);
        return std::nullopt;
    }
    return MannaStore::loadOrQuarantine<T>(defaults, key);
}

// The Boolean under `key`. Absent: nothing. Of another kind: quarantined, nothing.
std::optional<bool> boolean(Defaults& defaults, const QString& key);

// The strings of the array under `key`: empty when absent or not an array. `whole` is false when
// the value is not wholly an array of strings; quarantine it before writing the key.
struct Strings {
    QStringList values;
    bool whole = true;
};
Strings stringArray(const Defaults& defaults, const QString& key);

}  // namespace nb::stored
