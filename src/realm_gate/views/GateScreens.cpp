/*
 * Fills the gate's route table with factories that build real screens. Each factory makes a host
 * widget, builds the route's model from the stores and the gate's context, puts a view over that
 * model inside the host, and then hands the model to the host, so that deleting the one returned
 * widget ends view and model together. The factories keep a copy of the stores and can run again
 * each time a route is entered. They leave the screen's shown callback empty, so a screen that
 * stays up is not told when the gate is shown again.
 */
#include "realm_gate/views/GateScreens.h"

#include "realm/QuestDirector.h"
#include "realm_gate/CampaignBuilder.h"
#include "realm_gate/GateRowScreens.h"
#include "realm_gate/QuestBuilder.h"
#include "realm_gate/RealmSettings.h"
#include "realm_gate/views/CharacterPicker.h"
#include "realm_gate/views/GateColumnView.h"
#include "realm_gate/views/GateForms.h"

#include <QVBoxLayout>

namespace nb {

namespace {

GateServices servicesFor(const GateStores& s, const GateScreenContext& context) {
    return {s, context.model, context.focusScene, context.close};
}

// A screen's widget: it owns the screen's model and the character the screen's picker shows, and
// holds the view that draws them.
class ScreenHost : public QWidget {
public:
    // The character is set before a picker is built over character(), so the picker starts on the
    // route's value; hosts without a picker stay at 0.
    explicit ScreenHost(int character = 0) { character_.set(character); }
    ui::Value<int>& character() { return character_; }
    // Kept as a plain QObject: the host only has to destroy it, and QObject's virtual destructor
    // runs the model's own.
    void hold(std::unique_ptr<QObject> model) { model_ = std::move(model); }
    // To be called once per host, since a widget takes only one layout.
    void show(QWidget* view) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(view);
    }

private:
    ui::Value<int> character_;
    std::unique_ptr<QObject> model_;
};

QWidget* picker(ScreenHost& host, const GateStores& s) {
    QuestDirector& director = s.director;
    // The callback captures the director itself and not s, which is only a reference to the
    // caller's stores.
    return new CharacterPicker(host.character(), s.defaults, [&director] { director.refreshBuffers(); });
}

// A screen drawn as a column of rows.
template <class Screen>
GateScreenFactory columnScreen(GateStores s, int spacing) {
    return [s, spacing](const GateScreenContext& context, const GateStart&) {
        auto* host = new ScreenHost;
        auto model = std::make_unique<Screen>(servicesFor(s, context));
        host->show(new gate::GateColumnView(*model, spacing));
        // Moving the pointer leaves the model where it is, so the reference the view was built
        // with stays valid.
        host->hold(std::move(model));
        return GateScreen{host, {}};
    };
}

GateScreenFactory introScreen(GateStores s) {
    return [s](const GateScreenContext& context, const GateStart& start) {
        // std::get throws if start holds another type, so the intro route must come with an
        // IntroStart.
        auto* host = new ScreenHost(std::get<IntroStart>(start).character);
        auto model = std::make_unique<IntroScreen>(servicesFor(s, context));
        // The column view gets a maker and not a finished picker; it captures the stores by value
        // because it can run later.
        host->show(new gate::GateColumnView(*model, 14, [host, s] { return picker(*host, s); }));
        host->hold(std::move(model));
        return GateScreen{host, {}};
    };
}

GateScreenFactory questBuilderScreen(GateStores s) {
    return [s](const GateScreenContext& context, const GateStart& start) {
        auto* host = new ScreenHost;
        auto model = std::make_unique<QuestBuilder>(servicesFor(s, context), std::get<QuestBuilderStart>(start));
        host->show(new gate::QuestBuilderView(*model, s.dates));
        host->hold(std::move(model));
        return GateScreen{host, {}};
    };
}

GateScreenFactory campaignBuilderScreen(GateStores s) {
    return [s](const GateScreenContext& context, const GateStart& start) {
        auto* host = new ScreenHost;
        auto model = std::make_unique<CampaignBuilder>(servicesFor(s, context), std::get<CampaignBuilderStart>(start));
        host->show(new gate::CampaignBuilderView(*model, s.dates));
        host->hold(std::move(model));
        return GateScreen{host, {}};
    };
}

GateScreenFactory settingsScreen(GateStores s) {
    return [s](const GateScreenContext& context, const GateStart& start) {
        const SettingsStart& settings = std::get<SettingsStart>(start);
        auto* host = new ScreenHost(settings.character);
        auto model = std::make_unique<RealmSettings>(servicesFor(s, context), settings);
        host->show(new gate::RealmSettingsView(*model, picker(*host, s)));
        host->hold(std::move(model));
        return GateScreen{host, {}};
    };
}

}  // namespace

// A route without an entry here gets GateView's empty page unless the caller adds a factory for
// it.
GateScreens gateScreens(GateStores stores) {
    GateScreens screens;
    screens[GateRoute::intro] = introScreen(stores);
    screens[GateRoute::continueRun] = columnScreen<CampaignStatusScreen>(stores, 14);
    screens[GateRoute::bindExisting] = columnScreen<BindListScreen>(stores, 12);
    screens[GateRoute::newQuest] = questBuilderScreen(stores);
    screens[GateRoute::campaign] = campaignBuilderScreen(stores);
    screens[GateRoute::oracle] = columnScreen<ReadingScreen>(stores, 12);
    screens[GateRoute::summary] = columnScreen<SummaryScreen>(stores, 12);
    screens[GateRoute::settings] = settingsScreen(stores);
    return screens;
}

}  // namespace nb
