/*
 * Shows one quest as an editable card and keeps no quest data of its own beyond text being typed.
 * The build functions create every row once and connect the controls to the model; the model's
 * state then comes back through render(), which updates the whole card. The reward field is the
 * exception to this simple loop: its draft goes to the model as it is edited, but storing it takes
 * a separate commit. That happens on Return, on leaving the field, and when the card is hidden or
 * destroyed.
 */
#include "realm_screens/views/QuestCardView.h"

#include "realm_screens/views/QuestLedgerLook.h"
#include "realm_screens/views/TaskRowView.h"
#include "ui/Binder.h"
#include "ui/Controls.h"
#include "ui/DatePickers.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nb {
namespace {

using namespace ledger;

constexpr ui::TextStyle titleText{14, QFont::DemiBold};
constexpr ui::TextStyle placeText{11};
constexpr ui::TextStyle progressText{11, QFont::DemiBold, ui::Design::Monospaced};
constexpr ui::TextStyle toggleText{11.5};
constexpr ui::TextStyle foldText{11};
const QMargins foldPadding(4, 4, 4, 4);

// Passing the owner to the constructor installs the layout on that widget, so callers need only
// add to the returned row. The margins are set explicitly because a new layout would otherwise
// take the style's.
QHBoxLayout* rowOf(QWidget* owner, int spacing, const QMargins& margins = {}) {
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(margins);
    row->setSpacing(spacing);
    return row;
}

ui::GoldCheck* goldToggle(const QString& label, const QString& name) {
    auto* toggle = new ui::GoldCheck(label);
    toggle->setObjectName(name);
    toggle->setFont(toggleText.font());
    // Clicking a toggle leaves the keyboard focus where it is, so it does not by itself end
    // editing in the reward field.
    toggle->setFocusPolicy(Qt::NoFocus);
    return toggle;
}

// A header button: a symbol on a small white disc.
ui::Chip* headerButton(const QString& symbol, const QString& name, const QString& tip) {
    ui::Chip* button = ui::symbolButton(symbol, 12, ui::white(0.75), 26, ui::white(0.08));
    button->setObjectName(name);
    ui::setPlainToolTip(button, tip);
    return button;
}

}  // namespace

// The rows are added in the order they appear, top to bottom. The binding to the state comes last
// because render() writes to widgets that the build functions create.
QuestCardView::QuestCardView(const QuestLedgerServices& services, QUuid questID, QWidget* parent)
    : ui::Card(parent, 12, 10), services_(services), model_(services, questID) {
    setObjectName(QStringLiteral("questCard"));
    setFrame(ui::Frame{ui::white(0.045), ui::withAlpha(ui::palette::goldDim, 0.28), 12, 1});
    column()->addWidget(buildHeader());
    column()->addWidget(buildStrip());
    auto* progressRow = new QWidget;
    // The stretch comes before the label and pushes it to the right edge.
    rowOf(progressRow, 0)->addStretch(1);
    progress_ = ui::makeLabel({}, progressText, ui::white(0.7), progressRow);
    progress_->setObjectName(QStringLiteral("progress"));
    progressRow->layout()->addWidget(progress_);
    column()->addWidget(progressRow);
    column()->addWidget(buildTasks());
    column()->addWidget(new ui::Divider);
    column()->addWidget(buildDeadlineRow(services.dates));
    column()->addWidget(buildRewardRow());
    column()->addWidget(buildHideRow());
    column()->addWidget(buildFoldRow());
    model_.state().bind(this, [this](const QuestCardState& st) { render(st); });
}

// While this body runs, the model and the reward field both still exist, so text not yet kept can
// be committed. The model is destroyed next, as a member, and the child widgets after it, in the
// QWidget destructor.
QuestCardView::~QuestCardView() {
    keepTypedReward();
    // The field loses the focus as it goes, after the model: its editingFinished must not reach it.
    reward_->blockSignals(true);
}

void QuestCardView::showEvent(QShowEvent* event) {
    ui::Card::showEvent(event);
    // Runs at every show, not just the first, so the model hears about each appearance of the
    // card.
    model_.appear();
}

// The card leaves the screen with the ledger: a reward typed and not yet kept is stored, so the
// next appearance shows it.
void QuestCardView::hideEvent(QHideEvent* event) {
    keepTypedReward();
    ui::Card::hideEvent(event);
}

// Shared by hiding, destruction and the end of editing, which can follow one another closely. The
// field's modified flag decides whether there is anything to commit: typing sets it, and setting
// the text from code clears it.
void QuestCardView::keepTypedReward() {
    if (!reward_->isModified()) return;  // nothing typed since it was shown or stored
    // Cleared before the commit, so a call that arrives during or after it returns at once instead
    // of storing the same text again.
    reward_->setModified(false);
    model_.commitReward();
}

QWidget* QuestCardView::buildHeader() {
    auto* header = new QWidget;
    QHBoxLayout* row = rowOf(header, 6);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    title_ = new ui::TruncatingLabel({}, titleText, QColor(Qt::white));
    title_->setObjectName(QStringLiteral("title"));
    sceneName_ = new ui::TruncatingLabel({}, placeText, ui::withAlpha(ui::palette::gold, 0.8));
    sceneName_->setObjectName(QStringLiteral("sceneName"));
    names->addWidget(title_);
    names->addWidget(sceneName_);
    // The names take all the width the two buttons leave, and the truncating labels shorten a long
    // title rather than push the buttons out.
    row->addLayout(names, 1);
    ui::Chip* edit = headerButton(QStringLiteral("square.and.pencil"), QStringLiteral("editNote"),
                                  QStringLiteral("Edit this note on your desktop — text, style, position"));
    connect(edit, &ui::Chip::clicked, this, [this] { model_.editNote(); });
    ui::Chip* map = headerButton(QStringLiteral("map"), QStringLiteral("showMap"), QStringLiteral("Show this quest's map"));
    connect(map, &ui::Chip::clicked, this, [this] { model_.showMap(); });
    // Kept as a member because render() shows or hides this button with the state; the edit button
    // needs no such handle.
    mapButton_ = map;
    row->addWidget(edit, 0, Qt::AlignTop);
    row->addWidget(map, 0, Qt::AlignTop);
    return header;
}

// The whole strip is one button with the symbols and both text lines inside it. It leads to the
// same model call as the header's map button, though the two are shown under separate conditions.
QWidget* QuestCardView::buildStrip() {
    auto* strip = new FramedButton(
        ui::Frame{ui::withAlpha(ui::palette::gold, 0.10), ui::withAlpha(ui::palette::gold, 0.35), 9, 1},
        QMargins(10, 8, 10, 8), 8);
    strip->setObjectName(QStringLiteral("journeyStrip"));
    strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setPlainToolTip(strip, QStringLiteral("Show your place on the map — the next step breathes there"));
    auto* lines = new QWidget;
    auto* column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    nextLine_ = new ui::TruncatingLabel({}, ui::text::cardTitle, QColor(Qt::white));
    nextLine_->setObjectName(QStringLiteral("nextLine"));
    stepLine_ = ui::makeLabel({}, ui::text::caption, ui::withAlpha(ui::palette::gold, 0.7));
    stepLine_->setObjectName(QStringLiteral("stepLine"));
    column->addWidget(nextLine_);
    column->addWidget(stepLine_);
    strip->add(new ui::SymbolView(QStringLiteral("arrow.forward.circle.fill"), 15, ui::palette::gold));
    strip->add(lines, 1);
    strip->add(new ui::SymbolView(QStringLiteral("chevron.right"), 11, ui::white(0.4)));
    connect(strip, &QAbstractButton::clicked, this, [this] { model_.showMap(); });
    strip_ = strip;
    return strip;
}

QWidget* QuestCardView::buildTasks() {
    // The rows have a container of their own so that render() can hide the whole list at once when
    // the quest has no note.
    tasks_ = new QWidget;
    tasks_->setObjectName(QStringLiteral("tasks"));
    auto* column = new QVBoxLayout(tasks_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    using Rows = ui::KeyedRows<ChecklistItem, TaskRowView, QUuid>;
    // Rows are matched to tasks by the item's id rather than by position. The second hook makes a
    // row for a task, and the third hands a row the item it is to show.
    rows_ = std::make_unique<Rows>(column, Rows::Hooks{
        [](const ChecklistItem& item) { return item.id; },
        [this](const ChecklistItem& item) {
            // The note's id is read from the model's state when the row is made, not when this
            // function runs, because at that point of the constructor the card is not yet bound to
            // the state.
            return new TaskRowView(services_, model_.state().current().noteID, item);
        },
        [](TaskRowView& row, const ChecklistItem& item) { row.setItem(item); }});
    return tasks_;
}

// Turning the toggle on or off tells the model, and the picker appears or goes only when the
// resulting state reaches render(). A picked date takes the same way, so the card shows the
// model's draft.
QWidget* QuestCardView::buildDeadlineRow(const DateContext& dates) {
    auto* box = new QWidget;
    QHBoxLayout* row = rowOf(box, 8);
    deadlineOn_ = goldToggle(QStringLiteral("Deadline"), QStringLiteral("deadlineOn"));
    ui::onUserEdit(deadlineOn_, [this](bool on) { model_.setDeadlineOn(on); });
    deadline_ = new ui::CompactDatePicker(dates);
    deadline_->setObjectName(QStringLiteral("deadline"));
    ui::onUserEdit(deadline_, [this](Date date) { model_.pickDeadline(date); });
    row->addWidget(deadlineOn_);
    row->addWidget(deadline_);
    row->addStretch(1);
    return box;
}

QWidget* QuestCardView::buildRewardRow() {
    // The plate gives the field its rounded background; its frame has zero line width, so no
    // border is drawn.
    auto* plate = new ui::Card(nullptr, 0, 0);
    plate->setFrame(ui::Frame{ui::white(0.05), {}, 7, 0});
    auto* inner = new QWidget;
    QHBoxLayout* row = rowOf(inner, 8, QMargins(8, 6, 8, 6));
    row->addWidget(new ui::SymbolView(QStringLiteral("gift"), 11, ui::withAlpha(ui::palette::gold, 0.7)));
    reward_ = new QLineEdit;
    reward_->setObjectName(QStringLiteral("reward"));
    reward_->setFrame(false);
    reward_->setPlaceholderText(QStringLiteral("Reward when it's done…"));
    reward_->setFont(ui::text::callout.font());
    QPalette p = reward_->palette();
    // A transparent base lets the plate's fill show through where the field would otherwise paint
    // its own background.
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, ui::white(0.85));
    p.setColor(QPalette::PlaceholderText, ui::white(0.35));
    reward_->setPalette(p);
    // Updates the draft alone; the commit comes later, from Return or keepTypedReward().
    ui::onUserEdit(reward_, [this](const QString& t) { model_.setRewardDraft(t); });
    connect(reward_, &QLineEdit::returnPressed, this, [this] {
        // QLineEdit emits editingFinished right after returnPressed. With the flag already
        // cleared, keepTypedReward() then returns early and one press of Return makes one commit.
        // Return commits even when the text is unmodified.
        reward_->setModified(false);
        model_.commitReward();
    });
    // Leaving the field (for another, another window, or the ledger closing) keeps what was typed.
    connect(reward_, &QLineEdit::editingFinished, this, [this] { keepTypedReward(); });
    row->addWidget(reward_, 1);
    plate->column()->addWidget(inner);
    return plate;
}

QWidget* QuestCardView::buildHideRow() {
    auto* box = new QWidget;
    QHBoxLayout* row = rowOf(box, 8);
    hidden_ = goldToggle(QStringLiteral("Hide on desktop"), QStringLiteral("hideOnDesktop"));
    ui::onUserEdit(hidden_, [this](bool on) { model_.setHiddenOnDesktop(on); });
    auto* tag = new ui::Capsule(QStringLiteral("set aside"), ui::text::tag, ui::withAlpha(ui::palette::gold, 0.8),
                                ui::Frame{ui::withAlpha(ui::palette::gold, 0.12), {}, ui::capsule, 0});
    tag->setObjectName(QStringLiteral("setAside"));
    // The tag is kept as a member because its visibility follows showsSetAside() in the state, not
    // the toggle directly.
    setAside_ = tag;
    row->addWidget(hidden_);
    row->addWidget(tag);
    row->addStretch(1);
    return box;
}

// Folding takes two steps. The first button calls askFold(), and a state with confirmRetire set
// swaps it for the question. From there one button calls foldAway() and the other keepWalking();
// neither changes the widgets itself, as the swap is left to render().
QWidget* QuestCardView::buildFoldRow() {
    auto* box = new QWidget;
    QHBoxLayout* row = rowOf(box, 6);
    ui::Chip* ask = textButton(QStringLiteral("Fold this map"), foldText, ui::white(0.5), foldPadding);
    ask->setObjectName(QStringLiteral("foldThisMap"));
    ui::setPlainToolTip(ask, QStringLiteral("Fold this map away — the note itself is kept"));
    connect(ask, &ui::Chip::clicked, this, [this] { model_.askFold(); });
    foldAsk_ = ask;

    foldQuestion_ = new QWidget;
    QHBoxLayout* question = rowOf(foldQuestion_, 6);
    // The question wraps rather than widening the card in a narrow ledger.
    QLabel* asked =
        ui::makeWrappingLabel(QStringLiteral("Fold this map away? The note itself is kept."), foldText, ui::white(0.6));
    asked->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    question->addWidget(asked, 1);
    ui::Chip* fold =
        textButton(QStringLiteral("Fold it away"), foldText.weighted(QFont::DemiBold), ui::palette::gold, foldPadding);
    fold->setObjectName(QStringLiteral("foldItAway"));
    connect(fold, &ui::Chip::clicked, this, [this] { model_.foldAway(); });
    ui::Chip* keep = textButton(QStringLiteral("Keep walking"), foldText, ui::white(0.7), foldPadding);
    keep->setObjectName(QStringLiteral("keepWalking"));
    connect(keep, &ui::Chip::clicked, this, [this] { model_.keepWalking(); });
    question->addWidget(fold);
    question->addWidget(keep);
    // Both at the right edge; only one of them shows.
    row->addWidget(ask, 1, Qt::AlignRight);
    // A hidden widget takes no room in the layout, so whichever of the two is visible gets the
    // full width of the row.
    row->addWidget(foldQuestion_, 1);
    return box;
}

// Writes the whole state on every call rather than working out what changed, so no widget depends
// on the state shown before. The editable controls are filled through ui::show, the counterpart of
// the ui::onUserEdit connections made in the build functions.
void QuestCardView::render(const QuestCardState& st) {
    title_->setText(st.title);
    sceneName_->setText(st.sceneName);
    mapButton_->setVisible(st.showsMapButton());
    strip_->setVisible(st.showsStrip);
    nextLine_->setText(st.nextLine);
    stepLine_->setText(st.stepLine);
    progress_->setText(st.progress);
    tasks_->setVisible(st.hasNote);
    rows_->apply(st.tasks);
    ui::show(deadlineOn_, st.deadlineOn);
    // The picker is hidden while the deadline is off but still receives the draft on the next
    // line, so it has the right date when it appears.
    deadline_->setVisible(st.deadlineOn);
    ui::show(deadline_, st.deadlineDraft);
    ui::show(reward_, st.rewardDraft);
    ui::show(hidden_, st.hiddenOnDesktop);
    setAside_->setVisible(st.showsSetAside());
    // The two visibilities are exact opposites, which keeps the button and the question from
    // showing together or both vanishing.
    foldAsk_->setVisible(!st.confirmRetire);
    foldQuestion_->setVisible(st.confirmRetire);
}

}  // namespace nb
