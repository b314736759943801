#pragma once
// The quest director on the real realm stores and notes store (in-memory defaults, a fixed clock,
// a private hub, a virtual main queue), with fake renderers, a fake banner and fake sounds behind
// its hooks.

#include "RealmFakes.h"
#include "notes/NoteStore.h"
#include "notes/SceneSettingsStore.h"
#include "platform/MainQueue.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/QuestDirector.h"
#include "realm/QuestStore.h"
#include "realm/StoreNotes.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace nb::test {

class FakeTarget : public QuestRenderTarget {
public:
    QuestBuffer buffer{};
    int bufferSets = 0;
    float motion = 1.0f;
    int motionWrites = 0;
    int displayed = -1;
    void setQuestBuffer(const QuestBuffer& words) override {
        buffer = words;
        ++bufferSets;
    }
    float journeyMotion() const override { return motion; }
    void setJourneyMotion(float factor) override {
        motion = factor;
        ++motionWrites;
    }
    int displayedSceneIndex() const override { return displayed; }
};

class FakeSounds : public RealmSounds {
public:
    QStringList played;
    void play(const QString& name) override { played << name; }
};

// One line the director spoke through a banner hook.
struct Spoken {
    QString speaker;
    QString text;
    BannerActions actions;
    bool viaShowBannerAs = false;

    QStringList labels() const {
        QStringList out;
        for (const BannerAction& a : actions) out << a.label;
        return out;
    }
    // Presses the button with the label; fails the test when there is none.
    void press(const QString& label) const {
        for (const BannerAction& a : actions)
            if (a.label == label) return a.fn();
        ADD_FAILURE() << "no button " << label.toStdString();
    }
};

class DirectorRig : public ServiceRig {
public:
    explicit DirectorRig(DateContext context = utcDates())
        : ServiceRig(std::move(context), DateParts{2024, 3, 4, 9}) {}  // a Monday

    CustomizationWriter customization{*defaults, hub};  // the notes' and the scene settings' one writer
    NoteStore notes{customization, clock};
    SceneSettingsStore sceneSettings{customization};
    StoreNotes source{notes};
    MannaStore manna{*defaults, dates, hub};
    CampaignStore campaigns{*defaults, clock, hub, manna};
    QuestStore quests{*defaults, clock, dates, hub, source, manna, &campaigns};
    FakeSounds sounds;
    FakeTarget screenA, screenB;

    // What the hooks see and did.
    int scene = -1;
    bool visible = true;
    std::vector<int> shownScenes, restoredScenes;
    int reloads = 0;
    std::vector<Spoken> spoken;
    std::vector<QString> gateOpened;
    int questPanelOpened = 0;

    std::unique_ptr<QuestDirector> director;

    // Most tests start with the first introduction already given, so it does not speak first.
    bool introGiven = true;

    QuestDirector& make() {
        if (introGiven) defaults->set(DirectorMemory::introKey, true);
        manna.setCredit(&campaigns);
        campaigns.setQuests(&quests);
        director = std::make_unique<QuestDirector>(
            QuestDirector::Services{*defaults, clock, dates, hub, queue, notes, quests, manna, campaigns, sounds});
        QuestDirectorHooks h;
        h.renderers = [this] { return std::vector<QuestRenderTarget*>{&screenA, &screenB}; };
        h.displayedScene = [this] { return scene; };
        h.showScene = [this](int s) {
            shownScenes.push_back(s);
            scene = s;
        };
        h.restoreScene = [this](int s) {
            restoredScenes.push_back(s);
            scene = s;
        };
        h.showBanner = [this](const QString& text, const BannerActions& actions) {
            spoken.push_back({zizadoruvSpeaker, text, actions, false});
        };
        h.showBannerAs = [this](const QString& speaker, const QString& text, const BannerActions& actions) {
            spoken.push_back({speaker, text, actions, true});
        };
        h.reloadNotes = [this] { ++reloads; };
        h.desktopVisible = [this] { return visible; };
        director->setHooks(std::move(h));
        if (!observing_) {
            observing_ = true;
            hub.observe(notify::openWizardGate, &observerContext_,
                        [this](const QString& page) { gateOpened.push_back(page); });
            hub.observe(notify::openQuestPanel, &observerContext_, [this] { ++questPanelOpened; });
        }
        return *director;
    }
    QuestDirector& start() {
        if (!director) make();
        director->start();
        return *director;
    }

    // A checklist note with the items ("x " marks a done item); appended and saved.
    QUuid addList(const QString& title, const QStringList& items) {
        WallNote n;
        n.text = title;
        n.isChecklist = true;
        for (const QString& t : items) {
            const bool done = t.startsWith(QStringLiteral("x "));
            n.items.emplace_back(done ? t.mid(2) : t, done);
        }
        std::vector<WallNote> all = notes.notes();
        all.push_back(n);
        notes.setNotes(all);
        return n.id;
    }
    const WallNote& note(const QUuid& id) const {
        for (const WallNote& n : notes.notes())
            if (n.id == id) return n;
        throw std::runtime_error("no such note");
    }
    QUuid item(const QUuid& noteID, int index) const { return note(noteID).items.at(std::size_t(index)).id; }
    void tick(const QUuid& noteID, int index) { notes.toggleChecklistItem(noteID, item(noteID, index)); }
    Quest bind(const QUuid& noteID) {
        std::optional<Quest> q = quests.bind(noteID);
        EXPECT_TRUE(q);
        return q.value_or(Quest{});
    }
    Quest quest(const QUuid& id) const { return quests.quest(id).value_or(Quest{}); }

    // The main queue brings the director's 1 s tick round once, or its 5 s time-box check (with
    // five ticks), the wall clock held where the test set it.
    void nextTick() { queue.advance(QuestDirector::tickSeconds); }
    void nextTimerCheck() { queue.advance(QuestDirector::timerCheckSeconds); }

    // Lets the clock and the main queue run together, a second at a time.
    void run(double seconds) {
        for (double left = seconds; left > 0; left -= 1.0) {
            const double step = std::min(1.0, left);
            clock.advance(step);
            queue.advance(step);
        }
    }
    // The quest buffer the renderers get while `shown` is displayed, asked for as the controller
    // asks when the scene changes.
    QuestBuffer bufferOn(int shown) {
        const int kept = scene;
        scene = shown;
        director->refreshBuffers();
        scene = kept;
        return screenA.buffer;
    }
    // Turns a checklist note into a plain note, which folds its quest with a line.
    void makePlain(const QUuid& noteID) {
        std::vector<WallNote> all = notes.notes();
        for (WallNote& n : all)
            if (n.id == noteID) n.isChecklist = false;
        notes.setNotes(all);
    }
    // What the director keeps between launches, read as the next launch reads it.
    DirectorMemory memory() { return DirectorMemory(*defaults, dates); }

    QStringList texts() const {
        QStringList out;
        for (const Spoken& s : spoken) out << s.text;
        return out;
    }
    const Spoken& last() const {
        if (spoken.empty()) throw std::runtime_error("nothing spoken");
        return spoken.back();
    }

private:
    bool observing_ = false;
    QObject observerContext_;
};

class DirectorTest : public ::testing::Test, public DirectorRig {};

}  // namespace nb::test
