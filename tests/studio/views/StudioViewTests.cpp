/*
 * Drives a StudioView in a shown window and checks it against the router behind it. Each test
 * calls make() on a fresh ViewRig first, since the lookups read the view it builds. Screens then
 * change through clicks, Ctrl+[, direct router calls or a posted notice, and the router's stack is
 * compared with the title, the buttons and the content widget. A replaced widget can be expected
 * gone only after settle().
 */
#include "studio/StudioTestSupport.h"
#include "studio/views/StudioView.h"
#include "support/ScreenRig.h"
#include "ui/Surfaces.h"

#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace nb::test {
namespace {

using S = StudioScreen;

QString plainName(StudioScreen screen) { return QStringLiteral("screen %1").arg(int(screen)); }

QWidget* plainScreen(StudioScreen screen) {
    auto* widget = new QWidget;
    widget->setObjectName(plainName(screen));
    return widget;
}

QWidget* plainScreens(StudioScreen screen, StudioShellModel&) { return plainScreen(screen); }

struct ViewRig : StudioRig {
    std::unique_ptr<StudioView> view;

    // Without a factory of the test's own, each screen is a plain widget named after it.
    StudioView& make(StudioContentFactory content = plainScreens) {
        view = std::make_unique<StudioView>(router, router.binaural(), services(), std::move(content));
        // Later checks depend on showing: isVisible() stays false for a child of a hidden window,
        // and pressBack() needs the window handle that showing creates.
        showAt(*view, {880, 600});
        return *view;
    }
    ui::Chip* button(const char* name) const { return view->findChild<ui::Chip*>(QString::fromLatin1(name)); }
    bool shown(const char* name) const { return button(name)->isVisible(); }
    QString title() const { return view->findChild<QLabel*>(QStringLiteral("title"))->text(); }
    // Ctrl+[ as the window system delivers it: shortcuts first, then the focused widget.
    void pressBack() {
        QTest::keyClick(view->windowHandle(), Qt::Key_BracketLeft, Qt::ControlModifier);
        settle();
    }
};

TEST(StudioView, FreshWindowShowsTheGeneratorWithVideoAndSettings) {
    ViewRig rig;
    rig.make();
    EXPECT_EQ(rig.title(), QStringLiteral("Binaural Generator"));
    EXPECT_FALSE(rig.shown("back"));
    EXPECT_FALSE(rig.shown("generator"));
    EXPECT_TRUE(rig.shown("video"));
    EXPECT_TRUE(rig.shown("settings"));
    EXPECT_EQ(rig.button("settings")->property("symbol").toString(), QStringLiteral("gearshape"));
    EXPECT_EQ(rig.view->content()->objectName(), plainName(S::binaural));
    EXPECT_GE(rig.view->minimumSize().width(), 560);
    EXPECT_GE(rig.view->minimumSize().height(), 400);
}

TEST(StudioView, ButtonsAndBackMoveBetweenScreens) {
    ViewRig rig;
    rig.make();
    click(rig.button("video"));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments;
    // a one-entry Stack needs none.
    EXPECT_EQ(rig.router.stack(), (Stack{S::binaural, S::videoExport}));
    EXPECT_EQ(rig.title(), QStringLiteral("Export Video"));
    EXPECT_TRUE(rig.shown("back"));
    EXPECT_FALSE(rig.shown("video"));
    EXPECT_EQ(rig.button("generator")->title(), QStringLiteral("Binaural"));

    // Settings goes on top of the video screen rather than replacing it, so back uncovers
    // videoExport and not the generator.
    click(rig.button("settings"));
    EXPECT_EQ(rig.router.stack(), (Stack{S::binaural, S::videoExport, S::settings}));
    EXPECT_FALSE(rig.shown("settings"));

    click(rig.button("back"));
    EXPECT_EQ(rig.router.stack(), (Stack{S::binaural, S::videoExport}));
    click(rig.button("generator"));
    EXPECT_EQ(rig.router.stack(), Stack{S::binaural});
    EXPECT_FALSE(rig.shown("back"));
}

TEST(StudioView, GeneratorButtonAndTitleFollowTheMode) {
    ViewRig rig;
    rig.make();
    rig.router.binaural().setGenMode(GeneratorMode::producer);
    EXPECT_EQ(rig.title(), QStringLiteral("Producer Mode"));
    rig.router.show(S::planner);
    // In producer mode the button reads Generator, where the default mode of the test above gives
    // Binaural.
    EXPECT_EQ(rig.button("generator")->title(), QStringLiteral("Generator"));
    EXPECT_EQ(rig.button("generator")->property("symbol").toString(), QStringLiteral("waveform"));
}

TEST(StudioView, CtrlBracketGoesBackOnlyWhileBackIsThere) {
    ViewRig rig;
    rig.make();
    int published = 0;
    // Counts stack changes, so a Ctrl+[ that does nothing is told apart from one that publishes
    // the same stack again.
    QObject::connect(&rig.router, &StudioRouter::stackChanged, [&] { ++published; });
    rig.pressBack();
    EXPECT_EQ(published, 0);
    EXPECT_EQ(rig.router.stack(), Stack{S::binaural});

    rig.router.show(S::settings);
    rig.router.show(S::quickKeys);
    rig.pressBack();
    EXPECT_EQ(rig.router.stack(), (Stack{S::binaural, S::settings}));
    rig.pressBack();
    EXPECT_EQ(rig.router.stack(), Stack{S::binaural});
    rig.pressBack();
    EXPECT_EQ(rig.router.stack(), Stack{S::binaural});
    // Two show() calls and two working presses make 4; the first and last presses, with the
    // generator alone on the stack, add nothing.
    EXPECT_EQ(published, 4);
}

TEST(StudioView, ContentComesFromTheFactoryOncePerScreen) {
    ViewRig rig;
    std::vector<S> asked;
    // The return type is spelled out because the branches return different pointer types, QWidget*
    // and QPushButton*, which a lambda cannot deduce together.
    rig.make([&](S screen, StudioShellModel& shell) -> QWidget* {
        asked.push_back(screen);
        if (screen != S::settings) return plainScreen(screen);
        auto* settings = new QPushButton(QStringLiteral("Quick Keys…"));
        settings->setObjectName(QStringLiteral("settingsScreen"));
        QObject::connect(settings, &QPushButton::clicked, &shell, [&shell] { shell.openQuickKeys(); });
        return settings;
    });
    EXPECT_EQ(rig.view->content()->objectName(), plainName(S::binaural));
    rig.router.binaural().setGenMode(GeneratorMode::isochronic);  // a new title, the same screen
    click(rig.button("settings"));
    settle();
    QWidget* settings = rig.view->content();
    ASSERT_EQ(settings->objectName(), QStringLiteral("settingsScreen"));
    EXPECT_TRUE(settings->isVisible());

    // The screen's own button leads away from it, and the screen goes while its click is delivered.
    QPointer<QWidget> gone = settings;
    // The clicked handler switches screens while the button is still handling its release, so the
    // view must leave the deletion to the event loop; settle() then runs it and the QPointer turns
    // null.
    click(settings);
    settle();
    EXPECT_EQ(rig.router.current(), S::quickKeys);
    EXPECT_FALSE(gone);
    EXPECT_EQ(rig.view->content()->objectName(), plainName(S::quickKeys));
    // Three entries for three screens: the switch to isochronic mode above adds no second
    // S::binaural.
    EXPECT_EQ(asked, (std::vector<S>{S::binaural, S::settings, S::quickKeys}));
}

TEST(StudioView, SendToVideoFromTheGeneratorScreen) {
    ViewRig rig;
    rig.make([](S screen, StudioShellModel& shell) -> QWidget* {
        if (screen != S::binaural) return plainScreen(screen);
        auto* add = new QPushButton(QStringLiteral("Add to Video"));
        QObject::connect(add, &QPushButton::clicked, &shell, [&shell] { shell.sendToVideo(); });
        return add;
    });
    click(rig.view->content());
    settle();
    EXPECT_EQ(rig.router.stack(), (Stack{S::binaural, S::videoExport}));
    ASSERT_TRUE(rig.router.exportModel().pendingAudio());
    EXPECT_EQ(rig.title(), QStringLiteral("Export Video"));
}

TEST(StudioView, NarrationReachesTheGeneratorWhileTheViewLives) {
    ViewRig rig;
    rig.make();
    rig.router.show(S::planner);
    auto track = std::make_shared<NarrationTrack>(std::vector<float>{0.1f}, 44100, 1.0, 0);
    // The stack is checked straight after the post, so the notice must be handled synchronously,
    // leaving the planner for the generator.
    rig.hub.post(notify::loadNarration, track);
    EXPECT_EQ(rig.router.stack(), Stack{S::binaural});
    EXPECT_EQ(rig.router.binaural().pendingNarration(), track);
    EXPECT_EQ(rig.title(), QStringLiteral("Binaural Generator"));

    rig.router.show(S::planner);
    // The hub and router belong to the rig and outlive the view. The second post therefore finds
    // no view to pass it on: the planner stays on top and the first track is still the pending
    // one.
    rig.view.reset();
    settle();
    auto later = std::make_shared<NarrationTrack>(std::vector<float>{0.2f}, 44100, 1.0, 0);
    rig.hub.post(notify::loadNarration, later);
    EXPECT_EQ(rig.router.stack(), (Stack{S::binaural, S::planner}));
    EXPECT_EQ(rig.router.binaural().pendingNarration(), track);
}

}  // namespace
}  // namespace nb::test
