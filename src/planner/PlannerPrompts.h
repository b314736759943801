#pragma once
// Coach prompts: small question cards of the brain dump and calendar tabs. `PromptEngine`
// decides which prompt each place shows today and remembers skips and hidden days;
// `CoachCard` is the card's behaviour without a view: it resolves the question, turns an
// answer into a brain dump entry or a calendar event, and runs the review of a stale entry.

#include <QObject>
#include <QString>

#include "planner/PlannerStore.h"
#include "planner/PlannerTypes.h"
#include "platform/MainQueue.h"

#include <map>
#include <optional>
#include <vector>

namespace nb {

struct CoachTarget {
    enum Kind { Capture, Schedule, ReviewOldest } kind = Capture;
    DumpHorizon horizon = DumpHorizon::Week;  // for Capture

    static CoachTarget capture(DumpHorizon h) { return {Capture, h}; }
    static CoachTarget schedule() { return {Schedule}; }
    static CoachTarget reviewOldest() { return {ReviewOldest}; }
    bool operator==(const CoachTarget&) const = default;
};

struct CoachPrompt {
    QString id;
    QString question;  // may hold "{day}" and "{free}"
    QString placeholder;
    CoachTarget target;
    // Speaks of a full day ("Back-to-back all day?"): passed over for a day with nothing on it.
    bool needsBusyDay = false;
    bool operator==(const CoachPrompt&) const = default;
};

// The four fixed pools, in order.
struct PromptPools {
    static const std::vector<CoachPrompt>& dumpTop();
    static const std::vector<CoachPrompt>& dumpMid();
    static const std::vector<CoachPrompt>& calendarGrid();
    static const std::vector<CoachPrompt>& calendarDay();
};

// The places of the planner screens' cards.
namespace coachLocation {
inline const QString dumpTop = QStringLiteral("dumpTop");
inline const QString dumpMid = QStringLiteral("dumpMid");
inline const QString calGrid = QStringLiteral("calGrid");
inline const QString calDay = QStringLiteral("calDay");
}  // namespace coachLocation

class PromptEngine : public QObject {
    Q_OBJECT
public:
    static inline const QString stateKey = QStringLiteral("nimbrelune_coach_prompts");

    PromptEngine(Defaults& defaults, const Clock& clock, const DateContext& context, QObject* parent = nullptr);

    // Today's prompt for the place, or nothing (prompts off, empty pool, hidden today).
    std::optional<CoachPrompt> prompt(const QString& location, const std::vector<CoachPrompt>& pool) const;
    // Moves the place on to the next prompt; saved.
    void advance(const QString& location);
    // Hides the place's card until the day changes; saved.
    void hide(const QString& location);

    bool promptsEnabled() const { return promptsEnabled_; }
    void setPromptsEnabled(bool on);
    const std::map<QString, int>& offsets() const { return offsets_; }
    const std::map<QString, QString>& dismissedOn() const { return dismissedOn_; }

signals:
    void changed();

private:
    void persist();

    Defaults& defaults_;
    const Clock& clock_;
    const DateContext& context_;
    bool promptsEnabled_ = true;
    std::map<QString, int> offsets_;
    std::map<QString, QString> dismissedOn_;
};

// One card's behaviour. The answer being typed lives in PlannerStore::uiCoachAnswers, keyed by
// the card's place, so it survives the card being rebuilt.
class CoachCard : public QObject {
    Q_OBJECT
public:
    static constexpr double flashSeconds = 1.6;
    static constexpr double staleSeconds = 432000;  // 5 days

    CoachCard(QString location, std::vector<CoachPrompt> pool, PromptEngine& engine, PlannerStore& planner,
              MainQueue& queue, QObject* parent = nullptr);

    QString location() const { return location_; }
    // The day the card speaks about: now for the brain dump cards, the selected day for the calendar's.
    Date contextDay() const { return contextDay_; }
    void setContextDay(Date day);

    // Today's prompt with a review resolved into its concrete question; nothing when hidden. A
    // prompt that needs a busy day gives way to the next one of the pool when the day is empty.
    std::optional<CoachPrompt> resolvedPrompt() const;
    // The resolved question with "{day}" and "{free}" filled in.
    QString question() const;
    // A review prompt about a stale entry shows the three review actions instead of a field.
    bool showsReviewActions() const;
    // The oldest open, unscheduled, non-blank entry created more than 5 days ago.
    std::optional<DumpItem> staleItem() const;

    QString answer() const;
    void setAnswer(const QString& text);
    // Acts on the typed answer (Return in the field).
    void submit();

    enum class Review { DoToday, Park, LetGo };
    void review(Review action);
    // "Different question" and "Hide until tomorrow".
    void skip();
    void hide();

    // The confirmation line shown for 1.6 s after an action, before the place moves on (or, when
    // the calendar took nothing, the line that says so; the place and the answer then stay).
    std::optional<QString> confirmation() const { return confirmation_; }

signals:
    void changed();

private:
    QString substituted(const QString& text) const;
    CoachPrompt resolveReview(const CoachPrompt& prompt) const;
    // Shows the line for 1.6 s; then, unless the action failed, the place moves on.
    void flash(const QString& text, bool moveOn = true);

    QString location_;
    std::vector<CoachPrompt> pool_;
    PromptEngine& engine_;
    PlannerStore& planner_;
    MainQueue& queue_;
    Date contextDay_;
    std::optional<QString> confirmation_;
};

}  // namespace nb
