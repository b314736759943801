/*
 * Reads Booleans and string arrays from the defaults by checking the kind of the stored value;
 * boolean() sets a mismatch aside itself, while stringArray() only reports it through `whole`.
 */
#include "planner/StoredValues.h"

namespace nb::stored {

void quarantine(Defaults& defaults, const QString& key) {
    if (std::optional<DefaultsValue> value = defaults.value(key)) defaults.set(key + QStringLiteral("_corrupt"), *value);
}

std::optional<bool> boolean(Defaults& defaults, const QString& key) {
    std::optional<DefaultsValue> value = defaults.value(key);
    if (!value) return std::nullopt;
    if (const bool* b = value->asBool()) return *b;
    quarantine(defaults, key);
    return std::nullopt;
}

Strings stringArray(const Defaults& defaults, const QString& key) {
    Strings out;
    std::optional<DefaultsValue> value = defaults.value(key);
    if (!value) return out;
    const DefaultsValue::Array* array = value->asArray();
    out.whole = array != nullptr;
    if (!array) return out;
    for (const DefaultsValue& e : *array) {
        // Other elements are skipped and reading goes on: "a", 3, "b" gives "a" and "b" with
        // `whole` false.
        if (const QString* s = e.asString()) out.values << *s;
        else out.whole = false;
    }
    return out;
}

}  // namespace nb::stored
