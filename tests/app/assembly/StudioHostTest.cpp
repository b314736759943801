// The studio window as the controller opens it: one window, made on first use and kept; the quit
// guard before it closes while exports run; the library's notice; the edge tab's window buttons.
#include "app/AppFakes.h"
#include "app/assembly/StudioHost.h"
#include "platform/Log.h"
#include "platform/Notifications.h"
#include "studio/views/StudioWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <gtest/gtest.h>

namespace nb {
namespace {

// Stands in for the router and records what the host asks of it. Tests set `running` to pretend
// that exports are under way; cancelExports() only counts and leaves that list as it is.
class FakeContent : public StudioContent {
public:
    QWidget* makeView() override {
        ++views;
        return new QLabel("view");
    }
    StudioScreen current() const override { return screen; }
    void navigate(StudioScreen s) override {
        screen = s;
        navigations.push_back(s);
    }
    void openNotesStudio() override { ++notesStudios; }
    std::vector<RunningExport> runningExports() const override { return running; }
    void cancelExports() override { ++cancels; }
    void openLibraryIfClosed() override {}
    void setIsochronic(bool) override {}
    void playStopSession() override {}

    int views = 0, cancels = 0, notesStudios = 0;
    StudioScreen screen = StudioScreen::binaural;
    std::vector<StudioScreen> navigations;
    std::vector<RunningExport> running;
};

// `host` is declared last because it is given the content, the hub and callbacks that use the
// counters: it is built after them and destroyed before them. The callbacks hold `this`, so a rig
// must not be copied or moved.
struct HostRig {
    NotificationHub hub;
    FakeContent content;
    int closings = 0, asked = 0;
    // Read at the moment the question is asked, so a test can change the answer between two
    // attempts to close.
    QuitAnswer answer = QuitAnswer::keepExporting;
    StudioHost host;
    explicit HostRig(QStringList args = {})
        : host(content, hub, std::move(args), [this] { ++closings; }, [this](const QuitQuestion&) {
              ++asked;
              return answer;
          }) {}
};

TEST(StudioHost, TheNotesStudioOpensTheWindowOnTheSettingsAndAsksTheRouterOnce) {
    HostRig rig;
    rig.host.openNotesStudio();
    ASSERT_NE(rig.host.window(), nullptr);
    // The fake's openNotesStudio() does not change its screen, so the host itself has to see to
    // the settings being shown.
    EXPECT_TRUE(rig.host.showsSettings());
    EXPECT_EQ(rig.content.notesStudios, 1);
}

TEST(StudioHost, OneWindowMadeOnFirstUseAndKept) {
    HostRig rig;
    rig.host.closeWindow();  // never made: nothing happens
    rig.host.minimizeWindow();
    EXPECT_EQ(rig.host.window(), nullptr);

    rig.host.show(StudioScreen::planner);
    StudioWindow* first = rig.host.window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(rig.host.showsSettings());
    rig.host.show(StudioScreen::settings);
    EXPECT_EQ(rig.host.window(), first);
    // Two calls of show() but one view: the second only navigates in the window that is already
    // there.
    EXPECT_EQ(rig.content.views, 1);
    EXPECT_EQ(rig.content.navigations, (std::vector<StudioScreen>{StudioScreen::planner, StudioScreen::settings}));
    EXPECT_TRUE(rig.host.showsSettings());

    rig.host.closeWindow();
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(rig.host.showsSettings());  // closed, though the screen is still settings
    EXPECT_EQ(rig.closings, 1);
    EXPECT_EQ(rig.host.window(), first);  // kept while closed
}

TEST(StudioHost, ClosingWhileAnExportRunsAsksFirst) {
    HostRig rig;
    rig.host.show(StudioScreen::binaural);
    rig.content.running = {{RunningExport::Kind::audio, 0.5}};
    EXPECT_EQ(rig.host.runningExports(), std::vector<QString>{"Audio export — 50% done"});
    rig.host.closeWindow();
    EXPECT_EQ(rig.asked, 1);
    EXPECT_TRUE(rig.host.window()->isVisible());  // kept exporting
    EXPECT_EQ(rig.content.cancels, 0);
    rig.answer = QuitAnswer::discard;
    rig.host.closeWindow();
    EXPECT_FALSE(rig.host.window()->isVisible());
    EXPECT_EQ(rig.content.cancels, 1);
    // Two attempts to close but one closing: the refused attempt did not reach the callback.
    EXPECT_EQ(rig.closings, 1);
}

TEST(StudioHost, ZoomOpensTheStudioOnItsLastScreenWhenClosed) {
    HostRig rig;
    // Set directly and not through navigate(), so the list of navigations is still empty when the
    // window is zoomed.
    rig.content.screen = StudioScreen::quickKeys;
    rig.host.zoomWindow();
    ASSERT_NE(rig.host.window(), nullptr);
    EXPECT_TRUE(rig.host.window()->isVisible());
    EXPECT_EQ(rig.content.navigations, std::vector<StudioScreen>{StudioScreen::quickKeys});
    rig.host.zoomWindow();  // open: zooms, no new navigation
    EXPECT_TRUE(rig.host.window()->isMaximized());
    EXPECT_EQ(rig.content.navigations.size(), 1u);
}

TEST(StudioHost, TheWindowIdIsLoggedOnlyForTheExportOptions) {
    std::vector<QString> logged;
    setLogSink([&](const QString& line) { logged.push_back(line); });
    {
        // Both hosts write to the same sink and only the second has an export option, so the
        // single line expected below must be its own.
        HostRig plain;
        plain.host.show(StudioScreen::binaural);
        HostRig exporting({"nimbrelune", "--open-export"});
        exporting.host.show(StudioScreen::videoExport);
    }
    // The sink holds a reference to `logged`, so it is taken down before that list goes out of
    // scope.
    setLogSink(nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(logged[0].startsWith("EXPORT_WINDOW_ID=")) << logged[0].toStdString();
}

TEST(StudioHost, TheLibraryNoticeFollowsTheLibraryState) {
    HostRig rig;
    rig.hub.post(notify::libraryToggled, true);  // no window yet: nothing
    rig.host.show(StudioScreen::binaural);
    const QSize before = rig.host.window()->size();
    rig.hub.post(notify::libraryToggled, false);  // closed: the window keeps its size
    // Turns the event loop once, so that a resize started by the notice would have a chance to
    // show.
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.host.window()->size(), before);
    rig.hub.post(notify::libraryToggled, true);
    // The size changes over time, so events are processed until it first differs, for two seconds
    // at most. The final size is not checked, only that the window has started to change.
    QElapsedTimer animating;
    animating.start();
    while (rig.host.window()->size() == before && animating.elapsed() < 2000) QCoreApplication::processEvents();
    EXPECT_NE(rig.host.window()->size(), before);
}

TEST(StudioRoutes, TheNotesStudioNoticeOpensTheNotesStudioAtOnce) {
    test::ControllerRig rig;
    test::FakeStudio studio(rig.steps);
    AppController::Neighbours n;
    n.studio = &studio;
    auto c = rig.make(n);
    c->launch();
    rig.hub.post(notify::openNotesStudio);
    // No queue is run between the notice and this check, so the controller must act within the
    // post itself. Looking at the last step also means that nothing else may be recorded after it.
    EXPECT_EQ(rig.steps.list.back(), "notes studio");
    EXPECT_EQ(studio.current(), StudioScreen::settings);
}

}  // namespace
}  // namespace nb
