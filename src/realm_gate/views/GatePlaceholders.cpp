/*
 * Supplies simple panels for gate screens, each with a title and a line of text. The intro and
 * settings versions also carry a working character picker, whose starting value comes from the
 * start data given when the screen is opened. Their factories are stored by route and build a
 * fresh widget on each call.
 */
#include "realm_gate/views/GatePlaceholders.h"

#include "realm_gate/views/CharacterPicker.h"
#include "realm_gate/views/GateStyle.h"

#include <QVBoxLayout>

namespace nb {

namespace {

QString screenTitle(GateRoute route) {
    switch (route) {
    case GateRoute::intro: return QStringLiteral("Intro and saved games");
    case GateRoute::continueRun: return QStringLiteral("Campaign status");
    case GateRoute::bindExisting: return QStringLiteral("Bind an existing list");
    case GateRoute::newQuest: return QStringLiteral("Quest builder");
    case GateRoute::campaign: return QStringLiteral("Campaign builder");
    case GateRoute::oracle: return QStringLiteral("The reading");
    case GateRoute::summary: return QStringLiteral("Campaign summary and shelf");
    case GateRoute::settings: return QStringLiteral("Realm settings");
    case GateRoute::guide: return QStringLiteral("The Zizadoruv's guide");
    }
    // Reached only by a value outside the listed routes, which gets an empty title.
    return {};
}

QWidget* notBuiltPanel(GateRoute route) {
    auto* card = new ui::Card;
    // The route's name makes the object name distinct, so a panel can be found by it.
    card->setObjectName(QStringLiteral("notBuilt_") + gateRouteName(route));
    card->column()->addWidget(gate::makeSectionLabel(screenTitle(route).toUpper(), true));
    card->column()->addWidget(
        ui::makeWrappingLabel(QStringLiteral("This screen is not built yet."), ui::text::callout, ui::palette::secondary));
    return card;
}

// A screen with its character choice above the panel; the screen owns the character value.
class CharacterPlaceholder : public QWidget {
public:
    CharacterPlaceholder(GateRoute route, int character, Defaults& defaults, std::function<void()> redrawRealm)
        : character_(character) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        // The picker gets this screen's own value by reference, so two screens do not share a
        // choice through it.
        picker_ = new CharacterPicker(character_, defaults, std::move(redrawRealm));
        column->addWidget(picker_);
        column->addWidget(notBuiltPanel(route));
    }

private:
    ui::Value<int> character_;
    CharacterPicker* picker_;
};

template <class Start>
GateScreenFactory withCharacter(GateRoute route, Defaults& defaults, std::function<void()> redrawRealm) {
    // The factory copies redrawRealm, as it may run more than once, but keeps only a reference to
    // defaults, which must outlive it.
    return [route, &defaults, redrawRealm](const GateScreenContext&, const GateStart& start) {
        // Start must match what the route is opened with: if a variant holds another type,
        // std::get throws.
        const int character = std::get<Start>(start).character;
        return GateScreen{new CharacterPlaceholder(route, character, defaults, redrawRealm), {}};
    };
}

}  // namespace

GateScreen placeholderScreen(GateRoute route) { return {notBuiltPanel(route), {}}; }

GateScreens placeholderGateScreens(Defaults& defaults, std::function<void()> redrawRealm) {
    // Only two routes get an entry here; the rest are absent from the result.
    GateScreens screens;
    screens[GateRoute::intro] = withCharacter<IntroStart>(GateRoute::intro, defaults, redrawRealm);
    screens[GateRoute::settings] = withCharacter<SettingsStart>(GateRoute::settings, defaults, redrawRealm);
    return screens;
}

}  // namespace nb
