/*
 * Lays out the notes sheet: a header with the tab picker, a Notes tab beside the scene studio, and
 * the bar that adds notes. Two paths feed it. The model's state drives the tabs, the suggestions,
 * the empty text and the notice through bindings, while the note rows read the store directly and
 * are refreshed by its row announcements. Edits made in a row go through actions_, and quest
 * changes redraw the rows because a row's state also depends on the quests.
 */
#include "studio/views/NotesSheetView.h"

#include "studio/views/SceneStudioView.h"
#include "ui/Binder.h"
#include "ui/Buttons.h"
#include "ui/Controls.h"
#include "ui/Surfaces.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace nb {
namespace {

using State = NotesSheetState;
const QColor accent = ui::palette::accent;

// A negative spacing, the default, leaves the gap to the widget style.
QHBoxLayout* paddedRow(QWidget* owner, int padding, int spacing = -1) {
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(padding, padding, padding, padding);
    if (spacing >= 0) row->setSpacing(spacing);
    return row;
}

// One suggested note: pin, its text and source, dismiss.
class SuggestionCard : public ui::Card {
public:
    // The card is filled once, from s, and never refreshed. Its buttons keep a copy of the id
    // because s is a reference, and they use the model by reference, so the model must outlive the
    // card.
    SuggestionCard(NotesSheet& model, const WallNoteSuggestion& s) : ui::Card(nullptr, 0, 0) {
        setObjectName(QStringLiteral("suggestion"));
        setFrame(ui::Frame{ui::withAlpha(accent, 0.07), {}, 8});
        auto* row = new QHBoxLayout;
        row->setContentsMargins(10, 7, 10, 7);
        row->setSpacing(8);
        const QUuid id = s.id;
        ui::Chip* pin = ui::plainButton({}, QStringLiteral("plus.circle.fill"), ui::TextStyle{16}, accent, QMargins());
        ui::setPlainToolTip(pin, QStringLiteral("Pin this note to your wallpaper"));
        pin->setObjectName(QStringLiteral("pinSuggestion"));
        connect(pin, &ui::Chip::clicked, this, [&model, id] { model.pin(id); });
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        QLabel* text = ui::makeWrappingLabel(s.text, ui::text::callout);
        text->setObjectName(QStringLiteral("suggestionText"));
        // Limits the text to two lines plus 2 pixels of slack: with a line spacing of 17 that is
        // 36. A longer suggestion is cut off instead of stretching the card.
        text->setMaximumHeight(2 * QFontMetrics(text->font()).lineSpacing() + 2);
        texts->addWidget(text);
        texts->addWidget(ui::makeLabel(s.source, ui::TextStyle{10}, ui::palette::secondary));
        ui::Chip* dismiss =
            ui::plainButton({}, QStringLiteral("xmark.circle"), ui::TextStyle{13}, ui::palette::secondary, QMargins());
        ui::setPlainToolTip(dismiss, QStringLiteral("Not this one — it won't be suggested again"));
        dismiss->setObjectName(QStringLiteral("dismissSuggestion"));
        connect(dismiss, &ui::Chip::clicked, this, [&model, id] { model.dismiss(id); });
        row->addWidget(pin);
        row->addLayout(texts, 1);
        row->addWidget(dismiss);
        column()->addLayout(row);
    }
};

}  // namespace

// The scene settings and the row actions are set up before any widget, since the tabs and rows
// built in the body are handed references to them.
NotesSheetView::NotesSheetView(QWidget* host, const NotesSheetServices& services, FileIconSource icons)
    : ui::Sheet(host, width),
      services_(services),
      icons_(std::move(icons)),
      model_(services),
      scenes_(services.sceneSettings),
      actions_(services.notes, services.quests, services.hub, services.clock, services.realm) {
    setObjectName(QStringLiteral("notesStudioSheet"));
    // Done before the scene tab is built below, so that tab starts with the scene now on screen
    // already selected. The source is optional and is tested before the call.
    if (services.sceneOnScreen) scenes_.selectScene(services.sceneOnScreen());
    card()->setFixedHeight(height);
    // The sheet's own margins are dropped so the dividers reach both edges; the header, list and
    // bottom bar bring their own padding.
    column()->setContentsMargins(0, 0, 0, 0);
    column()->setSpacing(0);
    column()->addWidget(buildHeader());
    column()->addWidget(new ui::Divider);

    auto* tabs = new QStackedWidget;
    tabs->addWidget(buildNotesTab());
    tabs->addWidget(new SceneStudioView(scenes_));
    column()->addWidget(tabs, 1);
    // The order of the two addWidget() calls fixes these indexes: 0 is the notes, 1 the scene
    // studio. Both pages exist from the start, so switching tabs does not rebuild anything.
    model_.state().bind(tabs, [tabs](const State& s) { tabs->setCurrentIndex(s.showsSceneStudio() ? 1 : 0); });

    connect(&services.notes, &NoteStore::noteRowsChanged, this,
            [this](const RowChanges<QUuid>& changes) { notesChanged(changes); });
    // The signal's details are not used here: every row is redrawn, whichever quest changed.
    connect(&services.quests, &QuestStore::questRowsChanged, this, [this] { redrawRows(); });
    // Notes already in the store were announced before this sheet was listening, so the first fill
    // has to be asked for.
    rows_->apply();
}

NotesSheetView::~NotesSheetView() = default;

QWidget* NotesSheetView::buildHeader() {
    auto* header = new QWidget;
    QHBoxLayout* row = paddedRow(header, 14);
    auto* tab = new ui::SegmentedPicker({{QStringLiteral("Notes"), {}}, {QStringLiteral("Scene Studio"), {}}});
    tab->setObjectName(QStringLiteral("tab"));
    tab->setFixedWidth(240);
    // Binds both ways with the same numbering as the stacked pages. A click only tells the model;
    // the pages then follow from the state it publishes.
    ui::bind(tab, model_.state(), [](const State& s) { return s.showsSceneStudio() ? 1 : 0; },
             [this](int index) { model_.setTab(index); });
    row->addWidget(tab);
    row->addStretch(1);
    auto* done = new ui::Chip(QStringLiteral("Done"), {}, ui::text::body);
    done->setObjectName(QStringLiteral("notesStudioDone"));
    // The default button: filled with the accent.
    const ui::ChipLook look{ui::Frame{accent, {}, 6}, Qt::white, QFont::DemiBold};
    // The button has no selected state to show, so both looks are the same.
    done->setLooks(look, look);
    done->setPadding(QMargins(12, 4, 12, 4));
    connect(done, &ui::Chip::clicked, this, [this] { close(); });
    row->addWidget(done);
    return header;
}

QWidget* NotesSheetView::buildNotesTab() {
    auto* tab = new QWidget;
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(14, 14, 14, 14);
    list->setSpacing(12);
    list->addWidget(buildSuggestions());
    QLabel* empty = ui::makeWrappingLabel(
        QStringLiteral("No notes yet — add one and it appears on your wallpaper instantly."), ui::text::callout,
        ui::palette::secondary);
    empty->setObjectName(QStringLiteral("emptyText"));
    empty->setAlignment(Qt::AlignHCenter);
    empty->setContentsMargins(0, 30, 0, 0);
    list->addWidget(empty);
    // The stretch takes the spare height, so a short list stays at the top.
    list->addStretch(1);
    model_.state().bind(empty, [empty](const State& s) { empty->setVisible(s.showsEmptyText); });
    scroll_ = ui::verticalScroll(content);
    scroll_->setObjectName(QStringLiteral("notesScroll"));
    using Rows = ui::WindowedRows<WallNote, NoteRowView, QUuid>;
    // The rows read the store's own vector. The first hook spells out its reference return type
    // because a lambda would otherwise return a copy of all the notes. The other hooks give a
    // note's key, make its row and refresh it with a newly computed state. list->spacing() gives
    // the rows the same gap as the rest of the column.
    rows_ = std::make_unique<Rows>(
        scroll_, list->spacing(),
        Rows::Hooks{[this]() -> const std::vector<WallNote>& { return services_.notes.notes(); },
                    [](const WallNote& n) { return n.id; },
                    [this](const WallNote& n) { return new NoteRowView(n.id, actions_, services_.dates, icons_); },
                    [this](NoteRowView& row, const WallNote& n) { row.update(rowState(n)); }});
    // The rows need the scroll area, which needs the finished content, so they are inserted last.
    // Position 1 puts them between the suggestions at 0 and the empty text, which moves to 2.
    list->insertWidget(1, rows_->widget());

    column->addWidget(scroll_, 1);
    column->addWidget(new ui::Divider);
    column->addWidget(buildBottomBar());
    return tab;
}

QWidget* NotesSheetView::buildSuggestions() {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("suggestions"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new ui::SymbolView(QStringLiteral("sparkles"), 12, accent));
    header->addWidget(ui::makeLabel(QStringLiteral("Suggested notes"), ui::text::callout.weighted(QFont::Bold)));
    header->addWidget(ui::makeLabel(QStringLiteral("from Brain Dump & Schedule"), ui::text::caption,
                                    ui::palette::secondary));
    header->addStretch(1);
    column->addLayout(header);
    auto* cards = new QVBoxLayout;
    cards->setSpacing(8);
    column->addLayout(cards);
    column->addSpacing(4);
    column->addWidget(new ui::Divider);

    using Cards = ui::KeyedRows<WallNoteSuggestion, SuggestionCard, QUuid>;
    // Shared ownership keeps the keyed rows alive after this function returns: the binding below
    // holds the remaining reference. The refresh hook is empty because a card is complete once
    // made, so a suggestion that keeps its id keeps its card as it is.
    auto keyed = std::make_shared<Cards>(
        cards, Cards::Hooks{[](const WallNoteSuggestion& s) { return s.id; },
                            [this](const WallNoteSuggestion& s) { return new SuggestionCard(model_, s); },
                            [](SuggestionCard&, const WallNoteSuggestion&) {}});
    model_.state().bind(section, [section, keyed](const State& s) {
        keyed->apply(s.suggestions);
        // With no suggestions the whole section goes, heading and divider included.
        section->setVisible(!s.suggestions.empty());
    });
    return section;
}

QWidget* NotesSheetView::buildBottomBar() {
    auto* bar = new QWidget;
    QHBoxLayout* row = paddedRow(bar, 14);
    auto* add = new ui::Chip(QStringLiteral("Add Note"), QStringLiteral("plus"), ui::text::body);
    add->setObjectName(QStringLiteral("addNote"));
    const ui::ChipLook look{ui::Frame{ui::withAlpha(accent, 0.85), {}, 6}, Qt::white};
    add->setLooks(look, look);
    add->setPadding(QMargins(10, 4, 10, 4));
    connect(add, &ui::Chip::clicked, this, [this] { addNote(); });
    row->addWidget(add);
    auto* notice = ui::makeWrappingLabel({}, ui::text::caption, ui::palette::notice);
    notice->setObjectName(QStringLiteral("notice"));
    notice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(notice, 1);
    model_.state().bind(notice, [notice](const State& s) {
        notice->setText(s.notice);
        // An empty notice is hidden, not just blank, so it gives up its stretch in the row.
        notice->setVisible(!s.notice.isEmpty());
    });
    // A spacer of no stretch: while the notice shows, it takes all the free width (and wraps less); hidden, the
    // spacer keeps the caption at the right.
    row->addStretch();
    row->addWidget(ui::makeLabel(QStringLiteral("Notes show on every scene"), ui::text::caption,
                                 ui::palette::secondary));
    return bar;
}

// Computed afresh from the note, the quests and the realm on each call and not cached, so
// redrawing a row is enough to pick up a change in any of them.
NoteRowState NotesSheetView::rowState(const WallNote& note) const {
    return noteRowState(note, services_.quests, services_.realm);
}

// Rows that came, went or moved take the whole list; a changed note redraws its own row only.
void NotesSheetView::notesChanged(const RowChanges<QUuid>& changes) {
    // If one announcement both adds a note and changes another, apply() covers the two, since it
    // also refreshes the rows that stay. With only a change to note a, just the row of a is
    // redrawn.
    if (!changes.added.empty() || !changes.removed.empty() || changes.reordered) {
        rows_->apply();
        return;
    }
    for (const QUuid& id : changes.changed) rows_->changed(id);
}

// Applying an unchanged list moves no row but runs the refresh for the rows in place.
void NotesSheetView::redrawRows() { rows_->apply(); }

// The new note comes last: it is scrolled into view and takes the keyboard.
void NotesSheetView::addNote() {
    // The store's announcement adds its row at once; a full wall adds none (the notice says so).
    if (!model_.addNote()) return;
    // back() is valid because a note has just been added, and it is that note because new ones go
    // last. reveal() may give no row, so the result is tested before the keyboard moves.
    if (NoteRowView* added = rows_->reveal(services_.notes.notes().back().id)) added->focusText();
}

void NotesSheetView::keyPressEvent(QKeyEvent* event) {
    const bool isReturn = ui::isReturnKey(*event);
    // Return acts like Done while the focus is anywhere but in a text field. Keys other than
    // Return go on to the base sheet.
    if (isReturn && !ui::isTextField(QApplication::focusWidget())) {
        close();
        return;
    }
    if (isReturn) return;  // a text field let it through: it never closes the sheet
    ui::Sheet::keyPressEvent(event);
}

// The returned function keeps its own copies of the services and the icon source, so it can be
// called long after this one returns and makes a new sheet each time. The stores are held by
// reference inside the services and must outlive it.
NotesSheetMaker notesSheetMaker(NotesSheetServices services, FileIconSource icons) {
    return [services, icons](QWidget* host) -> ui::Sheet* { return new NotesSheetView(host, services, icons); };
}

}  // namespace nb
