#pragma once
// One interview of the Zizadoruv's guide: the answers, filled from a chosen area, described in
// plain sentences, and written into the note, quest, habit and calendar stores. Nothing reaches a
// store before commit(). Main thread only.

#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "realm/Oracle.h"
#include "realm_gate/GuideAreas.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <set>
#include <vector>

namespace nb {

class NoteStore;
class HabitStore;
class PlannerStore;
class QuestStore;

enum class GuideCadence { Daily, Weekly, Monthly };
// "daily", "weekly", "monthly".
QString rawText(GuideCadence cadence);
inline constexpr GuideCadence allGuideCadences[] = {GuideCadence::Daily, GuideCadence::Weekly, GuideCadence::Monthly};

// The interview's phases; the number is the step counter of the header.
enum class GuidePhase { Offer = 0, Area, Goal, Cadence, Days, Steps, Stop, Review };
// Nothing for a number outside 0…7.
std::optional<GuidePhase> guidePhase(int raw);

// What commit() reports it wrote, in the order written.
namespace guideMarker {
inline const QString quest = QStringLiteral("quest");
inline const QString noteOnly = QStringLiteral("note-only");
inline const QString habit = QStringLiteral("habit");
inline const QString stop = QStringLiteral("stop");
inline const QString event = QStringLiteral("event");
}  // namespace guideMarker

class GuideSession {
public:
    struct Stores {
        NoteStore& notes;
        QuestStore& quests;
        Oracle& oracle;
        HabitStore& habits;
        PlannerStore& planner;
        const Clock& clock;
        const DateContext& dates;
    };

    static inline const QString firstStepText = QStringLiteral("Make a start");  // a note without live steps
    static constexpr int eventMinutes = 45;

    explicit GuideSession(Stores stores) : stores_(stores) {}

    std::optional<GuideDomain> domain;
    QString goal;  // trimmed, the text of the new note
    GuideCadence cadence = GuideCadence::Weekly;
    int daysPerWeek = 3;          // the weekly quota unless the cadence is daily
    std::set<int> pinnedDays;     // weekdays 1 = Sunday … 7 = Saturday
    QString practice;             // the Keep Doing habit
    std::vector<QString> steps;   // the live ones become the note's checklist
    std::vector<QString> stops;   // the live ones become Stop Doing habits
    std::vector<Borrowable> borrowed;  // items taken over from other notes, in the order taken
    bool addToCalendar = false;
    int atHour = 8;

    // The area, its quota, and its practice and steps where those are still empty.
    void seed(const GuideDomain& area);
    // Every entry trimmed of spaces and tabs, the empty ones dropped.
    QStringList liveSteps() const;
    QStringList liveStops() const;
    // The habit's weekly days: 7 for a daily cadence, else the quota.
    int weeklyDays() const { return cadence == GuideCadence::Daily ? 7 : daysPerWeek; }
    // The review's sentences (zero to five).
    QStringList plan() const;
    // Writes the note and its quest, the habits and the calendar events; returns the markers.
    QStringList commit();

private:
    // The borrowed items whose text, trimmed, is still one of the live steps.
    std::vector<Borrowable> borrowedInSteps() const;
    QStringList writeNoteAndQuest(const QString& title);
    void writeEvents(const QString& title, QStringList& markers);

    Stores stores_;
};

}  // namespace nb
