#pragma once
// The screen registry: every screen and each of its states, built on demand from the services a
// screen is handed, for tools/screen-shot (offscreen PNG and widget tree) and for tests.
//
// A screen registers itself from its own folder, with a file-scope ScreenRegistration in a file of
// a subfolder (so the folder's static library does not hold it):
//
//     const nb::ui::ScreenRegistration registration{{"ledger", {"empty", "three"}, buildLedger}};
//
// The folder makes those files an object library, nb_<folder>_shots, and tools/screen-shot links
// it (see its CMakeLists.txt): object files are always linked whole, so the registrations are kept
// although nothing refers to them. The kit's own gallery (src/ui/gallery/) is the example.

#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace nb::ui {

// What a screen is built from: the settings, clock, dates, hub and queue of the run.
struct ShotContext {
    Defaults& defaults;
    const Clock& clock;
    const DateContext& dates;
    NotificationHub& hub;
    MainQueue& queue;
    QSize size;  // the requested size, in logical pixels
};

// A built screen state.
struct Shot {
    QWidget* widget = nullptr;    // what is drawn and listed
    std::shared_ptr<void> owner;  // keeps the widget and whatever it needs alive
    bool naturalSize = false;     // drawn at its own size rather than the requested one
    // Event-loop time before drawing, for entrances and typing: all of it, or until ready() holds.
    double settleSeconds = 0;
    std::function<bool()> ready;

    // A shot that owns its widget.
    static Shot of(std::unique_ptr<QWidget> widget);
};

struct ScreenEntry {
    QString name;
    QStringList states;
    std::function<Shot(const QString& state, ShotContext& context)> build;
};

class ScreenRegistry {
public:
    static ScreenRegistry& instance();

    void add(ScreenEntry entry);
    const std::vector<ScreenEntry>& entries() const { return entries_; }
    const ScreenEntry* find(const QString& name) const;
    // "name@state" for every state of every screen, sorted.
    QStringList names() const;

private:
    std::vector<ScreenEntry> entries_;
};

struct ScreenRegistration {
    explicit ScreenRegistration(ScreenEntry entry) { ScreenRegistry::instance().add(std::move(entry)); }
};

}  // namespace nb::ui
