/*
 * Turns stored values into typed ones. The scalar readers each give read() the kinds that count as
 * the store's own and a function that extracts the value; from these read() decides whether
 * quarantine() copies the value aside. checkBound() throws inside loadOrQuarantine(), whose catch
 * ends in the same copy. stringArray() writes nothing and leaves quarantining to its caller.
 */
#include "platform/StoredRecord.h"

#include "platform/Log.h"

#include <cmath>

namespace nb::stored {

QString corruptKey(const QString& key) { return key + QStringLiteral("_corrupt"); }

void quarantine(Defaults& defaults, const QString& key) {
    // An absent key leaves nothing to copy. A missing copy compares unequal to the value, so the
    // first one is written.
    std::optional<DefaultsValue> value = defaults.value(key);
    // A key read at every use is copied once, not written again at every read.
    if (value && defaults.value(corruptKey(key)) != value) defaults.set(corruptKey(key), *value);
}

void checkBound(const QString& key, const json::Json& record, const std::optional<Bound>& bound) {
    // The bound itself is allowed: with 500, a record of 500 items passes and one of 501 throws.
    if (!bound || !record.is_structured() || record.size() <= bound->items) return;
    logLine(QStringLiteral("Nimbrelune: %1 holds %2 %3, more than the %4 it can; it is kept aside under %5")
                .arg(key)
                .arg(record.size())
                .arg(QString::fromUtf8(bound->what))
                .arg(bound->items)
                .arg(corruptKey(key)));
    throw json::DecodeError("too many items");
}

std::optional<bool> boolean(Defaults& defaults, const QString& key) {
    return read(defaults, key, {DefaultsValue::Kind::Bool}, [](const DefaultsValue& v) -> std::optional<bool> {
        if (const bool* b = v.asBool()) return *b;
        return std::nullopt;
    });
}

std::optional<QString> string(Defaults& defaults, const QString& key) {
    return read(defaults, key, {DefaultsValue::Kind::String}, [](const DefaultsValue& v) -> std::optional<QString> {
        if (const QString* s = v.asString()) return *s;
        return std::nullopt;
    });
}

std::optional<bool> lenientBoolean(Defaults& defaults, const QString& key) {
    return read(defaults, key, {DefaultsValue::Kind::Bool}, &DefaultsValue::toBool);
}

std::optional<std::int64_t> integer(Defaults& defaults, const QString& key) {
    return read(defaults, key, {DefaultsValue::Kind::Int}, &DefaultsValue::toInteger);
}

std::optional<double> number(Defaults& defaults, const QString& key) {
    return read(defaults, key, {DefaultsValue::Kind::Double, DefaultsValue::Kind::Int}, [](const DefaultsValue& v) -> std::optional<double> {
        // NaN or infinity falls through both tests to nothing, which makes read() copy it aside.
        if (const double* d = v.asDouble(); d && std::isfinite(*d)) return *d;
        if (const std::int64_t* i = v.asInt()) return double(*i);
        return std::nullopt;
    });
}

Strings stringArray(const Defaults& defaults, const QString& key) {
    Strings out;
    std::optional<DefaultsValue> value = defaults.value(key);
    // Absent leaves whole true, as there is nothing to lose.
    if (!value) return out;
    const DefaultsValue::Array* array = value->asArray();
    out.whole = array != nullptr;
    if (!array) return out;
    for (const DefaultsValue& e : *array) {
        // The strings keep their order around a skipped element: "a", 1, "b" gives "a", "b" with
        // whole false.
        if (const QString* s = e.asString()) out.values << *s;
        else out.whole = false;
    }
    return out;
}

}  // namespace nb::stored
