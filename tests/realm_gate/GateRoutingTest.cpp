// The gate's routing rules: the open notification's object, the default screen, the header's
// buttons, and what moving between routes tells the screens.

#include "GateFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using nb::GateRoute;

// Checks the gate's navigation rules at two levels. Free functions that map a page string or a
// route to an answer are run through tables of cases, while the moves themselves go through a
// GateModel that shares its fixture with a campaign store. The model's default route follows what
// that store holds, and its two signals tell a move to another route from a repeated request for
// the one already open.
TEST(GateRouting, TheOpenNotificationPicksAScreenOnlyByAnExactString) {
    struct Case {
        QString page;
        std::optional<GateRoute> route;
    };
    const Case cases[] = {
        {QStringLiteral("summary"), GateRoute::summary},
        {QStringLiteral("settings"), GateRoute::settings},
        {QStringLiteral("guide"), GateRoute::guide},
        {QStringLiteral("Summary"), std::nullopt},
        {QStringLiteral("GUIDE"), std::nullopt},
        {QStringLiteral(" guide"), std::nullopt},
        {QStringLiteral("intro"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        EXPECT_EQ(nb::requestedGateRoute(c.page), c.route);
    }
}

TEST(GateRouting, HeaderButtonsPerRoute) {
    struct Case {
        GateRoute route;
        bool back;
        bool settings;
    };
    const Case cases[] = {
        {GateRoute::intro, false, true},         {GateRoute::continueRun, false, true},
        {GateRoute::bindExisting, true, true},   {GateRoute::newQuest, true, true},
        {GateRoute::campaign, true, true},       {GateRoute::oracle, true, true},
        {GateRoute::summary, true, true},        {GateRoute::settings, true, false},
        {GateRoute::guide, false, true},
    };
    // Ties the table to the full list of routes: a route added without a row here stops the test
    // before the loop.
    ASSERT_EQ(std::size(cases), nb::allGateRoutes.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(nb::gateRouteName(c.route).toStdString());
        EXPECT_EQ(nb::gateShowsBack(c.route), c.back);
        EXPECT_EQ(nb::gateShowsSettingsButton(c.route), c.settings);
    }
}

TEST(GateRouting, TheDefaultScreenIsTheCampaignStatusWhileAnyCampaignIsHeldElseTheIntro) {
    nb::test::GateFixture f;
    EXPECT_EQ(f.model.route(), GateRoute::intro) << "the initial route";
    EXPECT_EQ(f.model.defaultRoute(), GateRoute::intro);

    f.startCampaign();
    EXPECT_EQ(f.model.defaultRoute(), GateRoute::continueRun);
    // Completing leaves the campaign in the store, so the default must not fall back to the intro.
    f.campaigns.completeCampaign(QStringLiteral("Goals walked for: Ship the album"));
    EXPECT_EQ(f.model.defaultRoute(), GateRoute::continueRun) << "a finished campaign stays current";

    // Moves off the default first, so that goToDefault has a change to make.
    f.model.setRoute(GateRoute::oracle);
    f.model.goToDefault();
    EXPECT_EQ(f.model.route(), GateRoute::continueRun);
}

TEST(GateRouting, PresentingTheCurrentRouteTellsItsScreenItIsShownAgainAnotherRouteMovesThere) {
    nb::test::GateFixture f;
    QSignalSpy moved(&f.model, &nb::GateModel::routeChanged);
    QSignalSpy again(&f.model, &nb::GateModel::shownAgain);

    f.model.present(GateRoute::guide);
    EXPECT_EQ(f.model.route(), GateRoute::guide);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(again.count(), 0);

    f.model.present(GateRoute::guide);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(again.count(), 1);

    // Unlike present, setRoute with the current route emits neither signal, so both counts stay at
    // one.
    f.model.setRoute(GateRoute::guide);  // a screen setting the route it is on changes nothing
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(again.count(), 1);
}

}  // namespace
