/*
 * Builds the quest, campaign and realm settings forms over builder and settings objects that the
 * caller owns. Every control follows the same loop: a binding reads its value out of the state,
 * and the user's change goes back through a setter, so the views hold almost no data of their own.
 * The handlers capture those objects by reference, so they must outlive the views. The campaign
 * form is the one that changes shape: once its state says it has set out, it hides itself and puts
 * a quest form for the first stage in its place.
 */
#include "realm_gate/views/GateForms.h"

#include "realm/RealmMaps.h"
#include "realm_gate/CampaignBuilder.h"
#include "realm_gate/QuestBuilder.h"
#include "realm_gate/RealmSettings.h"
#include "realm_gate/views/GateStyle.h"
#include "ui/Binder.h"
#include "ui/DatePickers.h"
#include "ui/KeyedRows.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace nb::gate {

namespace {

// Creates the layout and installs it on the owner at once, so it may be called only for a widget
// that has no layout yet.
QVBoxLayout* column(QWidget* owner, int spacing) {
    auto* c = new QVBoxLayout(owner);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(spacing);
    c->setAlignment(Qt::AlignTop);
    return c;
}

// Unlike column(), this returns a layout with no owner; the caller has to add it to another layout
// or set it on a widget.
QHBoxLayout* row(int spacing) {
    auto* r = new QHBoxLayout;
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(spacing);
    return r;
}

// A borderless button of the gate: a symbol and a text, the whole rectangle clickable.
QLabel* helpText(const QString& text) { return ui::makeWrappingLabel(text, ui::text::note, ui::white(0.55)); }

ui::GoldCheck* check(const QString& label) {
    auto* box = new ui::GoldCheck(label);
    box->setFont(ui::text::callout.font());
    ui::setTextColour(box, ui::white(0.85));
    return box;
}

// One waypoint row: its field and, while two or more rows exist, its remove button.
class WaypointRow : public QWidget {
public:
    // The index is fixed for the life of the row: it chooses the placeholder and goes with each
    // edit and removal. A row thus stands for a position in the list, not for a particular text.
    WaypointRow(QuestBuilder& builder, int index) {
        auto* line = row(6);
        // The loose layout from row() is installed first, so the widgets added to it become
        // children of this row.
        setLayout(line);
        field = new ui::FramedField(QuestBuilder::waypointPlaceholder(index));
        line->addWidget(field, 1);
        remove = new QToolButton;
        remove->setAutoRaise(true);
        remove->setFixedSize(20, 20);
        remove->setIcon(ui::symbols::icon(u"xmark.circle"_s, ui::white(0.35)));
        remove->setProperty(ui::symbolProperty, u"xmark.circle"_s);
        ui::setPlainToolTip(remove, u"Remove this waypoint"_s);
        line->addWidget(remove, 0, Qt::AlignVCenter);
        ui::onUserEdit(field, [&builder, index](const QString& text) { builder.setTask(index, text); });
        QObject::connect(remove, &QToolButton::clicked, this, [&builder, index] { builder.removeTask(index); });
    }
    // Public because the view fills the field and shows or hides the button from state, after the
    // row is built.
    ui::FramedField* field;
    QToolButton* remove;
};

}  // namespace

// The waypoint list, deadline and reward all follow the builder's state. The prompt and the commit
// title are the exceptions: they are read once during construction and do not change afterwards.
QuestBuilderView::QuestBuilderView(QuestBuilder& builder, const DateContext& dates, QWidget* parent) : QWidget(parent) {
    const auto& state = builder.state();
    auto* c = column(this, 12);
    c->addWidget(makeWiz(state.current().prompt));

    auto* title = new ui::FramedField(u"What are you finishing? (the quest's name)"_s);
    // The first function picks the shown value out of the state, the second sends an edit to the
    // builder. The other bindings in these forms use the same pair.
    ui::bind(title, state, [](const QuestBuilderState& s) { return s.title; },
             [&builder](const QString& text) { builder.setTitle(text); });
    c->addWidget(title);
    c->addWidget(makeSectionLabel(u"THE WAYPOINTS"_s));

    auto* waypoints = new QVBoxLayout;
    waypoints->setSpacing(8);
    c->addLayout(waypoints);
    using Rows = ui::KeyedRows<int, WaypointRow, int>;
    // The key is the position itself and the update step is empty, because the state handler below
    // writes the texts.
    auto* rows = new Rows(waypoints, {[](int i) { return i; }, [&builder](int i) { return new WaypointRow(builder, i); },
                                      [](WaypointRow&, int) {}});
    // No parent or member holds rows, so its deletion is tied to the end of this view.
    connect(this, &QObject::destroyed, [rows] { delete rows; });
    state.bind(this, [rows](const QuestBuilderState& s) {
        // Keys are 0 to n-1, so removal drops the last row, whichever task went. If "a", "b", "c"
        // becomes "a", "c", rows 0 and 1 stay, row 1 is refilled with "c", and row 2 goes.
        std::vector<int> indices;
        for (int i = 0; i < s.tasks.size(); ++i) indices.push_back(i);
        // Must come before the loop below, which asks for a row at every index, including ones
        // just added.
        rows->apply(indices);
        for (int i = 0; i < s.tasks.size(); ++i) {
            WaypointRow* r = rows->row(i);
            ui::show(r->field, s.tasks[i]);
            r->remove->setVisible(s.canRemoveTasks);
        }
    });

    auto* another =
        ui::plainButton(u"Another waypoint"_s, u"plus"_s, ui::text::detail, ui::palette::gold, {0, 3, 0, 3});
    connect(another, &QAbstractButton::clicked, this, [&builder] { builder.addTask(); });
    auto* anotherRow = row(0);
    anotherRow->addWidget(another);
    anotherRow->addStretch();
    c->addLayout(anotherRow);

    auto* deadlineRow = row(10);
    auto* deadlineOn = check(u"Deadline"_s);
    ui::bind(deadlineOn, state, [](const QuestBuilderState& s) { return s.deadlineOn; },
             [&builder](bool on) { builder.setDeadlineOn(on); });
    auto* picker = new ui::CompactDatePicker(dates);
    ui::bind(picker, state, [](const QuestBuilderState& s) { return s.deadline; },
             [&builder](Date d) { builder.setDeadline(d); });
    // Only the visibility follows the switch. The picker stays bound to the date while hidden, and
    // turning the deadline off here does not write a new date.
    state.bind(picker, [picker](const QuestBuilderState& s) { picker->setVisible(s.deadlineOn); });
    deadlineRow->addWidget(deadlineOn);
    deadlineRow->addWidget(picker);
    deadlineRow->addStretch();
    c->addLayout(deadlineRow);

    auto* rewardRow = row(8);
    rewardRow->addWidget(new ui::SymbolView(u"gift"_s, 11, ui::withAlpha(ui::palette::gold, 0.8)), 0, Qt::AlignVCenter);
    auto* reward = new ui::FramedField(u"And when it's done, you claim…"_s);
    ui::bind(reward, state, [](const QuestBuilderState& s) { return s.reward; },
             [&builder](const QString& text) { builder.setReward(text); });
    rewardRow->addWidget(reward, 1);
    c->addLayout(rewardRow);

    auto* commit = new CommitButton(state.current().commitTitle, QuestBuilder::disabledHint);
    // The button's enabled state comes from the builder alone; the view makes no check of its own
    // before calling commit.
    state.bind(commit, [commit](const QuestBuilderState& s) { commit->setEnabled(s.canCommit); });
    connect(commit, &QAbstractButton::clicked, this, [&builder] { builder.commit(); });
    c->addWidget(commit, 0, Qt::AlignLeft);
}

// --- Campaign builder ---

namespace {

// A character's card: name, title and description, lit in gold when chosen.
class CharacterCard : public ui::Card {
public:
    explicit CharacterCard(const RealmCharacter& character) : ui::Card(nullptr, 10, 4) {
        // Inside this class column() means the card's own layout, not the helper function of that
        // name above.
        column()->addWidget(ui::makeLabel(character.name, ui::text::cardTitle, ui::white(1)));
        column()->addWidget(ui::makeLabel(character.title, {10.5, QFont::Normal, ui::Design::Serif, true},
                                          ui::withAlpha(ui::palette::gold, 0.75)));
        column()->addWidget(ui::makeWrappingLabel(character.description, ui::text::note, ui::white(0.55)));
        setCursor(Qt::PointingHandCursor);
    }
    // Changes the frame only, so choosing a card leaves its texts and layout alone.
    void setChosen(bool chosen) {
        setFrame(chosen ? ui::Frame{ui::withAlpha(ui::palette::gold, 0.14), ui::withAlpha(ui::palette::gold, 0.6), 9}
                        : ui::Frame{ui::white(0.04), ui::white(0.1), 9});
    }
    // Filled in by the form after construction, and so empty until then.
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent*) override {
        // Calling an empty std::function throws, hence the test.
        if (onClick) onClick();
    }
};

}  // namespace

CampaignBuilderView::CampaignBuilderView(CampaignBuilder& builder, const DateContext& dates, QWidget* parent)
    : QWidget(parent), builder_(builder), dates_(dates), form_(new QWidget) {
    // The whole form lives in one child widget, so a single hide() clears it while the outer
    // layout stays to receive the stage's quest form.
    column(this, 0)->addWidget(form_);
    const auto& state = builder.state();
    auto* c = column(form_, 12);
    c->addWidget(makeWiz(CampaignBuilder::prompt));

    auto* cards = row(10);
    for (int i = 0; i < 2; ++i) {
        // The loop index is both the place in the characters list and the id written to and
        // compared with characterID, so the list needs at least two entries and a stable order.
        auto* card = new CharacterCard(WizardRealm::characters()[std::size_t(i)]);
        card->onClick = [&builder, i] { builder.setCharacter(i); };
        state.bind(card, [card, i](const CampaignBuilderState& s) { card->setChosen(s.characterID == i); });
        cards->addWidget(card, 1);
    }
    c->addLayout(cards);

    // Makes one bound text field from a pointer to the state member and a pointer to its setter.
    // Both pointers are captured by value, since the bindings live on after this helper and the
    // constructor have ended.
    auto field = [&](const QString& placeholder, QString CampaignBuilderState::*text,
                     void (CampaignBuilder::*write)(const QString&)) {
        auto* f = new ui::FramedField(placeholder);
        ui::bind(f, state, [text](const CampaignBuilderState& s) { return s.*text; },
                 [&builder, write](const QString& t) { (builder.*write)(t); });
        return f;
    };
    c->addWidget(field(u"Twelve months from now…"_s, &CampaignBuilderState::goals12, &CampaignBuilder::setGoals12));
    c->addWidget(field(u"Five years from now…"_s, &CampaignBuilderState::goals5, &CampaignBuilder::setGoals5));
    auto* wishRow = row(8);
    wishRow->addWidget(new ui::SymbolView(u"sparkles"_s, 11, ui::withAlpha(ui::palette::gold, 0.8)), 0,
                       Qt::AlignVCenter);
    wishRow->addWidget(field(u"The wish the temple grants (your named reward)"_s, &CampaignBuilderState::wish,
                             &CampaignBuilder::setWish),
                       1);
    c->addLayout(wishRow);

    auto* commit = new CommitButton(state.current().commitTitle, CampaignBuilder::disabledHint);
    state.bind(commit, [commit](const CampaignBuilderState& s) { commit->setEnabled(s.canGo); });
    connect(commit, &QAbstractButton::clicked, this, [&builder] { builder.setOut(); });
    c->addWidget(commit, 0, Qt::AlignLeft);

    // Runs for any state change, not just the moment of setting out, and relies on
    // showStageBuilder() to ignore repeats. It is bound last, when the form is complete.
    state.bind(this, [this](const CampaignBuilderState& s) {
        if (s.setOut) showStageBuilder();
    });
}

void CampaignBuilderView::showStageBuilder() {
    // A stage form that already exists means the swap is done, so later states with setOut still
    // true change nothing. If the builder has no stage builder, the campaign form stays visible.
    if (stageBuilder_ || !builder_.stageBuilder()) return;
    form_->hide();
    // The new view refers to a quest builder held by the campaign builder, which must keep it
    // alive as long as the view. There is no way back to form_ from here.
    stageBuilder_ = new QuestBuilderView(*builder_.stageBuilder(), dates_);
    layout()->addWidget(stageBuilder_);
}

// --- Realm settings ---

RealmSettingsView::RealmSettingsView(RealmSettings& settings, QWidget* picker, QWidget* parent)
    : QWidget(parent) {
    const auto& state = settings.state();
    auto* c = column(this, 14);

    c->addWidget(makeSectionLabel(u"THE THRESHOLD"_s, true));
    auto* thresholdRow = row(12);
    auto* label = ui::makeLabel({}, ui::text::callout, ui::white(0.85));
    // A fixed width keeps the slider from shifting as the label's number grows or shrinks, for
    // example between 67 and 100.
    label->setFixedWidth(178);
    state.bind(label, [label](const RealmSettingsState& s) { label->setText(s.thresholdLabel); });
    auto* slider = new ui::Slider(RealmSettings::sliderMin, RealmSettings::sliderMax);
    slider->setAccent(ui::palette::gold);
    slider->setMaximumWidth(210);
    // Reads sliderValue, the threshold held within 0.25 to 1.0, and not pct, which may lie
    // outside: a pct of 0.2 would put the handle at 0.25.
    ui::bind(slider, state, [](const RealmSettingsState& s) { return s.sliderValue; },
             [&settings](double v) { settings.setThreshold(v); });
    thresholdRow->addWidget(label);
    thresholdRow->addWidget(slider, 1);
    thresholdRow->addStretch();
    c->addLayout(thresholdRow);
    c->addWidget(helpText(
        u"Full pace is 100 manna a day. Set it to whatever fits your life — a gate you don't reach just means walking that stretch again, never losing it. The number isn't a score: it's here to keep your time estimates honest and to keep you on the task in front of you.\n\nApplies from the next stage — never to a gate you're standing at."_s));
    c->addWidget(new OrnamentDivider);

    c->addWidget(makeSectionLabel(u"REST DAYS"_s, true));
    c->addWidget(ui::makeLabel(u"The realm knows rest from drift."_s, {11, QFont::Normal, ui::Design::Serif, true},
                               ui::white(0.5)));
    auto* chips = row(6);
    const ui::ChipLook rest{{ui::withAlpha(ui::palette::gold, 0.2), ui::withAlpha(ui::palette::gold, 0.6), ui::capsule},
                            ui::palette::gold, QFont::DemiBold};
    const ui::ChipLook work{{ui::white(0.05), ui::white(0.1), ui::capsule}, ui::white(0.6), QFont::DemiBold};
    // Weekdays run from 1 for Sunday to 7 for Saturday while the array starts at 0, so Saturday
    // reads days[6] but is toggled as 7.
    for (int d = 1; d <= 7; ++d) {
        auto* chip = new ui::Chip(state.current().days[std::size_t(d - 1)].name, {},
                                  ui::text::subheadline.weighted(QFont::DemiBold));
        // The first look is for a selected chip and the second for an unselected one; selected
        // here means a rest day.
        chip->setLooks(rest, work);
        chip->setPadding({9, 4, 9, 4});
        state.bind(chip, [chip, d](const RealmSettingsState& s) { chip->setSelected(s.days[std::size_t(d - 1)].rest); });
        connect(chip, &QAbstractButton::clicked, this, [&settings, d] { settings.toggleRestDay(d); });
        chips->addWidget(chip);
    }
    chips->addStretch();
    c->addLayout(chips);
    c->addWidget(helpText(u"On rest days the rain holds, the dragon waits, and no deadline counts as due."_s));
    c->addWidget(new OrnamentDivider);

    // Makes a check box bound to one bool of the state and its setter. It also adds the box to the
    // column at once, so the order of calls is the order on screen.
    auto toggle = [&](const QString& text, bool RealmSettingsState::*on, void (RealmSettings::*write)(bool)) {
        auto* box = check(text);
        ui::bind(box, state, [on](const RealmSettingsState& s) { return s.*on; },
                 [&settings, write](bool v) { (settings.*write)(v); });
        c->addWidget(box);
    };
    c->addWidget(makeSectionLabel(u"WHAT THE ZIZADORUV MAY READ"_s, true));
    toggle(u"Quest history (finished, folded, deadlines met)"_s, &RealmSettingsState::readsHistory,
           &RealmSettings::setReadsHistory);
    toggle(u"Note contents — off means he cannot offer your own items back"_s, &RealmSettingsState::readsNotes,
           &RealmSettings::setReadsNotes);
    c->addWidget(helpText(u"Nothing he reads ever leaves this computer."_s));
    c->addWidget(new OrnamentDivider);

    c->addWidget(makeSectionLabel(u"YOUR CHARACTER"_s, true));
    // Adding the picker to the layout makes it a child of this view, which then deletes it along
    // with its other children.
    c->addWidget(picker);
    c->addWidget(helpText(u"Walks every map with you. A campaign keeps the character it began with."_s));
    c->addWidget(new OrnamentDivider);

    c->addWidget(makeSectionLabel(u"THE ZIZADORUV"_s, true));
    toggle(u"Let him guide me through setting up quests"_s, &RealmSettingsState::wantsGuidance,
           &RealmSettings::setWantsGuidance);
    c->addWidget(helpText(
        u"Off, and the realm behaves exactly as it does now. The WIZ mark on the ledger and the realm menu brings him back either way."_s));
    // The gold capsule of the screen's secondary action.
    auto* guided = ui::makeButton(u"Start a guided quest now"_s, {}, {11.5, QFont::DemiBold},
                                  ui::looks::tinted(ui::palette::gold, 0.12), {10, 5, 10, 5});
    // Not tied to the switch above: the button stays enabled while guidance is off.
    connect(guided, &QAbstractButton::clicked, this, [&settings] { settings.startGuidedQuest(); });
    c->addWidget(guided, 0, Qt::AlignLeft);
    c->addWidget(new OrnamentDivider);

    c->addWidget(makeSectionLabel(u"SOUND"_s, true));
    toggle(u"Play a sound when the rain comes or a time-box ends"_s, &RealmSettingsState::sounds, &RealmSettings::setSounds);
    c->addWidget(helpText(u"Off by default. The realm never makes a noise you didn't ask for."_s));
}

}  // namespace nb::gate
