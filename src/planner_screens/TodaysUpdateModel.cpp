/*
 * Lays out a digest of reminders, events, ideas and checklists as display sections. todaysUpdate()
 * is a pure mapping that compute() applies to the model's stored digest. No store signal is
 * connected here, so the content stays as it was taken until refreshDigest() replaces it.
 */
#include "planner_screens/TodaysUpdateModel.h"

namespace nb {

TodaysUpdateState todaysUpdate(const Digest& digest) {
    TodaysUpdateState s;
    // Sections without rows are dropped here, so the order of the add() calls below is the order
    // on display.
    auto add = [&s](UpdateSection section) {
        if (!section.rows.empty()) s.sections.push_back(std::move(section));
    };
    UpdateSection reminders{QStringLiteral("Ringing now"), QStringLiteral("bell.fill"), UpdateSection::Tint::Orange,
                            QStringLiteral("\U0001F514"), {}, {}};
    for (const QString& r : digest.reminders) reminders.rows.push_back({r, std::nullopt});
    add(reminders);

    UpdateSection events{QStringLiteral("Coming up this week"), QStringLiteral("calendar"), UpdateSection::Tint::Accent,
                         QStringLiteral("\u2022"), {}, {}};
    for (const auto& [title, when] : digest.events) events.rows.push_back({title, when});
    add(events);

    // The one section with a note; it is dropped with the section when there are no ideas.
    UpdateSection ideas{QStringLiteral("From your notes \u2014 worth acting on"), QStringLiteral("lightbulb"),
                        UpdateSection::Tint::Yellow, QStringLiteral("\u25e6"), {},
                        QStringLiteral("Use Schedule Suggest to put these on the calendar.")};
    for (const auto& [title, source] : digest.ideas) ideas.rows.push_back({title, source});
    add(ideas);

    UpdateSection checklists{QStringLiteral("Open checklists"), QStringLiteral("checklist"), UpdateSection::Tint::Green,
                             QStringLiteral("\u2610"), {}, {}};
    for (const auto& [title, remaining] : digest.checklists)
        checklists.rows.push_back({title, QString::number(remaining) + QStringLiteral(" left")});
    add(checklists);

    // Read after the last add(): with every list of the digest empty no section is left, and the
    // state is all clear.
    s.allClear = s.sections.empty();
    return s;
}

TodaysUpdateModel::TodaysUpdateModel(const SuggestEngine& engine, const Clock& clock, QObject* parent)
    : ScreenModel(parent), engine_(engine), clock_(clock), digest_(engine.digest(clock.now())) {}

void TodaysUpdateModel::refreshDigest() {
    // The digest is replaced before refresh(), because compute() reads the stored copy and would
    // otherwise lay out the old one again.
    digest_ = engine_.digest(clock_.now());
    refresh();
}

}  // namespace nb
