// The settings screen's model, without widgets: its state from the store, the writes of its
// actions, the trust poll while displayed and the notes-sheet requests.
#include "SettingsRig.h"
#include "studio/SettingsModel.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

using nb::SettingsModel;
using nb::test::SettingsRig;

// The model is made by a default initializer that reads the rig, so the rig must stay declared
// above it. The model is also destroyed first, while the stores, router and queue it was given
// still exist.
class SettingsScreenTest : public ::testing::Test {
protected:
    SettingsRig rig;
    std::unique_ptr<SettingsModel> model = make();

    // Builds a model on the rig's present stores. A test can call it again to get a model that
    // reads the stored settings but has had no trust answer yet.
    std::unique_ptr<SettingsModel> make() {
        return std::make_unique<SettingsModel>(rig.store.sceneSettings, rig.store.modes, rig.router, rig.trust, rig.services.hub,
                                                rig.services.queue, rig.openQuickKeys);
    }
    const nb::SettingsState& state() const { return model->state().current(); }
    // Shows the screen with a first trust answer.
    void display(bool trusted) {
        // The answer has to be set before the screen is displayed, because the scripted trust
        // replies inside that call unless it is held. The posts are cleared last, so that a test
        // counts only what follows.
        rig.trust.answer = trusted;
        model->setDisplayed(true);
        rig.posts.clear();
    }
};

TEST_F(SettingsScreenTest, StateFollowsTheStore) {
    EXPECT_FALSE(state().lightNetworkEnabled);
    EXPECT_FALSE(state().showsResetRouting);
    rig.store.sceneSettings.setLightNetworkEnabled(true);
    // A single hand-made link is enough to offer the routing reset; an empty list hides it.
    rig.store.sceneSettings.setManualNetworkEdges({nb::ManualEdge{QStringLiteral("a"), QStringLiteral("b")}});
    rig.store.sceneSettings.setAudioReactEnabled(false);
    rig.store.modes.setNoteEditModeOn(true);
    EXPECT_TRUE(state().lightNetworkEnabled);
    EXPECT_TRUE(state().showsResetRouting);
    EXPECT_FALSE(state().showsDepthRow);
    EXPECT_TRUE(state().noteEditModeOn);
    EXPECT_FALSE(state().trusted.has_value()) << "no answer before the screen is displayed";
    EXPECT_FALSE(state().showsAccessibilityCard) << "no card before trust is known";
}

TEST_F(SettingsScreenTest, DesignBlurbByDesign) {
    const QString original = QStringLiteral("The original liquid web — flowing light strands that connect your icons.");
    const struct {
        int design;
        QString begins;
    } cases[] = {
        {1, original},
        {2, QStringLiteral("Smooth neon tubes")},
        {3, QStringLiteral("Mercury-like strands")},
        {4, QStringLiteral("Live electric arcs")},
        {5, QStringLiteral("Sonar: small curved wavefronts")},
        {6, QStringLiteral("Psychedelic telemetry")},
        {0, original},
        {7, original},
        {-3, original},
    };
    // Numbers outside 1 to 6, here 0, 7 and -3, read with the first design's text, yet the state
    // passes the stored number on unchanged.
    for (const auto& c : cases) {
        rig.store.sceneSettings.setLightNetworkDesign(c.design);
        EXPECT_TRUE(state().designBlurb.startsWith(c.begins)) << "design " << c.design;
        EXPECT_EQ(state().lightNetworkDesign, c.design) << "kept as stored";
    }
    // Labels are counted from 0 and designs from 1, so design 1 has label 0 and design 6 has label
    // 5.
    EXPECT_EQ(SettingsModel::designLabels[0], QStringLiteral("1 · Liquid"));
    EXPECT_EQ(SettingsModel::designLabels[5], QStringLiteral("6 \u00B7 ESP"));
}

TEST_F(SettingsScreenTest, TheCardShowsOnlyWithTheNetworkOnAndTrustRefused) {
    const struct {
        bool network, trusted, card;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    // All four pairs of network and trust are tried. Each gets a new model, since one that had
    // already heard an answer would carry it into the next case.
    for (const auto& c : cases) {
        rig.store.sceneSettings.setLightNetworkEnabled(c.network);
        model = make();
        display(c.trusted);
        EXPECT_EQ(state().showsAccessibilityCard, c.card) << "network " << c.network << " trusted " << c.trusted;
    }
}

TEST_F(SettingsScreenTest, TurningTheNetworkOnWhileUntrustedSavesOnceAndAsksOnce) {
    // Gives the model a refusal to go by. Without it trust would still be unknown and the card
    // would stay hidden.
    display(false);
    model->setLightNetworkEnabled(true);
    EXPECT_EQ(rig.saves(), 1);
    EXPECT_EQ(rig.trust.requests, 1);
    // Looks past the model and the store to the defaults themselves, to see that the switch was
    // really written.
    EXPECT_EQ(rig.services.defaults->value(nb::CustomizationWriter::lightNetworkKey), nb::DefaultsValue(true));
    EXPECT_TRUE(state().showsAccessibilityCard);

    model->setLightNetworkEnabled(false);
    EXPECT_EQ(rig.saves(), 2);
    EXPECT_EQ(rig.trust.requests, 1) << "turning it off asks nothing";
    EXPECT_FALSE(state().showsAccessibilityCard);
}

TEST_F(SettingsScreenTest, TurningTheNetworkOnWhileTrustedAsksNothing) {
    display(true);
    model->setLightNetworkEnabled(true);
    EXPECT_EQ(rig.trust.requests, 0);
    // Unlike the switch, this call does not look at trust first, so the count rises although
    // access is already given.
    model->requestAccess();
    EXPECT_EQ(rig.trust.requests, 1) << "the card's button always asks";
}

TEST_F(SettingsScreenTest, EditModesToggleWithoutSaving) {
    model->toggleNoteEditMode();
    EXPECT_TRUE(state().noteEditModeOn);
    model->toggleNoteEditMode();
    EXPECT_FALSE(state().noteEditModeOn);
    EXPECT_EQ(rig.saves(), 0);
    // Each toggle posts its own mode notice, two in all, while the change notice that stands for a
    // save is absent.
    EXPECT_EQ(rig.posts.names().count(nb::notify::noteEditModeChanged.name), 2);

    // The network is turned on through the store and its notice cleared, so this save is not
    // counted against the toggles below.
    rig.store.sceneSettings.setLightNetworkEnabled(true);
    rig.posts.clear();
    model->toggleLightNodeEditMode();
    EXPECT_TRUE(state().editModeOn);
    EXPECT_EQ(rig.saves(), 0) << "the network was already on";
    model->toggleLightNodeEditMode();
    EXPECT_FALSE(state().editModeOn);
    EXPECT_EQ(rig.posts.names().count(nb::notify::editModeChanged.name), 2);
}

TEST_F(SettingsScreenTest, ResetToAutomaticRoutingEmptiesTheLinksAndSaves) {
    rig.store.sceneSettings.setManualNetworkEdges({nb::ManualEdge{QStringLiteral("a"), QStringLiteral("b")}});
    // Storing the link posted a change notice of its own, which must not be counted with the
    // reset's.
    rig.posts.clear();
    ASSERT_TRUE(state().showsResetRouting);
    model->resetToAutomaticRouting();
    EXPECT_TRUE(rig.store.sceneSettings.manualNetworkEdges().empty());
    EXPECT_EQ(rig.saves(), 1);
    EXPECT_FALSE(state().showsResetRouting);
}

TEST_F(SettingsScreenTest, TheDepthStaysWhileTheSwitchIsOff) {
    model->setAudioReactDepth(1.7);
    // The switch hides the depth row but leaves the stored depth alone, so 1.7 is back when the
    // row returns. The three saves are the depth, the switch off and the switch on.
    model->setAudioReactEnabled(false);
    EXPECT_FALSE(state().showsDepthRow);
    model->setAudioReactEnabled(true);
    EXPECT_TRUE(state().showsDepthRow);
    EXPECT_DOUBLE_EQ(state().audioReactDepth, 1.7);
    EXPECT_EQ(rig.saves(), 3);
    EXPECT_DOUBLE_EQ(*rig.services.defaults->value(nb::CustomizationWriter::audioReactDepthKey)->asDouble(), 1.7);
}

TEST_F(SettingsScreenTest, QuickKeysGoesThroughTheCallback) {
    model->openQuickKeys();
    EXPECT_EQ(rig.quickKeysOpened, 1);
}

// Time moves only when the virtual queue is advanced, in seconds, so the counts are exact.
// Displaying asks once at once; two half seconds make one full interval and the second check;
// three more seconds bring the count to 5. Displaying again after hiding asks at once, making 6.
TEST_F(SettingsScreenTest, TrustIsPolledEverySecondOnlyWhileDisplayed) {
    rig.services.queue.advance(5);
    EXPECT_EQ(rig.trust.checks, 0) << "no poll before the screen is displayed";
    display(false);
    EXPECT_EQ(rig.trust.checks, 1) << "asked at once on display";
    rig.services.queue.advance(0.5);
    EXPECT_EQ(rig.trust.checks, 1);
    rig.services.queue.advance(0.5);
    EXPECT_EQ(rig.trust.checks, 2);
    rig.services.queue.advance(3);
    EXPECT_EQ(rig.trust.checks, 5);

    model->setDisplayed(false);
    rig.services.queue.advance(10);
    EXPECT_EQ(rig.trust.checks, 5) << "hidden: no poll";

    model->setDisplayed(true);
    EXPECT_EQ(rig.trust.checks, 6);
    // The queue outlives the model, so a poll left behind in it would run during the next advance
    // and raise the count.
    model.reset();
    rig.services.queue.advance(10);
    EXPECT_EQ(rig.trust.checks, 6) << "destroyed: no poll";
}

TEST_F(SettingsScreenTest, GainingTrustPostsTheChangeOnceAndLosingItPostsNothing) {
    // Turned on before the screen is displayed, since display clears the posts and so keeps this
    // save out of the count.
    rig.store.sceneSettings.setLightNetworkEnabled(true);
    display(false);
    ASSERT_TRUE(state().showsAccessibilityCard);

    rig.trust.answer = true;
    // One second is one poll. It finds the answer changed from refused to given and posts the
    // change notice; the three polls after it find the same answer and add nothing.
    rig.services.queue.advance(1);
    EXPECT_EQ(rig.posts.names(), QStringList{nb::notify::customizationChanged.name});
    EXPECT_FALSE(state().showsAccessibilityCard);
    rig.services.queue.advance(3);
    EXPECT_EQ(rig.posts.names().size(), 1) << "an unchanged answer posts nothing";

    rig.trust.answer = false;
    rig.services.queue.advance(1);
    EXPECT_TRUE(state().showsAccessibilityCard);
    EXPECT_EQ(rig.posts.names().size(), 1) << "losing trust posts nothing";
}

TEST_F(SettingsScreenTest, BecomingActiveAsksForTrustOnlyWhileDisplayed) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // The signal is sent by hand, so no window has to gain focus. The virtual queue is never
    // advanced here, so the timed poll adds no checks: displaying makes the first one, becoming
    // active the second, and becoming inactive or being hidden leaves the count at 2.
    emit app->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(rig.trust.checks, 0);
    display(false);
    emit app->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(rig.trust.checks, 2);
    emit app->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(rig.trust.checks, 2);
    model->setDisplayed(false);
    emit app->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(rig.trust.checks, 2);
}

TEST_F(SettingsScreenTest, TheFirstAnswerIsNotAChange) {
    display(true);
    EXPECT_EQ(state().trusted, std::optional<bool>(true));
    EXPECT_TRUE(rig.posts.names().isEmpty());
}

TEST_F(SettingsScreenTest, AnswersThatArriveAfterHidingAreDropped) {
    // While held, the rig keeps the check instead of answering it, so the release below delivers
    // the answer after the screen is hidden. The state must still have no answer at all, not a
    // false one.
    rig.trust.held = true;
    rig.trust.answer = true;
    model->setDisplayed(true);
    model->setDisplayed(false);
    rig.trust.release();
    EXPECT_FALSE(state().trusted.has_value());
}

TEST_F(SettingsScreenTest, TheRoutersNotesSheetRequestsOpenTheSheetOnceEachWhileDisplayed) {
    // The router keeps a request made before the screen is displayed, and the model takes it on
    // display. Taking it uses it up, which is why hiding and displaying again does not reopen the
    // sheet.
    rig.router.openNotesStudio();
    EXPECT_FALSE(state().showNotesStudio) << "not before the screen is displayed";
    display(true);
    EXPECT_TRUE(state().showNotesStudio) << "the request that brought the screen";
    model->notesStudioDismissed();
    EXPECT_FALSE(state().showNotesStudio);
    model->setDisplayed(false);
    model->setDisplayed(true);
    EXPECT_FALSE(state().showNotesStudio) << "a request is taken once";

    rig.router.openNotesStudio();
    EXPECT_TRUE(state().showNotesStudio) << "a request while displayed";
    model->notesStudioDismissed();

    model->setDisplayed(false);
    rig.router.openNotesStudio();
    // Going to the generator takes the settings off the stack, and the waiting request goes with
    // them, so the later display finds nothing to take.
    rig.router.show(nb::StudioScreen::binaural);
    model->setDisplayed(true);
    EXPECT_FALSE(state().showNotesStudio) << "leaving the settings screen first drops the request";

    // Needs no request from the router: the model sets the flag itself.
    model->openNotesStudio();
    EXPECT_TRUE(state().showNotesStudio) << "the button opens it";
}

}  // namespace
