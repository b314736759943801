/*
 * Builds the wind-down script in two steps: candidates gathers task texts from the stores in order
 * of priority, and composeTonight drops repeats, stops at the limit and hands the rest to build.
 * build joins fixed passages around those tasks, or uses a general passage about tomorrow when
 * there are none. Nothing is kept between calls, so each script reflects the stores at the moment
 * it is composed.
 */
#include "planner/WindDownComposer.h"

#include "planner/JournalStore.h"
#include "planner/PlannerStore.h"
#include "planner/PlannerTypes.h"
#include "platform/Clock.h"
#include "platform/DateContext.h"

#include <QSet>

namespace nb {
namespace {

// One row of a fixed passage; sayAll turns it into two script segments, the speech and then the
// pause.
struct Line {
    const char* text;
    double pause;  // seconds of silence after it
};

// The pauses here add up to 82 seconds, before any speaking time.
constexpr Line opening[] = {
    {"Welcome. Let this be the moment you set the day down.", 3},
    {"There is nothing left to do tonight. Nothing to fix, nothing to solve.", 4},
    {"Let your body grow heavy, and sink into the bed beneath you.", 4},
    {"Take a slow breath in through your nose.", 3.5},
    {"And let it go, softly, through your mouth.", 5},
    {"Again. Breathe in, filling your chest.", 3.5},
    {"And release. Feel your shoulders drop.", 6},
    {"Now let your attention drift to the top of your head.", 3},
    {"Soften your forehead. Unclench your jaw.", 4},
    {"Let your shoulders melt down, away from your ears.", 4},
    {"Your arms grow heavy. Your hands, open and still.", 4},
    {"Feel the warmth spread down through your chest, your stomach, your legs.", 4},
    {"All the way to your feet, which are finally, completely at rest.", 6},
    {"Today, you were here. You showed up, in your own way.", 4},
    {"Whatever happened, it is finished now, and that is enough.", 4},
    {"Let a small feeling of gratitude rise up — for your body, for this quiet, for the rest that is coming.", 5},
    {"Breathe it in. You are allowed to feel peaceful right now.", 6},
    {"Everything you need to remember for tomorrow is already written down.", 4},
    {"You can put it down now. It will be waiting for you, and you will be ready.", 5},
};

constexpr Line tomorrowIntro[] = {
    {"Now, picture tomorrow. Not with worry — with ease.", 4},
    {"See yourself waking, rested, the morning soft and unhurried.", 5},
};
constexpr double beginningPause = 3;  // after "Picture yourself beginning: " and the task
// Repeated for every task. With the opening sentence about the task, each one adds three spoken
// lines and 3 + 3.5 + 5 = 11.5 seconds of silence, so five tasks add 57.5 seconds.
constexpr Line perTask[] = {
    {"You are calm. Focused. It flows more easily than you expected.", 3.5},
    {"And now, see it — done. Complete. You let out a quiet breath of satisfaction.", 5},
};
// Speaks of "every one of them", so it only fits after at least one task.
constexpr Line tomorrowOutro[] = {
    {"Every one of them, handled — not with strain, but with a steady, quiet rhythm.", 5},
    {"This is the version of tomorrow you are choosing. Let it feel real, and already true.", 6},
};

// Takes the place of the intro, the task lines and the outro together.
constexpr Line tomorrowWithoutTasks[] = {
    {"Picture tomorrow, unfolding gently. You move through it calm, clear, and unhurried.", 5},
    {"Whatever the day asks, you meet it with a steady, quiet strength.", 6},
};

constexpr Line closing[] = {
    {"There is nothing more to do tonight. You have done enough. You are enough.", 5},
    {"Let the sound around you carry you the rest of the way down.", 5},
    {"Breathe slow. Let your thoughts blur and soften.", 5},
    {"Sleep now. Rest deeply.", 4},
    {"Good night.", 2},
};

// Speech and pause are always appended as a pair, so segments alternate strictly and the script
// ends with a pause.
void say(std::vector<ScriptSegment>& segments, const QString& text, double pause) {
    segments.emplace_back(SpeakSegment{text});
    segments.emplace_back(PauseSegment{pause});
}

// N is deduced from the array, so a passage can gain or lose lines without a change to its
// callers.
template <std::size_t N>
void sayAll(std::vector<ScriptSegment>& segments, const Line (&lines)[N]) {
    // The passages contain non-ASCII dashes, so the bytes must be decoded as UTF-8.
    for (const Line& line : lines) say(segments, QString::fromUtf8(line.text), line.pause);
}

// Without tasks the script has 19 + 2 + 5 = 26 spoken lines, thus 52 segments. With t tasks it has
// 28 + 3t lines, so 31 for a single task.
std::vector<ScriptSegment> build(const QStringList& tasks) {
    std::vector<ScriptSegment> segments;
    sayAll(segments, opening);
    if (tasks.isEmpty()) {
        sayAll(segments, tomorrowWithoutTasks);
    } else {
        sayAll(segments, tomorrowIntro);
        for (const QString& task : tasks) {
            say(segments, QStringLiteral("Picture yourself beginning: ") + task + QLatin1Char('.'), beginningPause);
            sayAll(segments, perTask);
        }
        sayAll(segments, tomorrowOutro);
    }
    sayAll(segments, closing);
    return segments;
}

// Tonight's candidates in order: open goals, tomorrow's timed events, this week's open brain dump items.
QStringList candidates(const WindDownComposer::Sources& s) {
    // The order of the three loops is the priority: composeTonight keeps the first lines, so brain
    // dump items are the first to be left out when there are many goals and events.
    QStringList lines;
    for (const JournalGoal& goal : s.journal.goals()) {
        const QString text = trimSpacesAndTabs(goal.text);
        if (!goal.done && !text.isEmpty()) lines << text;
    }
    const Date tomorrow = s.context.addingDays(s.clock.now(), 1);
    for (const PlannerEvent& event : s.planner.events(tomorrow)) {
        // All-day events are left out; only those with a time of day become tasks.
        if (!event.isAllDay) lines << event.title;
    }
    for (const DumpItem& item : s.planner.items(DumpHorizon::Week)) {
        const QString text = trimSpacesAndTabs(item.text);
        if (!item.done && !text.isEmpty()) lines << text;
    }
    return lines;
}

}  // namespace

WindDownScript WindDownComposer::composeTonight(const Sources& sources) {
    QStringList lines;
    QSet<QString> seen;  // lower-case forms kept so far: the first occurrence wins
    for (const QString& line : candidates(sources)) {
        // The limit counts kept lines, so a repeat uses up no place. With "Pay rent", "pay rent"
        // and "Buy milk", the second is skipped and two lines remain, in their first spelling.
        if (lines.size() == maxTaskLines) break;
        if (seen.contains(line.toLower())) continue;
        seen.insert(line.toLower());
        lines << line;
    }
    // The same lines go into the spoken text and beside it, so the two agree.
    return WindDownScript{build(lines), lines};
}

std::function<WindDownScript()> WindDownComposer::tonight(Sources sources) {
    // The capture copies Sources, but its members are references: the stores, context and clock
    // must outlive the returned function.
    return [sources] { return composeTonight(sources); };
}

}  // namespace nb
