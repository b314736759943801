/*
 * Stands in for the services around an AppController, so a test can drive one without a real
 * desktop, tray or timers. Most fakes append text to one Steps list as they are called, which lets
 * a test check the order of calls across services; other calls only bump a counter or store a
 * value. Handlers given to the fakes are kept and run only when a test runs them, for instance
 * through fire(), trigger() or answer(). Public fields hold the answers the fakes give, so set
 * them before the controller asks. ControllerRig owns the list and the fakes that make() passes as
 * services; the remaining fakes are made by the test.
 */
#pragma once
// Fakes of the controller's services; each records what it was asked, in one shared step list.

#include "app/controller/AppController.h"
#include "app/controller/ShellServices.h"
#include "app/controller/StatusMenuModel.h"
#include "notes/CustomizationStores.h"
#include "notes/NoteServices.h"
#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "scenes/SceneRenderer.h"
#include "support/ServiceRig.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nb::test {

// Tests see the exact strings, so rewording a step in a fake changes what they have to expect.
struct Steps {
    std::vector<std::string> list;
    void add(std::string s) { list.push_back(std::move(s)); }
};

class FakeTimers : public RepeatingTimers {
public:
    explicit FakeTimers(Steps& steps) : steps_(steps) {}
    void every(double seconds, QObject* context, std::function<void()> tick) override {
        // QString::number writes 60 as "60" and 0.5 as "0.5", where std::to_string would pad them
        // with zeros.
        steps_.add("timer " + QString::number(seconds).toStdString());
        timers_.push_back({seconds, context, std::move(tick)});
    }
    // Runs one tick of every timer with this interval.
    void fire(double seconds) {
        // The interval is compared exactly, so pass the same value the timer was registered with.
        // A timer whose context has been destroyed is skipped.
        for (auto& t : timers_)
            if (t.seconds == seconds && t.context) t.tick();
    }
    // Counts registrations, including those whose context is gone by now.
    int count(double seconds) const {
        int n = 0;
        for (auto& t : timers_) n += t.seconds == seconds;
        return n;
    }

private:
    struct Timer {
        double seconds;
        // Becomes null by itself when the object is destroyed, which is how fire() knows to leave
        // the timer out.
        QPointer<QObject> context;
        std::function<void()> tick;
    };
    Steps& steps_;
    std::vector<Timer> timers_;
};

// Counts itself in and out through a pointer to a number kept by the host, so a test can see
// whether surfaces were released. The host has to outlive its surfaces, because the destructor
// still writes to that number.
class FakeSurface : public WallpaperSurface {
public:
    FakeSurface(std::uint32_t id, QRect geometry, int* alive) : id_(id), geometry_(geometry), alive_(alive) {
        ++*alive_;
    }
    ~FakeSurface() override { --*alive_; }
    void setPaused(bool paused) override { paused_ = paused; }
    bool paused() const override { return paused_; }
    void redraw() override { ++redraws; }
    void reloadNotes() override { ++reloads; }
    void setNotesHidden(bool hidden) override { notesHidden = hidden; }
    std::uint32_t windowId() const override { return id_; }
    QRect geometry() const override { return geometry_; }

    int reloads = 0;
    int redraws = 0;
    bool notesHidden = false;

private:
    bool paused_ = false;
    std::uint32_t id_;
    QRect geometry_;
    int* alive_;
};

class FakeHost : public WallpaperHost {
public:
    explicit FakeHost(Steps& steps) : steps_(steps) {}

    std::vector<ScreenInfo> screens() const override { return screenList; }
    std::unique_ptr<SceneRenderer> makeRenderer() override {
        // Noted before the failure check, so a failed attempt shows in the steps too.
        steps_.add("make renderer");
        if (failRenderer) return nullptr;
        // The renderer reads the host's clock field through this pointer each time it asks, so
        // changing the field moves time for renderers already made. The host must outlive them.
        double* t = &clock;
        return std::make_unique<SceneRenderer>([t] { return *t; });
    }
    // The renderer is ignored. Ids count up from nextId, so the first surface gets 100 and the
    // next 101, and lastScale keeps only the latest scale.
    std::unique_ptr<WallpaperSurface> present(const ScreenInfo& screen, SceneRenderer&, double scale) override {
        steps_.add("present " + screen.name.toStdString());
        lastScale = scale;
        return std::make_unique<FakeSurface>(nextId++, screen.geometry, &aliveSurfaces);
    }
    bool desktopIsForeground(const std::vector<const WallpaperSurface*>&) override {
        ++foregroundAsks;
        return desktopFront;
    }
    std::vector<bool> surfacesVisible(const std::vector<const WallpaperSurface*>& ours) override {
        std::vector<bool> v = visible;
        // Surfaces the test said nothing about count as visible, and extra entries are cut. With
        // visible set to {false} and three surfaces the answer is false, true, true. It works on a
        // copy, so the field stays as the test set it.
        v.resize(ours.size(), true);
        return v;
    }

    static ScreenInfo screen(QString name, QRect geometry) {
        ScreenInfo s;
        s.name = std::move(name);
        s.geometry = geometry;
        // The whole screen is available, as if no panel or taskbar took a part of it.
        s.availableGeometry = geometry;
        return s;
    }

    // Changing this list tells nobody; to announce the change, a test also runs the screens
    // handler kept in FakeEvents.
    std::vector<ScreenInfo> screenList{screen("A", {0, 0, 1920, 1080})};
    bool failRenderer = false;
    bool desktopFront = true;
    std::vector<bool> visible;
    int foregroundAsks = 0;
    int aliveSurfaces = 0;
    double lastScale = 0;
    double clock = 1000;  // the renderers' time source
    std::uint32_t nextId = 100;

private:
    Steps& steps_;
};

// Keeps one handler per event; registering again replaces the earlier one. The context object is
// ignored, so a handler stays callable after its context is gone. Calling one that was never
// registered throws std::bad_function_call.
class FakeEvents : public SystemEvents {
public:
    explicit FakeEvents(Steps& steps) : steps_(steps) {}
    void onScreensChanged(QObject*, std::function<void()> h) override {
        steps_.add("observe screens");
        screens = std::move(h);
    }
    void onScreensSleep(QObject*, std::function<void()> h) override {
        steps_.add("observe sleep");
        sleep = std::move(h);
    }
    void onScreensWake(QObject*, std::function<void()> h) override {
        steps_.add("observe wake");
        wake = std::move(h);
    }
    std::function<void()> screens, sleep, wake;

private:
    Steps& steps_;
};

class FakeStatusItem : public StatusItemHost {
public:
    explicit FakeStatusItem(Steps& steps) : steps_(steps) {}
    bool create(const QString& t) override {
        steps_.add("status item");
        title_ = t;
        // The step and the title are recorded even when the answer is that there is no tray.
        return trayAvailable;
    }
    void setTitle(const QString& t) override {
        steps_.add("title " + t.toStdString());
        title_ = t;
    }
    QString title() const override { return title_; }
    void setMenu(std::vector<MenuRow> r) override {
        steps_.add("status menu");
        rows = std::move(r);
        ++builds;
    }
    // Replaces the rows without adding a step, so only the counter tells an update from a build by
    // setMenu().
    void updateMenu(const std::vector<MenuRow>& r) override {
        rows = r;
        ++updates;
    }
    // True from the first setMenu() on; closing or updating the menu does not change it.
    bool hasMenu() const override { return builds > 0; }
    void closeMenu() override { ++closes; }
    void setMenuWillOpen(std::function<void(const QString&)> h) override { willOpen = std::move(h); }

    // Runs a row's action (or an excludable row's primary action / box) by id.
    void trigger(const QString& id) const {
        const MenuRow* r = findRow(rows, id);
        // A failed assertion leaves only this helper, not the test that called it, which runs on
        // with the failure recorded.
        ASSERT_NE(r, nullptr) << id.toStdString();
        // A copy: the action may replace the rows it came from.
        std::function<void()> fn = r->row ? r->row->onPrimary : r->action;
        fn();
    }
    void toggleBox(const QString& id) const {
        const MenuRow* r = findRow(rows, id);
        ASSERT_NE(r, nullptr) << id.toStdString();
        // Meant for rows that have row set: unlike trigger(), there is no plain action to fall
        // back on.
        std::function<void()> fn = r->row->onToggleExclude;
        fn();
    }
    bool checked(const QString& id) const {
        const MenuRow* r = findRow(rows, id);
        // An id that is not in the menu also gives false, so false alone does not prove that the
        // row exists.
        return r && r->checked;
    }

    bool trayAvailable = true;
    std::vector<MenuRow> rows;
    int builds = 0, updates = 0, closes = 0;
    std::function<void(const QString&)> willOpen;

private:
    Steps& steps_;
    QString title_;
};

class FakeNotifier : public ReminderNotifier {
public:
    void requestPermission(std::function<void(bool)> answer) override {
        ++requests;
        // Holds one answer at a time: a second request before answer() replaces the first.
        pending = std::move(answer);
    }
    void post(const ReminderNotice& n) override { posted.push_back(n); }
    void answer(bool granted) {
        // The callback is taken out and pending cleared before the call, so if it asks for
        // permission again, the new request is kept. The explicit clearing is needed because a
        // moved-from std::function is not guaranteed to be empty. With nothing pending, answer()
        // does nothing.
        auto fn = std::move(pending);
        pending = {};
        if (fn) fn(granted);
    }
    int requests = 0;
    std::function<void(bool)> pending;
    std::vector<ReminderNotice> posted;
};

class FakeTodayPin : public TodayPin {
public:
    explicit FakeTodayPin(Steps& steps) : steps_(steps) {}
    void setAutoPinToday(bool) override {}
    void refreshTodayPin() override {
        steps_.add("today pin");
        ++refreshes;
    }
    int refreshes = 0;

private:
    Steps& steps_;
};

class FakeDirector : public QuestDirectorLink {
public:
    explicit FakeDirector(Steps& steps) : steps_(steps) {}
    void setHooks(QuestDirectorHooks h) override {
        steps_.add("director hooks");
        hooks = std::move(h);
    }
    void start() override { steps_.add("director start"); }
    // Counted but not put in the step list, unlike the other two calls.
    void refreshBuffers() override { ++refreshes; }
    QuestDirectorHooks hooks;
    int refreshes = 0;

private:
    Steps& steps_;
};

// The visibility answers come only from the fields: showQuestLedger() adds a step but does not
// raise windowUp.
class FakeRealm : public RealmWindows {
public:
    explicit FakeRealm(Steps& steps) : steps_(steps) {}
    bool anyVisible() const override { return windowUp; }
    bool realmMenuVisible() const override { return menuUp; }
    void setBallVisible(bool v) override { ball = v; }
    void showQuestLedger() override { steps_.add("quest ledger"); }
    void dismissBall() override {
        ++dismissals;
        ball = false;
    }
    void setFocusHandlers(std::function<void(int)> ledger, std::function<void(int)> gate) override {
        steps_.add("realm focus");
        ledgerFocus = std::move(ledger);
        gateFocus = std::move(gate);
    }
    bool windowUp = false, menuUp = false;
    // Empty until the ball is first shown, hidden or dismissed. Dismissing also leaves false here,
    // so dismissals tells it from a plain hide.
    std::optional<bool> ball;
    int dismissals = 0;
    std::function<void(int)> ledgerFocus, gateFocus;

private:
    Steps& steps_;
};

class FakeStudio : public StudioService {
public:
    explicit FakeStudio(Steps& steps) : steps_(steps) {}
    // Settings count as shown either through the flag or because the current screen is settings,
    // so clearing the flag alone may not be enough.
    bool showsSettings() const override { return onSettings || screen == StudioScreen::settings; }
    void show(StudioScreen s) override {
        // The step holds the enumerator's number, so reordering StudioScreen changes the expected
        // text.
        steps_.add("studio " + std::to_string(int(s)));
        screen = s;
    }
    void openNotesStudio() override {
        steps_.add("notes studio");
        screen = StudioScreen::settings;
    }
    StudioScreen current() const override { return screen; }
    // Moves to the screen silently, where show() also adds a step.
    void navigate(StudioScreen s) override { screen = s; }
    void openLibraryIfClosed() override { steps_.add("library"); }
    void setIsochronic(bool tempo) override { steps_.add(tempo ? "iso tempo" : "iso"); }
    void playStopSession() override { steps_.add("play/stop"); }
    void setContentSize(const QSize& s) override {
        steps_.add("size " + std::to_string(s.width()) + "x" + std::to_string(s.height()));
    }
    std::vector<QString> runningExports() const override { return {}; }
    bool confirmDiscardExports(const QString&) override { return allowQuit; }
    bool onSettings = false;
    bool allowQuit = true;
    StudioScreen screen = StudioScreen::binaural;

private:
    Steps& steps_;
};

// A controller on fakes, with an in-memory defaults domain and a fixed clock: Saturday 9 May 2026,
// 08:13:20 in Berlin.
struct ControllerRig : ServiceRig {
    ControllerRig()
        : ServiceRig(DateContext(QStringLiteral("Europe/Berlin"), QStringLiteral("en_US")), DateParts{2026, 5, 9, 8, 13, 20}) {}

    // Declared before the fakes because they keep a reference to it; members are destroyed in
    // reverse order, so it also outlives them.
    Steps steps;
    std::unique_ptr<CustomizationStores> store;
    FakeTimers timers{steps};
    FakeHost host{steps};
    FakeEvents events{steps};
    FakeStatusItem status{steps};
    FakeNotifier notifier;
    int terminations = 0;

    // The controller is given references into this rig and a callback that captures it, so destroy
    // the controller before the rig, and do not move the rig in between.
    std::unique_ptr<AppController> make(AppController::Neighbours n = {}, QStringList args = {},
                                        bool noPause = false) {
        // Built on the first call, so a test can fill the defaults beforehand or put in a store of
        // its own. Later calls reuse it, and a second controller then works on the same store, as
        // after a restart.
        if (!store) store = std::make_unique<CustomizationStores>(*defaults, clock, hub);
        return std::make_unique<AppController>(
            AppController::Services{*defaults, clock, dates, hub, queue, store->notes, store->sceneSettings,
                                    store->modes, timers, host, events, status, notifier,
                                    [this] { ++terminations; }},
            n, std::move(args), noPause);
    }
};

}  // namespace nb::test
