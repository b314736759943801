// The director's construction, hooks, start-up, its 1.0 s clock, the greetings, the queue of
// banners held back while the realm is out of view, and the end of a celebration.

#include "realm/QuestDirector.h"

#include "notes/NoteStore.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/QuestStore.h"

#include <QPointer>

#include <algorithm>

namespace nb {

QuestDirector::QuestDirector(Services services, QObject* parent)
    : QObject(parent), s_(services), memory_(s_.defaults, s_.dates),
      writer_(s_.quests, s_.campaigns, s_.manna, s_.defaults) {}

QuestDirector::~QuestDirector() { s_.hub.removeAll(this); }

// ---- Hooks, with their neutral defaults -----------------------------------------------------------

std::vector<QuestRenderTarget*> QuestDirector::renderers() const {
    return hooks_.renderers ? hooks_.renderers() : std::vector<QuestRenderTarget*>{};
}

int QuestDirector::displayedScene() const { return hooks_.displayedScene ? hooks_.displayedScene() : -1; }

void QuestDirector::showScene(int scene) {
    if (hooks_.showScene) hooks_.showScene(std::clamp(scene, 0, catalogue::sceneCount - 1));
}

void QuestDirector::restoreScene(int scene) {
    if (hooks_.restoreScene) hooks_.restoreScene(std::clamp(scene, 0, catalogue::sceneCount - 1));
}

void QuestDirector::showBanner(const QString& text, const BannerActions& actions) {
    if (hooks_.showBanner) hooks_.showBanner(text, actions);
}

void QuestDirector::showBannerAs(const QString& speaker, const QString& text, const BannerActions& actions) {
    if (hooks_.showBannerAs) hooks_.showBannerAs(speaker, text, actions);
}

void QuestDirector::reloadNotes() {
    if (hooks_.reloadNotes) hooks_.reloadNotes();
}

bool QuestDirector::desktopVisible() const { return hooks_.desktopVisible ? hooks_.desktopVisible() : true; }

BannerAction QuestDirector::gateAction(const QString& label, const QString& page) {
    QPointer<QuestDirector> self(this);
    return BannerAction{label, [self, page] {
                            if (!self) return;
                            self->s_.hub.post(notify::openWizardGate, page);
                        }};
}

std::optional<WallNote> QuestDirector::findNote(const QUuid& noteID) const {
    for (const WallNote& n : s_.notes.notes())
        if (n.id == noteID) return n;
    return std::nullopt;
}

// ---- Start and the clocks ---------------------------------------------------------------------------

void QuestDirector::start() {
    if (started_) return;
    started_ = true;
    // The hub drops these observers together with the director.
    // Notes only: a save of the scene settings changes no quest. The store drops the connection
    // together with the director.
    connect(&s_.notes, &NoteStore::notesSaved, this, [this] { notesChanged(); });
    s_.hub.observe(notify::questsChanged, this, [this] { questsChanged(); });
    // What a pass reads beside the notes: changed outside a pass (a quest bound, a campaign's
    // numbers, the ledger), it is answered at the next save of the notes, whatever that changed.
    for (const Notice<void>* notice : {&notify::questsChanged, &notify::campaignChanged, &notify::mannaChanged})
        s_.hub.observe(*notice, this, [this] {
            if (!answeringNotes_) answeredLines_.reset();
        });
    armClock();
    armTimerCheck();

    // Taken before the first tick marks today as seen, so a long absence is seen whole.
    sessionDaysAway_ = s_.manna.daysSinceLastSeen(s_.clock.now());
    // Ticks made while the program was not running are neither celebrated nor paid.
    seedDoneCounts();

    const std::optional<SavedCampaign>& campaign = s_.campaigns.current();
    if (campaign && campaign->sideQuest) {
        const std::optional<Quest> side = s_.quests.questForNote(campaign->sideQuest->noteID);
        if (!side || side->completedAt) s_.campaigns.endSideQuest();  // the wallpaper is not moved
    }
    refreshBuffers();
}

void QuestDirector::armClock() {
    // The queue drops the call once the director is gone.
    s_.queue.after(tickSeconds, this, [this] {
        armClock();
        clockTick();
    });
}

void QuestDirector::armTimerCheck() {
    s_.queue.after(timerCheckSeconds, this, [this] {
        armTimerCheck();
        checkElapsedTimers();
    });
}

bool QuestDirector::quietAfterReturnGreeting(Date now) const {
    return returnGreetedAt_ && now - *returnGreetedAt_ < greetingQuietSeconds;
}

void QuestDirector::clockTick() {
    const int scene = displayedScene();
    if (scene != lastSceneSeen_) {
        lastSceneSeen_ = scene;
        // Notes bound to a quest hide while their own quest scene shows.
        if (!s_.quests.active().empty()) reloadNotes();
    }
    if (realmScenes::all.contains(scene) || moments_.celebrateStart) {
        refreshBuffers();
        // The journey scenes walk slowly while no time-box runs and nothing is celebrated.
        const bool busy = !s_.quests.runningTimers().empty() || moments_.celebrateStart;
        setJourneyMotion(busy ? fullJourney : slowJourney);
        wakelandsDisplayed(scene);
        if (!quietAfterReturnGreeting(s_.clock.now())) placeGreeting(scene);
    }
    checkCelebrationEnd();
    checkReturnGreeting();
    checkMissedDeadlines();
    flushPending();
    // A day counts as seen only when the user had the realm in view.
    if (desktopVisible()) s_.manna.noteSeenToday(s_.clock.now());
}

void QuestDirector::setJourneyMotion(float motion) {
    for (QuestRenderTarget* r : renderers())
        if (r && r->journeyMotion() != motion) r->setJourneyMotion(motion);
}

// ---- Speaking now or when the realm is next in view ---------------------------------------------------

void QuestDirector::showWhenLooking(const QString& text, BannerActions actions, std::function<bool()> stillDue) {
    if (desktopVisible()) {
        if (!stillDue || stillDue()) showBanner(text, actions);
        return;
    }
    pending_.push_back(PendingBanner{text, std::move(actions), std::move(stillDue)});
    while (pending_.size() > std::size_t(maxPending)) pending_.pop_front();
}

void QuestDirector::flushPending() {
    if (!desktopVisible()) return;
    while (!pending_.empty()) {
        PendingBanner next = std::move(pending_.front());
        pending_.pop_front();
        if (next.stillDue && !next.stillDue()) continue;
        showBanner(next.text, next.actions);
        return;
    }
}

// ---- Greetings --------------------------------------------------------------------------------------

void QuestDirector::checkReturnGreeting() {
    if (returnGreeted_ || sessionDaysAway_ < 2 || !desktopVisible()) return;
    const Date now = s_.clock.now();
    returnGreeted_ = true;
    returnGreetedAt_ = now;
    pending_.clear();

    int overdue = 0;
    for (const Quest& q : s_.quests.active()) {
        if (!q.deadline || !(*q.deadline < now) || q.completedAt) continue;
        const QuestStore::Progress p = s_.quests.progress(q);
        if (p.total >= 1 && p.done < p.total) ++overdue;
    }
    QString text;
    if (overdue == 0) {
        text = QStringLiteral("You were away; the realm kept. Everything is where you left it.");
    } else {
        text = QStringLiteral("The storm passed while you were away. ");
        text += overdue == 1 ? QStringLiteral("One road is") : QString::number(overdue) + QStringLiteral(" roads are");
        text += QStringLiteral(" still where you left ");
        text += overdue == 1 ? QStringLiteral("it") : QStringLiteral("them");
        text += QStringLiteral(" — nothing was lost.");
    }
    showBanner(text);
}

void QuestDirector::wakelandsDisplayed(int scene) {
    if (!realmScenes::maps.contains(scene) || memory_.introGiven() || !desktopVisible()) return;
    memory_.setIntroGiven();  // once per user, ever
    showBanner(QStringLiteral("I am the Zizadoruv. Every road in this realm was somebody's list — walked, or waiting."));
    s_.queue.after(secondIntroDelay, this, [this] {
        showWhenLooking(QStringLiteral("Make a list. Give it a deadline, and tell me what you get when it's done. "
                                       "I will draw you a map."),
                        {gateAction(QStringLiteral("Begin my first quest"), QStringLiteral("guide"))},
                        // A quest written meanwhile (the guide often is) makes the invitation moot.
                        [this] { return s_.quests.active().empty(); });
    });
}

void QuestDirector::placeGreeting(int scene) {
    if (scene != realmScenes::mines && scene != realmScenes::valley) {
        greetedPlace_ = -1;
        return;
    }
    if (scene == greetedPlace_) return;  // each arrival greets once
    if (!desktopVisible()) return;       // the greeting comes on a later tick
    greetedPlace_ = scene;
    const auto& stages = WizardRealm::stages();
    if (scene == realmScenes::valley) {
        showBanner(stages[realmScenes::valleyPlace].prompts.start);
        return;
    }
    const std::optional<SavedCampaign>& c = s_.campaigns.current();
    const bool thirdRunning = c && c->campaignNumber >= 3 && !c->completedAt;
    const MapPrompts& mines = stages[realmScenes::minesPlace].prompts;
    showBannerAs(tolliver, thirdRunning ? mines.start : mines.mid);
}

// ---- The end of a celebration ---------------------------------------------------------------------------

void QuestDirector::checkCelebrationEnd() {
    if (!moments_.celebrateStart) return;
    if (returnScene_ >= 0 && celebrateScene_ >= 0 && displayedScene() != celebrateScene_) {
        // The user moved the wallpaper elsewhere meanwhile: nothing is restored.
        returnScene_ = -1;
        moments_.celebrateStart.reset();
        moments_.celebrateQuest.reset();
        return;
    }
    if (s_.clock.now() - *moments_.celebrateStart > celebrationSeconds) {
        moments_.celebrateStart.reset();
        moments_.celebrateQuest.reset();
        if (returnScene_ >= 0) {
            const int scene = returnScene_;
            returnScene_ = -1;
            restoreScene(scene);
        }
    }
}

// ---- The quest buffer -------------------------------------------------------------------------------------

void QuestDirector::refreshBuffers() {
    const std::optional<QuestBuffer> words = writer_.forScene(displayedScene(), s_.clock.now(), moments_);
    if (!words) return;  // not a realm scene: the renderers keep what they have
    for (QuestRenderTarget* r : renderers())
        if (r) r->setQuestBuffer(*words);
}

}  // namespace nb
