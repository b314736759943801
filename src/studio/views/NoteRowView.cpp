/*
 * Builds one note's editor card and keeps its controls in step with a NoteRowState. The
 * constructor makes the controls once, in five stacked rows, and ties each user action to a
 * NoteRowActions call carrying the note's id. The view never edits the note itself: a change goes
 * out through the actions and becomes visible when update() is called with the new state. The
 * build functions fill the member pointers that update() dereferences, so all five must have run
 * before the first update(). Checklist lines are widgets of their own, made and refreshed through
 * KeyedRows while update() runs.
 */
#include "studio/views/NoteRowView.h"

#include "platform/FileNameText.h"
#include "ui/Binder.h"
#include "ui/Buttons.h"
#include "ui/Controls.h"
#include "ui/DatePickers.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace nb {
namespace {

const QColor accent = ui::palette::accent;
const QColor questGold = ui::palette::goldDim;
const QColor red = ui::rgb(1.0, 0.27, 0.23);
const QColor green = ui::rgb(0.2, 0.78, 0.35);

// The table's components are handed on unscaled, so they use the same 0 to 1 range as the
// constants above.
QColor colourOf(const NoteColor& c) { return ui::rgb(c.red, c.green, c.blue); }

// The row's plain buttons sit a pixel tighter above and below than the kit's, to keep the rows low.
const QMargins rowButtonPadding(2, 1, 2, 1);

// A circle of the colour, ringed in the accent while it is the note's choice.
ui::Chip* swatch(const QColor& colour, int side, const QColor& edge, double edgeWidth) {
    auto* button = new ui::Chip({});
    // The first look is for the selected state, the second for the resting one. Both are filled
    // with the same colour, so the ring alone shows which swatch is chosen.
    button->setLooks(ui::ChipLook{ui::Frame{colour, accent, ui::capsule, 2}, Qt::white},
                     ui::ChipLook{ui::Frame{colour, edge, ui::capsule, edgeWidth}, Qt::white});
    // Without padding the fixed square is the whole button, and equal sides turn the capsule frame
    // into a circle.
    button->setPadding(QMargins());
    button->setFixedSize(side, side);
    return button;
}

// One swatch per colour of the table, 5 apart; each named and helped by the colour's name and the
// group's word ("Ember capsule"), and picking its position in the table.
template <std::size_t N>
QHBoxLayout* swatchRow(const std::array<NoteColor, N>& table, const QString& word, int side, const QColor& edge,
                       double edgeWidth, std::vector<ui::Chip*>& swatches, const std::function<void(int)>& pick) {
    // The layout has no parent here. The caller must add it to a layout that sits on a widget,
    // which then takes over the layout and its buttons.
    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    for (std::size_t i = 0; i < table.size(); ++i) {
        ui::Chip* s = swatch(colourOf(table[i]), side, edge, edgeWidth);
        // The name is the word plus the position, so the third capsule swatch is "capsule2".
        s->setObjectName(word + QString::number(i));
        ui::setPlainToolTip(s, QString::fromUtf8(table[i].name) + QLatin1Char(' ') + word);
        // pick is captured by copy because the parameter is a reference that may be gone by the
        // time of a click.
        QObject::connect(s, &ui::Chip::clicked, s, [pick, i] { pick(int(i)); });
        row->addWidget(s);
        // Appended in table order, so an index in this vector is also the colour index. update()
        // depends on that when it marks the chosen swatch.
        swatches.push_back(s);
    }
    return row;
}

QLabel* accentCaption(const QString& text) { return ui::makeLabel(text, ui::text::caption2, accent); }

// The layout is installed on owner, which then owns it. Zero margins keep nested rows flush with
// the rows around them.
QHBoxLayout* row(QWidget* owner, int spacing) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QCheckBox* checkBox(const QString& label, const QString& symbol = {}) {
    // Qt takes a single & in a check box label as the mark of a shortcut key, so each one is
    // doubled: "A & B" is stored as "A && B" and drawn as "A & B". The label is copied first
    // because replace() works in place.
    auto* box = new QCheckBox(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")));
    box->setFont(ui::text::caption.font());
    if (!symbol.isEmpty()) {
        box->setIcon(ui::symbols::icon(symbol, ui::palette::primary));
        // An icon does not tell which symbol it was made from, so the name is kept on the box as a
        // property.
        box->setProperty(ui::symbolProperty, symbol);
    }
    return box;
}

}  // namespace

// One checklist line: tick, file icon, text and remove.
class ChecklistItemView : public QWidget {
public:
    // The handlers keep the two ids by value and the actions by reference, so the actions object
    // must outlive the view. Working by id rather than by position means a line still reaches its
    // own item after the list is reordered.
    ChecklistItemView(QUuid note, QUuid item, NoteRowActions& actions, const FileIconSource& icons)
        : item_(item), icons_(icons) {
        QHBoxLayout* layout = row(this, 6);
        tick_ = ui::plainButton({}, QStringLiteral("square"), ui::text::body, ui::palette::secondary, rowButtonPadding);
        tick_->setObjectName(QStringLiteral("itemTick"));
        // The click carries no new value, just a request to toggle. This class changes the symbol
        // and colours later, in update(), from the item's done flag.
        connect(tick_, &ui::Chip::clicked, this, [&actions, note, item] { actions.toggleItem(note, item); });
        icon_ = new QLabel;
        icon_->setFixedSize(16, 16);
        // An image of any size is scaled to fill the 16 by 16 label, so the text fields of lines
        // with icons start at the same place.
        icon_->setScaledContents(true);
        text_ = new QLineEdit;
        text_->setObjectName(QStringLiteral("itemText"));
        text_->setPlaceholderText(QStringLiteral("item"));
        ui::onUserEdit(text_, [&actions, note, item](const QString& t) { actions.setItemText(note, item, t); });
        auto* remove = ui::plainButton({}, QStringLiteral("minus.circle"), ui::text::body, red, rowButtonPadding);
        remove->setObjectName(QStringLiteral("itemRemove"));
        connect(remove, &ui::Chip::clicked, this, [&actions, note, item] { actions.removeItem(note, item); });
        layout->addWidget(tick_);
        layout->addWidget(icon_);
        layout->addWidget(text_, 1);
        layout->addWidget(remove);
    }

    // Called for a new line as well as a changed one, so it sets everything that depends on the
    // item and assumes nothing about what was shown before.
    void update(const ChecklistItemRow& item) {
        tick_->setSymbol(item.done ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"));
        tick_->setLooks(ui::Chip::plainLooks(item.done ? accent : ui::palette::secondary).first,
                        ui::Chip::plainLooks(item.done ? accent : ui::palette::secondary).second);
        // An empty std::function throws when called, so icons_ is tested before use. An item
        // without a path, a view without a source and a source that finds no image all give
        // nullopt, which hides the label below.
        const std::optional<QImage> image = item.iconPath && icons_ ? icons_(*item.iconPath) : std::nullopt;
        icon_->setVisible(image.has_value());
        if (image) {
            icon_->setPixmap(QPixmap::fromImage(*image));
            // Dereferencing the path is valid here because an image can exist only if the path
            // did.
            ui::setPlainToolTip(icon_, shownFileName(*item.iconPath));
        }
        // A plain setText() would send the cursor to the end of the field. Each keystroke is saved
        // and comes back through here, so that would disturb typing in the middle of a text.
        ui::show(text_, item.text);
        ui::setTextColour(text_, item.done ? ui::palette::secondary : ui::palette::primary);
    }

    // With this focus reason QLineEdit does not select its contents, as it would on Tab, so
    // existing text is not replaced by the next key.
    void focusText() { text_->setFocus(Qt::OtherFocusReason); }

private:
    QUuid item_;
    FileIconSource icons_;
    ui::Chip* tick_;
    QLabel* icon_;
    QLineEdit* text_;
};

// The actions are kept by reference and must outlive the row. The card carries no content of the
// note until the first update(), since the constructor receives just the id.
NoteRowView::NoteRowView(QUuid note, NoteRowActions& actions, const DateContext& dates, FileIconSource icons,
                         QWidget* parent)
    : ui::Card(parent, 10, 8), note_(note), actions_(actions), icons_(std::move(icons)) {
    setObjectName(QStringLiteral("noteRow"));
    // The order of these five calls is the order of the rows from top to bottom.
    column()->addWidget(buildTextRow());
    column()->addWidget(buildChecklist());
    column()->addWidget(buildPlacementRow());
    column()->addWidget(buildLetteringRow());
    column()->addWidget(buildReminderRow(dates));
}

// Defined in this file because ChecklistItemView is a complete type here, while the header that
// holds its KeyedRows only declares it.
NoteRowView::~NoteRowView() = default;

void NoteRowView::focusText() {
    text_->setFocus(Qt::OtherFocusReason);
    text_->selectAll();
}

QWidget* NoteRowView::buildTextRow() {
    auto* box = new QWidget;
    QHBoxLayout* layout = row(box, 6);
    text_ = new QLineEdit;
    text_->setObjectName(QStringLiteral("noteText"));
    ui::onUserEdit(text_, [this](const QString& t) { actions_.setText(note_, t); });
    checklistSwitch_ = new ui::Chip({}, QStringLiteral("checklist"), ui::text::body);
    checklistSwitch_->setObjectName(QStringLiteral("checklistSwitch"));
    // Selected means the note is a checklist: white on the accent. The second look is the resting
    // one.
    checklistSwitch_->setLooks(ui::ChipLook{ui::Frame{accent, {}, 6}, Qt::white},
                               ui::ChipLook{ui::Frame{ui::white(0.12), {}, 6}, ui::palette::primary});
    checklistSwitch_->setPadding(QMargins(6, 3, 6, 3));
    ui::setPlainToolTip(checklistSwitch_, QStringLiteral("Turn this note into a tickable checklist"));
    // The wanted value is the opposite of the last state shown, read at the moment of the click.
    // After an update() with isChecklist false, a click asks for true.
    connect(checklistSwitch_, &ui::Chip::clicked, this,
            [this] { actions_.setChecklist(note_, !state_.isChecklist); });
    auto* trash = ui::plainButton({}, QStringLiteral("trash"), ui::text::body, red, rowButtonPadding);
    trash->setObjectName(QStringLiteral("deleteNote"));
    connect(trash, &ui::Chip::clicked, this, [this] { actions_.deleteNote(note_); });
    layout->addWidget(text_, 1);
    layout->addWidget(checklistSwitch_);
    layout->addWidget(trash);
    return box;
}

// The item lines and the footer share one widget, so update() hides or shows the whole block with
// a single call.
QWidget* NoteRowView::buildChecklist() {
    checklist_ = new QWidget;
    checklist_->setObjectName(QStringLiteral("checklist"));
    auto* column = new QVBoxLayout(checklist_);
    column->setContentsMargins(10, 0, 0, 0);
    column->setSpacing(4);
    // Rows are matched to items by id, so a line whose text or tick changes keeps its widget, and
    // with it the cursor and focus. The three hooks give an item's key, make its view and refresh
    // it; they run when update() applies the items.
    items_ = std::make_unique<ui::KeyedRows<ChecklistItemRow, ChecklistItemView, QUuid>>(
        column, ui::KeyedRows<ChecklistItemRow, ChecklistItemView, QUuid>::Hooks{
                    [](const ChecklistItemRow& i) { return i.id; },
                    [this](const ChecklistItemRow& i) { return new ChecklistItemView(note_, i.id, actions_, icons_); },
                    [](ChecklistItemView& v, const ChecklistItemRow& i) { v.update(i); }});

    auto* footer = new QWidget;
    QHBoxLayout* line = row(footer, 10);
    auto* add = ui::plainButton(QStringLiteral("Add item"), QStringLiteral("plus"), ui::text::caption, accent,
                                rowButtonPadding);
    add->setObjectName(QStringLiteral("addItem"));
    connect(add, &ui::Chip::clicked, this, [this] {
        actions_.addItem(note_);  // the store's announcement adds the line's row at once
        // The new line is the last one: with ids a and b before the click, c is added and gets the
        // keyboard. back() on an empty list would be undefined, hence the first test, and row()
        // may give null, hence the second.
        if (!items_->empty())
            if (ChecklistItemView* added = items_->row(items_->ids().back())) added->focusText();
    });
    progress_ = ui::makeLabel({}, ui::text::caption2, ui::palette::secondary);
    progress_->setObjectName(QStringLiteral("progress"));
    line->addWidget(add);
    line->addWidget(progress_);
    line->addStretch(1);

    shelf_ = ui::plainButton(QStringLiteral("On the shelf"), QStringLiteral("archivebox"), ui::text::caption2,
                             ui::palette::secondary, rowButtonPadding);
    shelf_->setObjectName(QStringLiteral("onTheShelf"));
    // This is a notice in the form of a button: it has no click handler and stays disabled, and
    // its tooltip says where the list can be reopened.
    shelf_->setEnabled(false);
    ui::setPlainToolTip(shelf_, QStringLiteral(
        "On the shelf — reopen it from the realm menu at the left edge of the screen"));
    line->addWidget(shelf_);

    // The map symbol, the place and the Next button sit in one widget so that showQuestLine() can
    // switch them together.
    bound_ = new QWidget;
    bound_->setObjectName(QStringLiteral("questBound"));
    QHBoxLayout* boundRow = row(bound_, 6);
    boundRow->addWidget(new ui::SymbolView(QStringLiteral("map.fill"), 10, questGold));
    place_ = ui::makeLabel({}, ui::text::caption2, questGold);
    place_->setObjectName(QStringLiteral("questPlace"));
    ui::setPlainToolTip(place_, QStringLiteral("This list is a quest — ticks move your character along its map"));
    boundRow->addWidget(place_);
    auto* next = ui::plainButton(QStringLiteral("Next"), QStringLiteral("arrow.forward.circle"), ui::text::caption,
                                 questGold, rowButtonPadding);
    next->setObjectName(QStringLiteral("questNext"));
    ui::setPlainToolTip(next, QStringLiteral("Jump the wallpaper to where you stand on the journey"));
    connect(next, &ui::Chip::clicked, this, [this] { actions_.next(note_); });
    boundRow->addWidget(next);
    line->addWidget(bound_);

    makeQuest_ = ui::plainButton(QStringLiteral("Make this a quest"), QStringLiteral("map"), ui::text::caption,
                                 questGold, rowButtonPadding);
    makeQuest_->setObjectName(QStringLiteral("makeQuest"));
    ui::setPlainToolTip(makeQuest_, QStringLiteral(
        "Bind this list to a Wakelands map — each tick lights a waypoint on your wallpaper"));
    connect(makeQuest_, &ui::Chip::clicked, this, [this] { actions_.makeQuest(note_); });
    line->addWidget(makeQuest_);
    column->addWidget(footer);
    return checklist_;
}

QWidget* NoteRowView::buildPlacementRow() {
    auto* box = new QWidget;
    QHBoxLayout* layout = row(box, 18);
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("positionGrid"));
    auto* rows = new QVBoxLayout(grid);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    for (int r = 0; r < 3; ++r) {
        auto* cells = new QHBoxLayout;
        cells->setSpacing(2);
        for (int c = 0; c < 3; ++c) {
            // Slots count along the rows, so row 1, column 2 is 1 * 3 + 2 = 5, and the nine cells
            // are 0 to 8. Cells are appended to cells_ in the same order, which lets update() use
            // the slot as an index.
            const int slot = r * 3 + c;
            auto* cell = new ui::Chip({});
            cell->setObjectName(QStringLiteral("slot%1").arg(slot));
            cell->setLooks(ui::ChipLook{ui::Frame{accent, {}, 2}, Qt::white},
                           ui::ChipLook{ui::Frame{ui::withAlpha(ui::palette::primary, 0.15), {}, 2}, Qt::white});
            cell->setPadding(QMargins());
            cell->setFixedSize(14, 10);
            connect(cell, &ui::Chip::clicked, this, [this, slot] { actions_.pickSlot(note_, slot); });
            cells->addWidget(cell);
            cells_.push_back(cell);
        }
        rows->addLayout(cells);
    }
    layout->addWidget(grid);
    positionCaption_ = accentCaption({});
    positionCaption_->setObjectName(QStringLiteral("positionCaption"));
    layout->addWidget(positionCaption_);

    // The segments' positions are the size values: 0 for S, 1 for M and 2 for L. Reordering them
    // would change the meaning of the number passed to setSize().
    size_ = new ui::SegmentedPicker({{QStringLiteral("S"), {}}, {QStringLiteral("M"), {}}, {QStringLiteral("L"), {}}});
    size_->setObjectName(QStringLiteral("size"));
    size_->setFixedWidth(110);
    ui::onUserEdit(size_, [this](int size) { actions_.setSize(note_, size); });
    layout->addWidget(size_);

    // A transparent edge of zero width leaves the unchosen capsule swatches without a ring.
    layout->addLayout(swatchRow(NoteStore::noteColors, QStringLiteral("capsule"), 16,
                                QColor(Qt::transparent), 0, capsuleSwatches_,
                                [this](int i) { actions_.setColor(note_, i); }));
    layout->addWidget(accentCaption(QStringLiteral("capsule")));
    layout->addStretch(1);
    return box;
}

QWidget* NoteRowView::buildLetteringRow() {
    auto* box = new QWidget;
    QHBoxLayout* layout = row(box, 14);
    font_ = new QComboBox;
    font_->setObjectName(QStringLiteral("font"));
    font_->setFixedWidth(150);
    for (const NoteFont& f : NoteStore::noteFonts) {
        font_->addItem(QString::fromUtf8(f.label));
        // Each entry of the list is drawn in its own typeface. An entry with no fontName keeps the
        // default face, and the entries follow the table's order, so the combo's index is the font
        // index.
        QFont face = ui::TextStyle{12}.font();
        if (f.fontName) face.setFamily(QString::fromUtf8(f.fontName));
        font_->setItemData(font_->count() - 1, face, Qt::FontRole);
    }
    // activated fires on the user's choice and not on setCurrentIndex(), so showing a state does
    // not write the font back.
    connect(font_, &QComboBox::activated, this, [this](int index) { actions_.setFont(note_, index); });
    layout->addWidget(font_);
    layout->addWidget(accentCaption(QStringLiteral("font")));

    // Unlike the capsule swatches, these keep a thin, faint ring while unchosen.
    layout->addLayout(swatchRow(NoteStore::noteTextColors, QStringLiteral("letters"), 14,
                                ui::withAlpha(ui::palette::primary, 0.3), 0.5, letterSwatches_,
                                [this](int i) { actions_.setTextColor(note_, i); }));
    layout->addWidget(accentCaption(QStringLiteral("letters")));
    outline_ = checkBox(QStringLiteral("Outline"));
    outline_->setObjectName(QStringLiteral("outline"));
    ui::setPlainToolTip(outline_, QStringLiteral("Stroke each letter so the text pops against any scene"));
    ui::onUserEdit(outline_, [this](bool on) { actions_.setOutline(note_, on); });
    layout->addWidget(outline_);
    layout->addStretch(1);
    return box;
}

QWidget* NoteRowView::buildReminderRow(const DateContext& dates) {
    auto* box = new QWidget;
    QHBoxLayout* layout = row(box, 10);
    remind_ = checkBox(QStringLiteral("Remind me"), QStringLiteral("bell"));
    remind_->setObjectName(QStringLiteral("remindMe"));
    ui::onUserEdit(remind_, [this](bool on) { actions_.setReminderOn(note_, on); });
    layout->addWidget(remind_);
    reminderDate_ = new ui::CompactDatePicker(dates);
    reminderDate_->setObjectName(QStringLiteral("reminderDate"));
    ui::onUserEdit(reminderDate_, [this](Date when) { actions_.setReminderDate(note_, when); });
    layout->addWidget(reminderDate_);
    // The due text and its Dismiss button are grouped so that one call shows both. They take the
    // date picker's turn once the reminder is due.
    dueBox_ = new QWidget;
    dueBox_->setObjectName(QStringLiteral("reminderDue"));
    QHBoxLayout* due = row(dueBox_, 10);
    due->addWidget(ui::makeLabel(QStringLiteral("🔔 due"), ui::text::caption, accent));
    auto* dismiss =
        ui::plainButton(QStringLiteral("Dismiss"), {}, ui::text::caption, ui::palette::primary, rowButtonPadding);
    dismiss->setObjectName(QStringLiteral("dismissReminder"));
    connect(dismiss, &ui::Chip::clicked, this, [this] { actions_.dismissReminder(note_); });
    due->addWidget(dismiss);
    layout->addWidget(dueBox_);
    layout->addStretch(1);
    return box;
}

// Each widget is tested against a different kind, so at most one of the three is visible, and a
// kind that matches none hides them all. The place text is set even while its group is hidden.
void NoteRowView::showQuestLine(const NoteQuestLine& line) {
    shelf_->setVisible(line.kind == NoteQuestLine::Kind::OnShelf);
    bound_->setVisible(line.kind == NoteQuestLine::Kind::Bound);
    makeQuest_->setVisible(line.kind == NoteQuestLine::Kind::NotBound);
    place_->setText(line.place);
}

void NoteRowView::update(const NoteRowState& s) {
    // Stored first because the checklist switch reads state_ to decide what a click asks for; it
    // has to match what is on screen.
    state_ = s;
    setFrame(ui::Frame{s.due ? ui::withAlpha(accent, 0.10) : ui::withAlpha(ui::palette::primary, 0.05), {}, 8});
    ui::show(text_, s.text);
    // The cursor is left alone in a focused field, since moving it to the start after each saved
    // keystroke would scramble the typing.
    if (!text_->hasFocus()) text_->setCursorPosition(0);  // a long text shows its start
    text_->setPlaceholderText(s.placeholder);
    checklistSwitch_->setSelected(s.isChecklist);
    checklist_->setVisible(s.isChecklist);
    // The items are applied even when the block is hidden, so the lines are current whenever it is
    // shown.
    items_->apply(s.items);
    progress_->setVisible(!s.progress.isEmpty());
    progress_->setText(s.progress);
    ui::setTextColour(progress_, s.progressComplete ? green : ui::palette::secondary);
    showQuestLine(s.quest);

    // At most one cell lights up: litSlot 5 selects the last cell of the middle row, and a value
    // outside 0 to 8 selects none.
    for (int slot = 0; slot < int(cells_.size()); ++slot) cells_[std::size_t(slot)]->setSelected(slot == s.litSlot);
    positionCaption_->setText(s.customSpot ? QStringLiteral("custom spot") : QStringLiteral("position"));
    // The tooltip is written in both cases, so the hint about dragging does not linger once the
    // note is back on the grid.
    ui::setPlainToolTip(positionCaption_, s.customSpot ? QStringLiteral(
        "This note was dragged on the desktop — pick a grid square to snap it back") : QString());
    ui::show(size_, s.size);
    // As with the slots, an index outside the table leaves every swatch unselected.
    for (int i = 0; i < int(capsuleSwatches_.size()); ++i) capsuleSwatches_[std::size_t(i)]->setSelected(i == s.colorIndex);
    if (font_->currentIndex() != s.fontIndex) {
        // The blocker keeps the combo's change signals from listeners while the index is set from
        // the state. It ends with this block, so later choices by the user are reported again.
        const QSignalBlocker quiet(font_);
        font_->setCurrentIndex(s.fontIndex);
    }
    for (int i = 0; i < int(letterSwatches_.size()); ++i)
        letterSwatches_[std::size_t(i)]->setSelected(i == s.textColorIndex);
    ui::show(outline_, s.outline);

    // The box is ticked for a pending reminder and for a due one; the picker shows for the first,
    // the due group for the second.
    ui::show(remind_, s.reminder != ReminderState::None);
    reminderDate_->setVisible(s.reminder == ReminderState::Pending);
    // Without a date in the state the picker keeps the one it had.
    if (s.reminderDate) ui::show(reminderDate_, *s.reminderDate);
    dueBox_->setVisible(s.reminder == ReminderState::Due);
}

}  // namespace nb
