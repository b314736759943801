#pragma once
// The gate's screens on the real realm stores (see the director rig), with the route model and
// the gate's hooks recorded.

#include "realm/DirectorFixture.h"
#include "realm/Oracle.h"
#include "realm_gate/GateModel.h"
#include "realm_gate/GateRows.h"
#include "realm_gate/GateServices.h"
#include "realm_gate/GateStart.h"

namespace nb::test {

class GateRig : public DirectorRig {
public:
    GateRig() {
        make();
        start();
        spoken.clear();
    }

    Oracle oracle{*defaults, notes, quests, campaigns, manna};
    GateModel model{campaigns};
    QStringList banner;
    std::vector<int> focused;
    int closes = 0;
    bool guidance = false;  // the guide store's switch

    GateServices gate() {
        return {{*defaults, clock, dates, notes, quests, campaigns, manna, oracle, *director,
                 [this](const QString& text) { banner << text; },
                 {[this] { return guidance; }, [this](bool on) { guidance = on; }}},
                model,
                [this](int scene) { focused.push_back(scene); },
                [this] { ++closes; }};
    }

    // A route's starting values as the gate gives them now.
    template <class Start>
    Start routeStart(GateRoute route) {
        return std::get<Start>(gateStart(route, model, {*defaults, clock, dates, campaigns}));
    }
    QuestBuilderStart questStart(std::optional<int> stage = std::nullopt) {
        QuestBuilderStart s = routeStart<QuestBuilderStart>(GateRoute::newQuest);
        s.stageBinding = stage;
        return s;
    }
    SettingsStart settingsStart() { return routeStart<SettingsStart>(GateRoute::settings); }

    // A campaign record as stored data may hold it.
    SavedCampaign campaign(std::int64_t number, int stage, std::int64_t character = 0, bool finished = false) const {
        SavedCampaign c;
        c.id = QUuid::createUuid();
        c.campaignNumber = number;
        c.characterID = character;
        c.checkpoint.stageIndex = stage;
        c.startedAt = clock.now() - 86400 * 3;
        if (finished) c.completedAt = clock.now();
        return c;
    }
};

// The rows' texts, one per row: "kind:text" (a door adds " / subtitle", a primary door or prominent
// label is marked with "*").
inline QStringList describe(const GateRows& rows) {
    static const char* kinds[] = {"wiz", "door", "label", "divider", "picker", "closing", "privacy", "caption", "card", "shelf"};
    QStringList out;
    for (const GateRow& r : rows) {
        QString line = QString::fromLatin1(kinds[int(r.kind)]) + (r.emphasis ? QStringLiteral("*") : QString());
        if (!r.text.isEmpty()) line += QStringLiteral(":") + r.text;
        if (!r.subtitle.isEmpty()) line += QStringLiteral(" / ") + r.subtitle;
        out << line;
    }
    return out;
}

// The row whose text is `text`; fails the test when there is none.
inline const GateRow& rowTitled(const GateRows& rows, const QString& text) {
    for (const GateRow& r : rows)
        if (r.text == text) return r;
    ADD_FAILURE() << "no row " << text.toStdString();
    static const GateRow none;
    return none;
}

}  // namespace nb::test
