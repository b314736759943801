/*
 * Picks the starting values for a screen from its route, in one switch that returns a variant. The
 * quest builder gets a helper of its own, which draws on the route model, the clock and the
 * calendar dates; the stored character is read by a function open to other callers too. Nothing is
 * kept between calls, so two calls for one route can differ once a store or the clock has moved.
 */
#include "realm_gate/GateStart.h"

#include "platform/StoredRecord.h"
#include "realm/CampaignStore.h"
#include "realm/QuestDirectorMemory.h"
#include "realm/RealmMaps.h"
#include "scenes/catalogue/SceneNumbers.h"

#include <algorithm>

namespace nb {

namespace {

// Today at 23:59:00 local time (a time skipped by a clock change moves forward, a repeated one is
// its first occurrence).
Date endOfToday(const GateStartSources& s) {
    // Only the time of day is replaced, so the date stays the local one that the clock falls on.
    DateParts parts = s.dates.parts(s.clock.now());
    parts.hour = 23;
    parts.minute = 59;
    parts.second = 0;
    return s.dates.date(parts);
}

QuestBuilderStart questBuilderStart(const GateModel& model, const GateStartSources& s) {
    QuestBuilderStart start;
    // Without a pending stage the binding stays empty and the quest is free; a pending stage of -2
    // would become 0.
    if (const std::optional<int> stage = model.pendingStage())
        start.stageBinding = std::clamp(*stage, 0, realmScenes::lastStage);
    start.tasks = QStringList(3, QString());
    start.deadline = endOfToday(s);
    return start;
}

}  // namespace

int storedCharacter(Defaults& defaults) {
    // With no stored value the index starts from 0.
    return WizardRealm::characterIndex(stored::integer(defaults, DirectorMemory::characterKey).value_or(0));
}

GateStart gateStart(GateRoute route, const GateModel& model, const GateStartSources& sources) {
    switch (route) {
    case GateRoute::intro: return IntroStart{storedCharacter(sources.defaults)};
    case GateRoute::newQuest: return questBuilderStart(model, sources);
    case GateRoute::campaign: return CampaignBuilderStart{};
    case GateRoute::settings:
        return SettingsStart{sources.campaigns.thresholdSnapshot(), storedCharacter(sources.defaults),
                             {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                              QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")}};
    // The flag is inverted: while the offer is still due, the guide opens on it and not at the
    // interview.
    case GateRoute::guide: return GuideStart{!model.guideShouldOffer()};
    case GateRoute::continueRun:
    case GateRoute::bindExisting:
    case GateRoute::oracle:
    case GateRoute::summary: break;
    }
    return std::monostate{};
}

}  // namespace nb
