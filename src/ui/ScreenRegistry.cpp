/*
 * Keeps screen entries in the order they were added, for lookup by name and a sorted list of
 * states.
 */
#include "ui/ScreenRegistry.h"

namespace nb::ui {

Shot Shot::of(std::unique_ptr<QWidget> widget) {
    Shot shot;
    // Taken before the move below, which leaves `widget` null.
    shot.widget = widget.get();
    shot.owner = std::shared_ptr<QWidget>(std::move(widget));
    return shot;
}

ScreenRegistry& ScreenRegistry::instance() {
    // Built on the first call, so file-scope registrations can run in whatever order.
    static ScreenRegistry registry;
    return registry;
}

void ScreenRegistry::add(ScreenEntry entry) { entries_.push_back(std::move(entry)); }

const ScreenEntry* ScreenRegistry::find(const QString& name) const {
    for (const ScreenEntry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

QStringList ScreenRegistry::names() const {
    QStringList list;
    for (const ScreenEntry& e : entries_)
        for (const QString& state : e.states) list << e.name + QLatin1Char('@') + state;
    list.sort();
    return list;
}

}  // namespace nb::ui
