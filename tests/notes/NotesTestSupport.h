#pragma once
// The notes and settings stores on in-memory defaults, a fixed clock and a private hub, with the
// keys written and the notifications posted recorded in order.

#include "notes/CustomizationStores.h"
#include "support/Printers.h"
#include "support/ServiceRig.h"

#include <QObject>

#include <memory>
#include <ostream>
#include <vector>

// Readable QStrings in test messages and failures.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

namespace nb::test {

struct StoreRig {
    std::unique_ptr<Defaults> defaults = Defaults::inMemory();
    FixedClock clock{Date{700'000'000}};
    NotificationHub hub;
    HubRecorder posts{hub, notify::customizationChanged, notify::editModeChanged, notify::noteEditModeChanged};
    std::unique_ptr<CustomizationStores> store;
    std::vector<QString> writtenKeys;

    // Seeds a data value holding the given JSON text.
    void seed(const QString& key, const char* jsonText) { defaults->set(key, QByteArray(jsonText)); }

    CustomizationStores& make() {
        store = std::make_unique<CustomizationStores>(*defaults, clock, hub);
        QObject::connect(defaults.get(), &Defaults::changed, &store->notes,
                         [this](const QString& key) { writtenKeys.push_back(key); });
        return *store;
    }

    // Forgets what was written and posted so far.
    void clearRecords() {
        writtenKeys.clear();
        posts.clear();
    }
    // The store's notices posted so far, in order.
    QStringList posted() const { return posts.names(); }
    int saves() const { return int(posted().count(notify::customizationChanged.name)); }
    // The notes as stored, decoded again.
    std::vector<WallNote> storedNotes() const {
        auto bytes = defaults->data(CustomizationWriter::notesKey);
        return bytes ? json::decode<std::vector<WallNote>>(json::parse(*bytes)) : std::vector<WallNote>{};
    }
};

}  // namespace nb::test
