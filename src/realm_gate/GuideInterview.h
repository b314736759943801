#pragma once
// The guide interview's screen model: the phase on show and what each phase draws, computed from
// the interview's session and the stores, and the actions of every control. The Zizadoruv first
// offers his help, then asks for an area, the goal, the rhythm, the practice with its days, the
// steps (with items borrowed from the user's other lists), the things to stop, and shows the
// review whose "Write it down" commits the session once.
//
// Only the offer's two buttons write before the review (the guide's switches); the calendar
// permission buttons ask the planner. Main thread only.

#include "realm/ZizadoruvBannerQueue.h"
#include "realm_gate/GuideSession.h"
#include "realm_gate/GuideStore.h"
#include "ui/ScreenModel.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace nb {

struct GuidePillState {
    QString title;
    bool selected = false;
    bool operator==(const GuidePillState&) const = default;
};

struct GuideCadenceCard {
    GuideCadence cadence;
    QString title;
    QString subtitle;
    bool selected = false;
    bool operator==(const GuideCadenceCard&) const = default;
};

// One editable step or stop row, addressed by its index.
struct GuideRow {
    QString placeholder;
    QString text;
    bool operator==(const GuideRow&) const = default;
};

// The navigation row under a phase: Back, the hint while Onward is blocked, and Onward.
struct GuideNav {
    GuidePhase back;
    GuidePhase next;
    bool canGo = true;
    QString hint;  // shown only while canGo is false
    bool operator==(const GuideNav&) const = default;
};

// The calendar permission row of the days phase.
struct GuidePermissionRow {
    QString message;
    QString button;
    bool operator==(const GuidePermissionRow&) const = default;
};

// Each phase fills only its own part; the rest stays empty.
struct GuideInterviewState {
    GuidePhase phase = GuidePhase::Offer;
    QString counter;         // "1 of 7" … "7 of 7"; empty on the offer
    QStringList speech;      // the Zizadoruv's lines at the top of the phase
    std::optional<GuideNav> nav;

    // goal
    QString goal;
    std::vector<GuidePillState> goalPills;  // the area's aims; none without an area
    // cadence
    std::vector<GuideCadenceCard> cadences;
    // days
    QString practice;
    std::vector<GuidePillState> dayCounts;  // "1" … "7"; none for a daily rhythm
    std::vector<GuidePillState> weekdays;   // "Sun" … "Sat"
    bool calendarOffer = false;             // a weekday is pinned
    bool addToCalendar = false;
    std::vector<GuidePillState> hours;      // while the calendar is asked for
    std::optional<GuidePermissionRow> permission;
    // steps
    std::vector<GuideRow> steps;
    std::vector<Borrowable> offers;  // the borrow block, best first; empty: no block
    // stop
    std::vector<GuideRow> stops;
    QStringList stopSuggestions;
    // review
    QStringList plan;
    bool canWrite = false;  // "Write it down" acts (not while committing, never again after)
    bool finished = false;  // written: the finished state with "Set out"
    bool unbound = false;   // the note was written but not bound as a quest

    bool operator==(const GuideInterviewState&) const = default;
};

class GuideInterviewModel : public ui::ScreenModel<GuideInterviewState> {
public:
    struct Services {
        GuideStore& guide;
        GuideSession::Stores stores;
        BannerQueue& banner;
        // Shows a realm scene on the wallpaper (may be empty): the new quest's place after the commit.
        std::function<void(int scene)> focusScene;
    };

    static inline const QStringList dayNames{QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                                             QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                                             QStringLiteral("Sat")};
    static inline const std::vector<int> calendarHours{6, 7, 8, 12, 17, 19, 21};
    static constexpr int offerLimit = 6;
    static inline const QString goalHint =
        QStringLiteral("Name the thing first \u2014 I can't draw a road to nowhere.");
    static inline const QString farewell =
        QStringLiteral("Then I'll keep to the road's edge. The WIZ mark brings me back whenever you want.");
    static inline const QString writtenLine = QStringLiteral("It's written. The road is yours to walk now.");

    // onFinish (may be empty) leaves the guide; startAtInterview opens on the area, past the offer.
    GuideInterviewModel(Services services, std::function<void()> onFinish, bool startAtInterview,
                        QObject* parent = nullptr);

    const GuideSession& session() const { return session_; }

    // The screen is shown: with startAtInterview the offer gives way to the area.
    void appear();
    // The host asks anew each time it shows the screen.
    void setStartAtInterview(bool on) { startAtInterview_ = on; }

    // offer
    void acceptOffer();
    void declineOffer();
    // area
    void notNow();
    // Seeds the session from the area (an index past the table does nothing) and asks for the goal.
    void pickArea(int index);
    // navigation row
    void back();
    void onward();
    // goal
    void setGoal(const QString& text);
    void pickGoal(int index);
    // cadence
    void setCadence(GuideCadence cadence);
    // days
    void setPractice(const QString& text);
    void setDaysPerWeek(int days);
    void toggleWeekday(int weekday);
    void setAddToCalendar(bool on);
    void setHour(int hour);
    // The permission row's button: ask for access, or open the settings when it was refused.
    void calendarButton();
    // steps; a row index past the end of its list changes nothing
    void setStep(int index, const QString& text);
    void removeStep(int index);
    void addStep();
    // Moves an offer of the borrow block into the steps (the item leaves its list at the commit).
    void takeOffer(const QUuid& itemID);
    // stop
    void setStop(int index, const QString& text);
    void removeStop(int index);
    void addStopSuggestion(int index);
    void addStop();
    // review
    void writeItDown();
    void reviewBack();
    void setOut();

protected:
    GuideInterviewState compute() const override;

private:
    void go(GuidePhase phase);
    void finish() const;
    std::optional<GuideNav> navFor(GuidePhase phase) const;
    void fillDays(GuideInterviewState& s) const;
    std::vector<Borrowable> openOffers() const;
    void showNewQuest(const std::set<QUuid>& questsBefore) const;

    Services services_;
    std::function<void()> onFinish_;
    bool startAtInterview_;
    GuideSession session_;
    GuidePhase phase_ = GuidePhase::Offer;
    QStringList committed_;
    bool committing_ = false;
    bool written_ = false;
};

}  // namespace nb
