#include "platform/StoredRecord.h"

#include <cmath>

namespace nb::stored {

QString corruptKey(const QString& key) { return key + QStringLiteral("_corrupt"); }

void quarantine(Defaults& defaults, const QString& key) {
    if (std::optional<DefaultsValue> value = defaults.value(key)) defaults.set(corruptKey(key), *value);
}

std::optional<bool> boolean(Defaults& defaults, const QString& key) {
    return read(defaults, key, [](const DefaultsValue& v) -> std::optional<bool> {
        if (const bool* b = v.asBool()) return *b;
        return std::nullopt;
    });
}

std::optional<double> number(Defaults& defaults, const QString& key) {
    return read(defaults, key, [](const DefaultsValue& v) -> std::optional<double> {
        if (const double* d = v.asDouble(); d && std::isfinite(*d)) return *d;
        if (const std::int64_t* i = v.asInt()) return double(*i);
        return std::nullopt;
    });
}

Strings stringArray(const Defaults& defaults, const QString& key) {
    Strings out;
    std::optional<DefaultsValue> value = defaults.value(key);
    if (!value) return out;
    const DefaultsValue::Array* array = value->asArray();
    out.whole = array != nullptr;
    if (!array) return out;
    for (const DefaultsValue& e : *array) {
        if (const QString* s = e.asString()) out.values << *s;
        else out.whole = false;
    }
    return out;
}

}  // namespace nb::stored
