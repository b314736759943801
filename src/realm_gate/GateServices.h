#pragma once
// What every gate screen is handed: the stores it reads and writes, the route model and the
// gate's three hooks.

#include <QString>

#include <functional>

namespace nb {

class CampaignStore;
class Clock;
class CustomizationStore;
class DateContext;
class Defaults;
class GateModel;
class MannaStore;
class Oracle;
class QuestDirector;
class QuestStore;

struct GateServices {
    Defaults& defaults;
    const Clock& clock;
    const DateContext& dates;
    CustomizationStore& notes;
    QuestStore& quests;
    CampaignStore& campaigns;
    MannaStore& manna;
    Oracle& oracle;
    QuestDirector& director;
    GateModel& model;
    // A line the Zizadoruv speaks in the banner, without buttons.
    std::function<void(const QString& text)> speak;
    // Shows a realm scene on the wallpaper.
    std::function<void(int scene)> focusScene;
    // Hides the gate.
    std::function<void()> close;
};

}  // namespace nb
