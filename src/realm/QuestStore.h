#pragma once
// The one store of quests: checklist notes bound to realm maps or campaign stages, with their
// deadlines, rewards, progress marks, latest ticks and the running task time-boxes.
//
// Every change of the quest list saves the list and the time-boxes, posts
// nimbreluneQuestsChanged and announces the quests it added, changed or removed; every change
// of the time-boxes alone writes them and posts the same. Recording a tick writes only the
// tick dictionary and posts nothing. Main thread only.

#include <QObject>

#include "notes/NoteServices.h"
#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "platform/Notifications.h"
#include "platform/RowChanges.h"
#include "realm/Quest.h"
#include "realm/RealmServices.h"
#include "scenes/catalogue/SceneNumbers.h"

#include <QUuid>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace nb {

class QuestStore : public QObject, public QuestNotes, public CampaignQuestLink {
    Q_OBJECT
public:
    static inline const QString questsKey = QStringLiteral("nimbrelune_quests");
    static inline const QString timersKey = QStringLiteral("nimbrelune_task_timers");
    static inline const QString ticksKey = QStringLiteral("nimbrelune_quest_ticks");

    static constexpr int maxActiveForBind = 13;  // bind refuses at this many active quests
    // Binding chooses among the journey route's maps only.
    static constexpr int lastBindableMap = realmScenes::routeMaps.count() - 1;
    static constexpr int overdueMap = 14;        // the map that shows the most overdue quest
    static constexpr double tickGraceSeconds = 86400;

    struct Progress {
        int done = 0;
        int total = 0;
        bool operator==(const Progress&) const = default;
    };

    // The traveller's place on a quest.
    struct JourneyPos {
        int total = 1;    // the task count, at least 1
        int done = 0;
        int current = 0;  // the first task not done, or the last task when all are done
        int scene = 0;    // the place on the journey route where that task is walked
        bool operator==(const JourneyPos&) const = default;
    };

    // A time-box that has run out.
    struct ElapsedTimer {
        QUuid noteID;
        ChecklistItem item;
    };

    QuestStore(Defaults& defaults, const Clock& clock, const DateContext& dates, NotificationHub& hub,
               QuestNoteSource& notes, RestDayCheck& restDays, CampaignStageLink* campaign = nullptr);


    // --- Lookups ---
    const std::vector<Quest>& quests() const { return quests_; }
    // The quests that are not retired, in list order.
    std::vector<Quest> active() const;
    // The first quest of the whole list with the id, retired ones included.
    std::optional<Quest> quest(QUuid id) const;
    // The first active quest bound to the note.
    std::optional<Quest> questForNote(QUuid noteID) const;
    // For map 14 the most overdue quest, otherwise the first active quest on the map.
    std::optional<Quest> questOnMap(std::int64_t mapIndex) const;
    // The active, unfinished quest whose passed deadline is earliest (the first of equals).
    std::optional<Quest> mostOverdue() const;
    // The quest's note, or nothing when it no longer exists.
    std::optional<WallNote> note(const Quest& quest) const;
    // The quest the running campaign records for the stage, when it exists and is active.
    std::optional<Quest> stageQuest(int stage) const;
    // The quest whose traveller the wallpaper draws on `scene`: the first active quest whose journey
    // stands there, else on a Wakelands map the quest bound to it (questOnMap), on a campaign stage that
    // stage's quest; nothing on any other scene. The quest buffer draws this one.
    std::optional<Quest> questDrawnOn(int scene) const;
    // The quest the realm names while `displayed` is on the wallpaper: the one drawn there, else the first
    // whose note has an item with a running time-box, else the first that is its campaign stage's own
    // quest, else the first active one. The journey strip, and so the realm menu, shows this one.
    std::optional<Quest> questOnScreen(int displayed) const;
    // A date picked without a time of day (00:00) means 23:59:00 of that day.
    static Date resolveDeadline(Date date, const DateContext& dates);

    // --- Changes ---
    // Binds a note to the first free map whose words fit its text, else the lowest free map.
    // Nothing when the note already walks, is missing, is a system note, is all ticked, or
    // 13 quests are active.
    std::optional<Quest> bind(QUuid noteID);
    // Binds a note as the quest of a campaign stage (no limit on active quests).
    std::optional<Quest> bindStage(QUuid noteID, int stage);
    void retire(QUuid id, bool userFolded);
    void noteWasDeleted(QUuid noteID);
    void retireStageQuests() override;
    void restoreStageQuests(const SavedCampaign& campaign) override;
    void setDeadline(QUuid id, std::optional<Date> deadline);
    void setReward(QUuid id, const std::optional<QString>& reward);
    void markCelebrated(QUuid id, std::int64_t done, bool completed);
    void markOutcomeRecorded(QUuid id);

    // --- Latest ticks ---
    void recordTick(QUuid id);
    std::map<QUuid, Date> tickDates() const;

    // --- Task time-boxes (one running per note) ---
    const TaskTimers& runningTimers() const { return runningTimers_; }
    // Lengths that replace an item's own minutes for its current run; never stored.
    const std::map<QUuid, std::int64_t>& timerOverrides() const { return timerOverrides_; }
    void setTimerOverride(QUuid itemID, std::int64_t minutes) { timerOverrides_[itemID] = minutes; }
    void startTimer(QUuid noteID, QUuid itemID);
    void stopTimer(QUuid itemID);
    std::optional<Date> timerRunning(QUuid itemID) const;
    // Every running time-box that has run out at `now`, in note and item order.
    std::vector<ElapsedTimer> elapsedTimers(Date now) const;

    // --- Journey and deadline geometry ---
    // Done and total over the note's items with non-empty text; (0, 0) without the note.
    Progress progress(const Quest& quest) const;
    JourneyPos journey(const Quest& quest) const;
    int journeyScene(const Quest& quest, std::int64_t taskIndex) const;
    // 0 to 3: no dragon, smoke rising, circling (from 1), perched (from 2.5); at most 1 on a rest day.
    double dragonStage(const Quest& quest, Date now) const;
    // The road parameters of a quest's tasks: evenly spaced, at most 15.
    static std::vector<double> waypointParams(std::int64_t taskCount);
    // The traveller's road parameter for done of total tasks.
    static double progressParam(std::int64_t done, std::int64_t total);

    // QuestNotes: the active quests as the note views see them.
    std::vector<ActiveQuestNote> activeQuests() const override;
    // CampaignQuestLink
    std::optional<Quest> activeQuest(QUuid noteID) const override { return questForNote(noteID); }

signals:
    void questsChanged();
    // After questsChanged: the quests that changed, by id; not sent when none did.
    void questRowsChanged(const nb::RowChanges<QUuid>& quests);
    void runningTimersChanged();

private:
    double rawDragonStage(const Quest& quest, Date now) const;
    const WallNote* findNote(QUuid noteID) const;
    // Refusals shared by bind and bindStage.
    bool canBind(QUuid noteID) const;
    Quest newQuest(QUuid noteID) const;
    // Changes the first quest with the id and saves; false when there is none.
    template <class F>
    bool changeQuest(QUuid id, F change);
    void setQuests(std::vector<Quest> quests);
    void setRunningTimers(TaskTimers timers);
    void save();
    void persistTimers();

    Defaults& defaults_;
    const Clock& clock_;
    const DateContext& dates_;
    NotificationHub& hub_;
    QuestNoteSource& notes_;
    RestDayCheck& restDays_;
    CampaignStageLink* campaign_;

    std::vector<Quest> quests_;
    TaskTimers runningTimers_;
    std::map<QUuid, std::int64_t> timerOverrides_;
    bool loading_ = false;
};

}  // namespace nb
