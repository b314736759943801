#pragma once
// The starting values the gate's route switch gives a screen each time its route becomes current:
// read afresh from the stored settings, the clock and the route model, and clamped before they
// reach a screen (a stored character is 0 or 1, a stage 0 to 11, a threshold 0.05 to 1.0).

#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "realm_gate/GateModel.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace nb {

class CampaignStore;

// The intro screen's character choice.
struct IntroStart {
    int character = 0;
    bool operator==(const IntroStart&) const = default;
};

// The quest builder: bound to a campaign stage or free, three empty tasks, a deadline today at 23:59.
struct QuestBuilderStart {
    std::optional<int> stageBinding;
    QString title;
    QStringList tasks;
    bool deadlineOn = true;
    Date deadline;
    QString reward;
    bool operator==(const QuestBuilderStart&) const = default;
};

struct CampaignBuilderStart {
    int characterID = 0;
    QString goals12;
    QString goals5;
    QString wish;
    bool committed = false;
    bool operator==(const CampaignBuilderStart&) const = default;
};

// The realm settings: the campaign gate's fraction, the character, and the weekday names of the rest days.
struct SettingsStart {
    double pct = 0.67;
    int character = 0;
    QStringList dayNames;
    bool operator==(const SettingsStart&) const = default;
};

struct GuideStart {
    bool startAtInterview = true;
    bool operator==(const GuideStart&) const = default;
};

// Nothing for the screens that start from their stores alone (campaign status, bind, reading, summary).
using GateStart = std::variant<std::monostate, IntroStart, QuestBuilderStart, CampaignBuilderStart, SettingsStart,
                               GuideStart>;

// What the starting values are read from.
struct GateStartSources {
    Defaults& defaults;
    const Clock& clock;
    const DateContext& dates;
    const CampaignStore& campaigns;
};

// The starting values of the route as the model and the sources stand now.
GateStart gateStart(GateRoute route, const GateModel& model, const GateStartSources& sources);

// The character stored by the picker, as a screen starts from it.
int storedCharacter(Defaults& defaults);

}  // namespace nb
