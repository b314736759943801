#pragma once
// The manna ledger's store. Its record loader is shared by every store that keeps a JSON
// record in the defaults domain.

#include "platform/Defaults.h"
#include "platform/Json.h"

#include <optional>

namespace nb {

class MannaStore {
public:
    // Decodes the data value under `key` as T. Absent (or not a data value): nothing, and
    // nothing is written. Undecodable: the same bytes are copied to key + "_corrupt", the
    // record key is left as it is, and nothing is returned. Never throws.
    template <class T>
    static std::optional<T> loadOrQuarantine(Defaults& defaults, const QString& key) {
        std::optional<QByteArray> bytes = defaults.data(key);
        if (!bytes) return std::nullopt;
        try {
            return json::decode<T>(json::parse(*bytes));
        } catch (const std::exception&) {
            defaults.set(key + QStringLiteral("_corrupt"), *bytes);
            return std::nullopt;
        }
    }
};

}  // namespace nb
