#pragma once
// The settings screen's services in test form: the notes and settings stores on in-memory defaults, the
// studio's router, a virtual main queue, and a trust answer the test sets and may hold back.

#include "notes/CustomizationStores.h"
#include "studio/SettingsTrust.h"
#include "studio/StudioRouter.h"
#include "support/Printers.h"
#include "support/ServiceRig.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace nb::test {

// Answers each check with `answer` at once, or, while held, when released.
class ScriptedTrust : public AccessibilityTrust {
public:
    bool answer = false;
    bool held = false;
    int checks = 0;
    int requests = 0;

    void check(QObject* context, std::function<void(bool)> fn) override {
        ++checks;
        pending_.push_back({context, std::move(fn)});
        if (!held) release();
    }
    void requestAccess() override { ++requests; }
    void release() {
        std::vector<Pending> due = std::move(pending_);
        pending_.clear();
        for (Pending& p : due)
            if (p.context) p.fn(answer);
    }

private:
    struct Pending {
        QPointer<QObject> context;
        std::function<void(bool)> fn;
    };
    std::vector<Pending> pending_;
};

struct SettingsRig {
    ServiceRig services;
    CustomizationStores store{*services.defaults, services.clock, services.hub};
    StudioRouter router{services.queue};
    ScriptedTrust trust;
    HubRecorder posts{services.hub, notify::customizationChanged, notify::editModeChanged,
                                     notify::noteEditModeChanged};
    int quickKeysOpened = 0;
    std::function<void()> openQuickKeys = [this] { ++quickKeysOpened; };

    // Saves of the store (each posts the change notice) since the last clear.
    int saves() const { return int(posts.names().count(notify::customizationChanged.name)); }
};

}  // namespace nb::test
