// The Wizard Gate's character picker and the pieces of its style kit.

#include "realm_gate/views/CharacterPicker.h"
#include "realm_gate/views/GateStyle.h"
#include "ui/ScreenRegistry.h"

#include <QVBoxLayout>

namespace {

using namespace nb;

// Lays out two parchment pages: the character picker bound to a value, and a sampler of the style
// kit's labels, buttons, fields and checks. In both, a column layout makes the added widgets
// children of the page, so they are deleted with it. The picker's page shares a holder with the
// value it is bound to, while the kit page needs nothing beside itself and is moved into the shot.
struct PickerShot {
    // Declared before the page so that it is destroyed after it; the picker on the page refers to
    // this value.
    ui::Value<int> character;
    std::unique_ptr<QWidget> page;
};

ui::Shot buildPicker(const QString& state, ui::ShotContext& context) {
    auto shot = std::make_shared<PickerShot>();
    // "wizard" gives 1, "neither" gives 5 and anything else, "traveler" included, gives 0. The
    // value is set before the picker is built on it.
    shot->character.set(state == QLatin1String("wizard") ? 1 : state == QLatin1String("neither") ? 5 : 0);
    shot->page = std::make_unique<QWidget>();
    // Only the Window colour is replaced; the other roles keep their dark theme colours.
    QPalette parchment = ui::darkPalette();
    parchment.setColor(QPalette::Window, ui::palette::parchment);
    shot->page->setPalette(parchment);
    // Makes the page paint its Window colour even when it is placed inside another widget.
    shot->page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(shot->page.get());
    column->setContentsMargins(20, 20, 20, 20);
    column->addWidget(new CharacterPicker(shot->character, context.defaults, {}));
    // Takes up the spare height, so the picker stays at the top.
    column->addStretch();
    ui::Shot out;
    out.widget = shot->page.get();
    out.owner = shot;
    return out;
}

ui::Shot buildKit(const QString&, ui::ShotContext&) {
    auto page = std::make_unique<QWidget>();
    QPalette parchment = ui::darkPalette();
    parchment.setColor(QPalette::Window, ui::palette::parchment);
    page->setPalette(parchment);
    page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(page.get());
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(gate::makeSectionLabel(QStringLiteral("BEGIN"), true));
    column->addWidget(new gate::GateButton(QStringLiteral("Begin a new quest"),
                                           QStringLiteral("Name a road, list its steps, set a deadline and a reward."),
                                           true));
    column->addWidget(new gate::GateButton(
        QStringLiteral("Walk a list you've written"),
        QStringLiteral("Any checklist on your wallpaper can become a road. Pick one and the realm lays it out as a "
                       "map, one waypoint per task, with the dragon watching the deadline from the hills.")));
    column->addWidget(gate::makeWiz(QStringLiteral(
        "You've come a long way to stand here. Sit a moment; the map will still be there when you've caught your "
        "breath, and the road is longer than it looks from the gate.")));
    column->addWidget(new gate::OrnamentDivider);
    column->addWidget(gate::makeSectionLabel(QStringLiteral("YOUR GOAL")));
    column->addWidget(new ui::FramedField(QStringLiteral("e.g. finish the first draft")));
    auto* on = new ui::GoldCheck(QStringLiteral("Set a deadline"));
    on->setChecked(true);
    column->addWidget(on);
    column->addWidget(new ui::GoldCheck(QStringLiteral("Add a reward")));
    auto* row = new QHBoxLayout;
    row->addWidget(new gate::CommitButton(QStringLiteral("Begin the quest")));
    // Disabled by hand, so the row shows the button in both conditions.
    auto* disabled = new gate::CommitButton(QStringLiteral("Write it down"), QStringLiteral("Name the goal first"));
    disabled->setEnabled(false);
    row->addWidget(disabled);
    // Takes the spare width and keeps the two buttons at the left.
    row->addStretch();
    // The column takes ownership of the row, and the row's buttons become children of the page.
    column->addLayout(row);
    column->addStretch();
    return ui::Shot::of(std::move(page));
}

const ui::ScreenRegistration picker{
    {QStringLiteral("gate.picker"), {QStringLiteral("traveler"), QStringLiteral("wizard"), QStringLiteral("neither")},
     buildPicker}};
const ui::ScreenRegistration kit{{QStringLiteral("gate.kit"), {QStringLiteral("default")}, buildKit}};

}  // namespace
