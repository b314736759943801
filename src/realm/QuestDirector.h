#pragma once
// The quest director: the one object that makes the realm react. It watches the user's notes and a
// clock, pays and celebrates ticks, carries campaigns from stage to stage, books missed deadlines,
// announces time-boxes that ran out, builds the quest buffer for the realm scenes and speaks
// through the Zizadoruv's banner. It owns no window: everything it shows goes through the hooks the
// application controller hands it before calling start().
//
// Clocks: a 1.0 s tick (day bookkeeping, buffers, greetings, celebrations, missed deadlines, the
// queued banners) and a 5.0 s timer (time-boxes that ran out), both on the main queue. Every timer,
// observer, delayed step and banner action holds the director weakly. Main thread only.

#include <QObject>

#include "notes/NoteRecords.h"
#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "realm/Quest.h"
#include "realm/QuestBuffer.h"
#include "realm/QuestDirectorHooks.h"
#include "realm/QuestDirectorMemory.h"
#include "realm/RealmMaps.h"

#include <QUuid>

#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace nb {

class NoteStore;
class QuestStore;
class MannaStore;
class CampaignStore;

// The realm's short sounds ("Purr" for the rain, "Glass" for a time-box that ran out). The
// application supplies them (the desktop's bell); the realm links no window system.
class RealmSounds {
public:
    virtual ~RealmSounds() = default;
    virtual void play(const QString& name) = 0;
};

// A QObject only so that its timers and delayed steps can hold it weakly.
class QuestDirector : public QObject {
public:
    struct Services {
        Defaults& defaults;
        const Clock& clock;
        const DateContext& dates;
        NotificationHub& hub;
        MainQueue& queue;
        NoteStore& notes;
        QuestStore& quests;
        MannaStore& manna;
        CampaignStore& campaigns;
        RealmSounds& sounds;
    };

    static constexpr double tickSeconds = 1.0;
    static constexpr double timerCheckSeconds = 5.0;
    static constexpr int maxPending = 3;
    static constexpr double celebrationSeconds = 5.0;
    static constexpr double greetingQuietSeconds = 20.0;  // after the return greeting
    static constexpr double secondIntroDelay = 13.0;
    static constexpr double sideQuestReturnDelay = 6.0;
    static constexpr double dragonLineDelay = 30.0;
    static constexpr double recentMissSeconds = 172800;  // 48 h: a miss this recent brings the rain
    static constexpr double awayLineSeconds = 21600;     // 6 h: a time-box that ran out this long ago
    static constexpr float slowJourney = 0.18f;
    static constexpr float fullJourney = 1.0f;

    static inline const QString tolliver = QStringLiteral("Tolliver");

    explicit QuestDirector(Services services, QObject* parent = nullptr);
    ~QuestDirector() override;

    // --- Hooks: set once by the application controller, before start(). An empty hook keeps its
    // neutral default (no renderers, scene -1, no effect, the realm counted as visible). ---
    void setHooks(QuestDirectorHooks hooks) { hooks_ = std::move(hooks); }

    // Observers, both timers, the launch state (days away, counts already seen, a stale side quest)
    // and the first buffers. Once; later calls do nothing.
    void start();

    // Hands the renderers the quest buffer of the scene on display (nothing for any other scene).
    void refreshBuffers();
    // Whole days since the user was last seen, taken when the director started.
    int sessionDaysAway() const { return sessionDaysAway_; }

    // The map record a scene draws (scenes outside the realm clamp to the nearest map).
    static const WakeMapSpec& specForScene(int scene);
    // The map record of the quest's place and the scene that shows it (the studio's note rows name it).
    std::pair<const WakeMapSpec*, int> specFor(const Quest& quest) const;

private:
    // A banner waiting for the realm to be in view.
    struct PendingBanner {
        QString text;
        BannerActions actions;
        std::function<bool()> stillDue;  // empty: always; else asked again when it comes up
    };

    // Speaks now when the realm is in view, else queues the banner (at most maxPending). A banner
    // whose `stillDue` answers false when its turn comes is dropped unspoken.
    void showWhenLooking(const QString& text, BannerActions actions = {}, std::function<bool()> stillDue = {});
    // The rain moment for a missed quest, naming how many other lists were missed with it.
    void rainMoment(const Quest& quest, int alsoCount);
    QString campaignSummary() const;

    // --- The 1 s tick: the clock and greetings ---
    void clockTick();
    void flushPending();
    void checkReturnGreeting();
    void wakelandsDisplayed(int scene);
    void placeGreeting(int scene);
    void checkCelebrationEnd();
    void checkMissedDeadlines();
    // --- The 5 s timer ---
    void checkElapsedTimers();

    // --- Notes, ticks and campaign stages ---
    // What a pass over the notes reads of a note: its form and its lines.
    struct NoteLines {
        QUuid id;
        bool isChecklist = false;
        std::vector<ChecklistItem> items;
    };
    // Answers a save of the notes, unless it changed no note's form or lines since the last answer
    // (a note's text typed or a note moved): then there is nothing to pay, advance or retire.
    void notesChanged();
    bool linesAsAnswered() const;
    // Retires the quests of deleted notes, stops the timers of deleted items, forgets their pay.
    void dropWhatIsGone(const std::vector<WallNote>& notes);
    // Answers the ticks of one quest's note since the last pass: folds a plain note's map,
    // completes, pays and advances.
    void answerTicks(const QUuid& questID);
    // Pays the note's ticked items and stops their timers.
    void payTicks(const Quest& quest, const WallNote& note);
    void seedDoneCounts();
    // A quest bound since the last look is seen with its count as it stands, so the next tick of
    // its note counts as a tick.
    void questsChanged();
    void advance(const Quest& quest, int done, int total, bool viaTick);
    void stageCompleted(int stage, const Quest& quest, const QString& line);
    void checkGateClears();
    void updateCurrentTask();

    // Hooks with their neutral defaults.
    std::vector<QuestRenderTarget*> renderers() const;
    int displayedScene() const;
    void showScene(int scene);
    void restoreScene(int scene);
    void showBanner(const QString& text, const BannerActions& actions = {});
    void showBannerAs(const QString& speaker, const QString& text, const BannerActions& actions = {});
    void reloadNotes();
    bool desktopVisible() const;

    void armClock();
    void armTimerCheck();
    bool quietAfterReturnGreeting(Date now) const;
    void setJourneyMotion(float motion);
    void bumpStreak();
    // The note with the id, copied (the store's list may change while the caller works).
    std::optional<WallNote> findNote(const QUuid& noteID) const;
    // A banner action that posts nimbreluneOpenWizardGate with the gate's page (empty: its default).
    BannerAction gateAction(const QString& label, const QString& page = {});
    BannerActions timeBoxActions(const QUuid& noteID, const QUuid& itemID);

    Services s_;
    DirectorMemory memory_;
    QuestBufferWriter writer_;
    QuestDirectorHooks hooks_;
    bool started_ = false;

    std::deque<PendingBanner> pending_;
    int sessionDaysAway_ = 0;
    bool returnGreeted_ = false;
    std::optional<Date> returnGreetedAt_;
    int lastSceneSeen_ = -2;  // matches no scene, so the first tick counts as a change
    // Each active quest's note and the scene it hides on, as the note overlays last drew them.
    std::vector<std::pair<QUuid, int>> lastQuestNotes_;
    std::map<QUuid, int> lastDone_;
    bool answeringNotes_ = false;  // within notesChanged, which refreshes the buffers at its end
    // The notes' forms and lines as the last pass over them began; nothing once the realm's stores
    // changed outside a pass, so that the next save is answered whole.
    std::optional<std::vector<NoteLines>> answeredLines_;
    QuestMoments moments_;
    int returnScene_ = -1;
    int celebrateScene_ = -1;
    int greetedPlace_ = -1;
};

}  // namespace nb
