/*
 * Lays out the settings page as one scrolling column and connects each control to a SettingsModel.
 * Clicks and edits call the model, and its state comes back through bindings that set check marks,
 * titles, visibility and the notes sheet. The sheet takes the same path: its button only asks the
 * model, and presentNotesSheet opens or closes the sheet when the state says so. Handlers hold a
 * plain pointer to the model, so the destructor has to silence an open sheet before the model
 * goes.
 */
#include "studio/views/SettingsView.h"

#include "ui/Binder.h"
#include "ui/Buttons.h"
#include "ui/Controls.h"
#include "ui/Surfaces.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace nb {
namespace {

using State = SettingsState;

const QColor orange = ui::rgb(1.0, 0.62, 0.04);

// A section opens with a divider and its heading, then its introduction when it has one.
void addSection(QVBoxLayout* column, const QString& heading, const QString& introduction = {}) {
    column->addWidget(new ui::Divider);
    column->addWidget(ui::makeLabel(heading, ui::text::title3.weighted(QFont::Bold)));
    // Without an introduction no label is added, so no empty gap is left under the heading, as in
    // the audio section.
    if (!introduction.isEmpty())
        column->addWidget(ui::makeWrappingLabel(introduction, ui::text::callout, ui::palette::secondary));
}
QLabel* explanation(const QString& text) {
    return ui::makeWrappingLabel(text, ui::text::caption, ui::palette::secondary);
}

// An on/off setting: a check box whose label is a text with a symbol.
QCheckBox* symbolCheckBox(const QString& label, const QString& symbol) {
    auto* box = new QCheckBox;
    // A lone "&" would be taken as a mnemonic mark and vanish from the label.
    box->setText(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")));
    box->setIcon(ui::symbols::icon(symbol, ui::palette::primary));
    // The icon is as tall as the label's font, so symbol and text read as one line.
    box->setIconSize(QSize(ui::text::body.pixelSize(), ui::text::body.pixelSize()));
    box->setFont(ui::text::body.font());
    // Records the symbol's name on the box, because a QIcon cannot be asked later which symbol it
    // was drawn from.
    box->setProperty(ui::symbolProperty, symbol);
    return box;
}

// An edit mode's button (bordered prominent): the accent while the mode is on, else the secondary colour.
ui::Chip* modeButton(const QString& symbol) {
    // Created without a title: the wording depends on whether the mode is on, so the binding sets
    // it together with the selected flag that picks one of the two looks.
    auto* button = new ui::Chip({}, symbol, ui::text::body);
    button->setLooks(ui::ChipLook{ui::Frame{ui::palette::accent, {}, 6}, Qt::white},
                     ui::ChipLook{ui::Frame{ui::withAlpha(ui::palette::secondary, 0.4), {}, 6}, Qt::white});
    button->setPadding(QMargins(10, 4, 10, 4));
    return button;
}

// A plain caption button: its text alone, flush with the column's leading edge.
ui::Chip* captionButton(const QString& title) {
    return ui::plainButton(title, {}, ui::text::caption, ui::palette::primary, QMargins(0, 1, 0, 1));
}

// Without the alignment a vertical layout would stretch the widget to the column's full width, and
// its clickable area with it.
void addLeft(QVBoxLayout* column, QWidget* widget) { column->addWidget(widget, 0, Qt::AlignLeft); }

// Names the button, runs the action on each click, and places it at the column's leading edge.
template <class Action>
ui::Chip* place(QVBoxLayout* column, ui::Chip* button, const char* name, Action action) {
    button->setObjectName(QString::fromLatin1(name));
    // The button is its own context object, so the connection ends with it. The action stored here
    // must hold only what outlives the button or is not used after it.
    QObject::connect(button, &ui::Chip::clicked, button, std::move(action));
    addLeft(column, button);
    return button;
}

}  // namespace

SettingsView::SettingsView(SceneSettingsStore& settings, DesktopModes& modes, StudioRouter& router,
                           AccessibilityTrust& trust, NotificationHub& hub,
                           MainQueue& queue, std::function<void()> openQuickKeys, NotesSheetMaker notesSheet,
                           QWidget* parent)
    : QWidget(parent),
      model_(settings, modes, router, trust, hub, queue, std::move(openQuickKeys)),
      makeNotesSheet_(std::move(notesSheet)) {
    setPalette(ui::darkPalette());
    setAutoFillBackground(true);

    // Building the column already binds widgets to the model, which works because the model is
    // created in the initialiser list, ahead of this body.
    QScrollArea* scroll = ui::verticalScroll(buildColumn());
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(scroll);

    // Runs for each state and not just when the flag changes, so presentNotesSheet has to accept
    // the same value many times over.
    model_.state().bind(this, [this](const State& s) { presentNotesSheet(s.showNotesStudio); });
}

// The sheet goes first, quietly: its closing must not reach the model, which is destroyed before the widget.
SettingsView::~SettingsView() {
    if (notesSheet_) {
        // The handler for closed holds a pointer to the model. Cutting the connection first means
        // that deleting an open sheet cannot reach the model while the view is being torn down.
        notesSheet_->disconnect(this);
        delete notesSheet_;
    }
}

// The order of these calls is the order on the page; the stretch at the end keeps the sections at
// the top when the window is taller than they are.
QWidget* SettingsView::buildColumn() {
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    addProductivity(column);
    addAudioReactive(column);
    addQuickKeysAndAbout(column);
    column->addStretch(1);
    return content;
}

void SettingsView::addProductivity(QVBoxLayout* column) {
    // A plain pointer that the handlers copy. It stays valid for the life of the view, since the
    // model is a direct member and a widget is never moved.
    SettingsModel* m = &model_;
    addSection(column, QStringLiteral("Productivity"),
               QStringLiteral("Pin notes onto your wallpaper and tune each scene's motion, grain, and warmth — build a "
                              "background that directs your attention."));

    // The click opens nothing by itself. The model turns it into a state with showNotesStudio set,
    // and the binding made in the constructor presents the sheet.
    place(column, ui::defaultButton(QStringLiteral("Notes & Scene Studio…"), QStringLiteral("note.text")),
          "notesStudio", [m] { m->openNotesStudio(); });
    // Kept in a variable because the binding at the end of this function sets its title and look.
    ui::Chip* noteEdit = place(column, modeButton(QStringLiteral("square.and.pencil")), "noteEditMode",
                               [m] { m->toggleNoteEditMode(); });
    column->addWidget(explanation(QStringLiteral(
        "Drag notes anywhere on screen, double-click to rewrite them in place, and right-click a note for fonts, "
        "colors, and quick routes back here.")));

    QCheckBox* network = symbolCheckBox(QStringLiteral("Desktop Light Network"), QStringLiteral("sparkles"));
    network->setObjectName(QStringLiteral("lightNetwork"));
    // A two-way link: the first function reads the check mark from the state, the second passes a
    // user's click to the model.
    ui::bind(network, model_.state(), [](const State& s) { return s.lightNetworkEnabled; },
             [m](bool on) { m->setLightNetworkEnabled(on); });
    addLeft(column, network);
    column->addWidget(explanation(QStringLiteral(
        "Connects every icon on your real desktop with a flowing web of light, so they pop off the wallpaper. "
        "Auto-routes the shortest connections — updates live as you add or move files.")));

    column->addSpacing(2);
    column->addWidget(ui::makeLabel(QStringLiteral("Design"), ui::text::headline));
    std::vector<ui::SegmentedPicker::Segment> segments;
    for (const QString& label : SettingsModel::designLabels) segments.push_back({label, {}});
    // The picker counts its segments from 0, so the two functions below shift by one in opposite
    // directions: design 1 selects segment 0, and a click on the third segment, index 2, stores
    // design 3. A stored 0 becomes -1 and matches no segment.
    auto* design = new ui::SegmentedPicker(std::move(segments));
    design->setObjectName(QStringLiteral("design"));
    design->setMaximumWidth(640);
    // Designs are numbered from 1; a stored number outside 1 … 6 selects no segment.
    ui::bind(design, model_.state(), [](const State& s) { return s.lightNetworkDesign - 1; },
             [m](int index) { m->setLightNetworkDesign(index + 1); });
    column->addWidget(design);
    QLabel* blurb = explanation({});
    blurb->setObjectName(QStringLiteral("designBlurb"));
    // Bound to the label itself and not to the view, as it is the only widget this text concerns.
    model_.state().bind(blurb, [blurb](const State& s) { blurb->setText(s.designBlurb); });
    column->addWidget(blurb);

    // Built whether or not it is needed; the binding below shows it when the state asks for it, so
    // the notice can come and go while the page is open.
    auto* card = new ui::Card(nullptr, 10, 0);
    card->setObjectName(QStringLiteral("accessibilityCard"));
    card->setFrame(ui::Frame{ui::withAlpha(orange, 0.08), {}, 8});
    auto* cardRow = new QHBoxLayout;
    cardRow->setSpacing(8);
    cardRow->addWidget(new ui::SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 13, orange), 0,
                       Qt::AlignVCenter);
    auto* cardText = new QVBoxLayout;
    cardText->setSpacing(2);
    cardText->addWidget(ui::makeLabel(QStringLiteral("Needs the accessibility bus to see your desktop icons."),
                                      ui::text::caption));
    ui::Chip* grant = captionButton(QStringLiteral("Grant Accessibility Access…"));
    grant->setObjectName(QStringLiteral("grantAccess"));
    // The button is not made through place because it belongs to the card's text column, not to
    // the page's own column.
    connect(grant, &ui::Chip::clicked, this, [m] { m->requestAccess(); });
    cardText->addWidget(grant, 0, Qt::AlignLeft);
    cardRow->addLayout(cardText);
    card->column()->addLayout(cardRow);
    addLeft(column, card);

    ui::Chip* nodeEdit = place(column, modeButton(QStringLiteral("hand.draw")), "lightNodeEditMode",
                               [m] { m->toggleLightNodeEditMode(); });
    column->addWidget(explanation(QStringLiteral(
        "Click and drag between items on your desktop to draw your own connections — and drag between the same two "
        "connected dots again to toggle that connection off. Replaces the automatic routing.")));

    // Hidden whenever the state has no use for a reset; the binding below decides.
    ui::Chip* reset = place(column, captionButton(QStringLiteral("Reset to Automatic Routing")), "resetRouting",
                            [m] { m->resetToAutomaticRouting(); });

    // One binding for the widgets above whose look depends on the modes. It has to come after
    // them, as the lambda copies their pointers at this point. The titles serve as status too:
    // with a mode on, the button says what is being edited and that another click stops it.
    model_.state().bind(this, [=](const State& s) {
        noteEdit->setTitle(s.noteEditModeOn ? QStringLiteral("Editing Notes on Desktop…  (click again to stop)")
                                            : QStringLiteral("Move & Edit Notes on Desktop"));
        noteEdit->setSelected(s.noteEditModeOn);
        nodeEdit->setTitle(s.editModeOn ? QStringLiteral("Editing Light Nodes…  (click again to stop)")
                                        : QStringLiteral("Edit Light Nodes"));
        nodeEdit->setSelected(s.editModeOn);
        card->setVisible(s.showsAccessibilityCard);
        reset->setVisible(s.showsResetRouting);
    });
}

void SettingsView::addAudioReactive(QVBoxLayout* column) {
    SettingsModel* m = &model_;
    addSection(column, QStringLiteral("Audio-Reactive Wallpaper"));
    QCheckBox* react = symbolCheckBox(QStringLiteral("Scenes react to your session"), QStringLiteral("waveform.path"));
    react->setObjectName(QStringLiteral("audioReact"));
    ui::bind(react, model_.state(), [](const State& s) { return s.audioReactEnabled; },
             [m](bool on) { m->setAudioReactEnabled(on); });
    addLeft(column, react);
    column->addWidget(explanation(QStringLiteral(
        "While a binaural session plays, every scene breathes in time with the beat and flares softly when a gong "
        "or bell strikes. Fast beats fold down to a calm pace — never a strobe.")));

    // The row is a widget and not a bare layout, because a layout cannot be hidden. One setVisible
    // on it takes the two captions and the slider along.
    auto* depthRow = new QWidget;
    depthRow->setObjectName(QStringLiteral("depthRow"));
    auto* row = new QHBoxLayout(depthRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(ui::makeLabel(QStringLiteral("Subtle"), ui::text::caption, ui::palette::secondary));
    auto* depth = new ui::Slider(SettingsModel::minDepth, SettingsModel::maxDepth);
    depth->setObjectName(QStringLiteral("depth"));
    // The slider grows with the window up to 260 and no further; the stretch after "Deep" takes
    // the rest, which keeps both captions close to its ends.
    depth->setMaximumWidth(260);
    depth->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The slider shows a stored depth outside its range at its end, and writes only what the user drags to.
    ui::bind(depth, model_.state(), [](const State& s) { return s.audioReactDepth; },
             [m](double value) { m->setAudioReactDepth(value); });
    row->addWidget(depth);
    row->addWidget(ui::makeLabel(QStringLiteral("Deep"), ui::text::caption, ui::palette::secondary));
    row->addStretch(1);
    column->addWidget(depthRow);
    // Hiding the row leaves the stored depth alone, so the slider has the same value when it
    // returns.
    model_.state().bind(depthRow, [depthRow](const State& s) { depthRow->setVisible(s.showsDepthRow); });
}

void SettingsView::addQuickKeysAndAbout(QVBoxLayout* column) {
    SettingsModel* m = &model_;
    // The page only introduces this feature. Its button calls the model, which was given the
    // openQuickKeys callback in the constructor, so this view needs to know nothing of the other
    // screen.
    addSection(column, QStringLiteral("Quick Keys"),
               QStringLiteral("Set your own global key combos to trigger Nimbrelune functions from anywhere — start a "
                              "session, swap scenes, drop a note — without opening the app."));
    place(column, ui::defaultButton(QStringLiteral("Quick Keys…"), QStringLiteral("keyboard")), "quickKeys",
          [m] { m->openQuickKeys(); });

    addSection(column, QStringLiteral("About"),
               QStringLiteral("Nimbrelune 2.0 — animated wallpapers, a video export studio, and a true dichotic "
                              "binaural beat generator, all in one lightweight menu-bar app."));
}

// A new sheet for each presentation; closing it by any means ends the presentation.
void SettingsView::presentNotesSheet(bool shown) {
    // Further states with the flag still set find the sheet there and change nothing. Without a
    // maker no sheet is made, and the flag has no effect here.
    if (shown && !notesSheet_ && makeNotesSheet_) {
        notesSheet_ = makeNotesSheet_(this);
        SettingsModel* m = &model_;
        // Connected before the sheet opens, so that no close is missed. When the user closes it,
        // the model hears of it, clears its flag, and the next state reaches the branch below to
        // drop the sheet.
        connect(notesSheet_, &ui::Sheet::closed, this, [m] { m->notesStudioDismissed(); });
        notesSheet_->open();
    } else if (!shown && notesSheet_) {
        // The member is cleared before close(), because closing can emit closed and lead through
        // the model back into this function. That inner call then finds no sheet and does nothing,
        // instead of closing it a second time.
        ui::Sheet* sheet = notesSheet_;
        notesSheet_ = nullptr;
        sheet->close();
        // Deleted later and not at once: this can run inside the sheet's own closed signal, whose
        // sender must survive until the signal returns.
        sheet->deleteLater();
    }
}

void SettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Told to the model on each show and hide, including those that come from the window system,
    // as neither handler checks for spontaneous events.
    model_.setDisplayed(true);
}

void SettingsView::hideEvent(QHideEvent* event) {
    // The mirror image of showEvent: the model hears of the hide first, and the base class handles
    // it after.
    model_.setDisplayed(false);
    QWidget::hideEvent(event);
}

}  // namespace nb
