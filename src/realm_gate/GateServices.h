#pragma once
// What every gate screen is handed: the stores it reads and writes, and the route model with the
// gate's hooks.

#include <QString>

#include <functional>

namespace nb {

class CampaignStore;
class Clock;
class NoteStore;
class DateContext;
class Defaults;
class GateModel;
class MannaStore;
class Oracle;
class QuestDirector;
class QuestStore;

// The guide's wish to lead the user, kept by the guide's own store.
struct GuidanceSetting {
    std::function<bool()> get;
    std::function<void(bool)> set;
};

// The stores, the same for every screen.
struct GateStores {
    Defaults& defaults;
    const Clock& clock;
    const DateContext& dates;
    NoteStore& notes;
    QuestStore& quests;
    CampaignStore& campaigns;
    MannaStore& manna;
    Oracle& oracle;
    QuestDirector& director;
    // A line the Zizadoruv speaks in the banner, without buttons.
    std::function<void(const QString& text)> speak;
    GuidanceSetting guidance;
};

// The stores with the route model and the hooks of the gate a screen is built in.
struct GateServices : GateStores {
    GateModel& model;
    // Shows a realm scene on the wallpaper.
    std::function<void(int scene)> focusScene;
    // Hides the gate.
    std::function<void()> close;
};

}  // namespace nb
