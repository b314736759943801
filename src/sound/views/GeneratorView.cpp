/*
 * Builds the generator screen once in the constructor and afterwards only updates it from state.
 * The build functions create the widgets and connect their clicks and edits to operations on the
 * generator or the screen model; render then takes a GeneratorState and writes it into those
 * widgets. Control therefore runs in a circle: a click changes the model, and the look follows
 * when a new state is rendered. Sound tiles are made once and matched to later states by id, while
 * library rows are kept by a keyed list. The binding to the state comes last, because rendering
 * needs the widgets to exist.
 */
#include "sound/views/GeneratorView.h"

#include "sound/TypedNumbers.h"
#include "sound/views/GeneratorViewParts.h"
#include "sound/views/GeneratorWidgets.h"
#include "ui/Binder.h"
#include "ui/Controls.h"
#include "ui/Metrics.h"
#include "ui/Surfaces.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QLineEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace nb {
namespace {

using ui::palette::primary;
using ui::palette::secondary;

// The sound column's width up to the studio's default width; a third of the room beyond goes to it too.
constexpr int soundColumnWidth = 330;
// The column may shrink this far while the screen is no wider than growFromWidth; above that,
// resizeEvent raises the minimum.
constexpr int soundColumnNarrowest = 220;
// Screen width above which the sound column starts to grow; resizeEvent shares out only the pixels
// beyond it.
constexpr int growFromWidth = 880;
const QColor layerColour = ui::rgb(0.98, 0.75, 0.14);
const QColor green = ui::rgb(0.2, 0.78, 0.35);
const QColor red = ui::rgb(1.0, 0.23, 0.19);

// A one pixel wide widget that shows nothing but its Window colour, so it needs autoFillBackground
// to be visible.
QWidget* verticalLine() {
    auto* line = new QWidget;
    line->setFixedWidth(1);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, ui::palette::separator);
    line->setPalette(p);
    return line;
}

// Wraps content in a frameless area that scrolls vertically only; the area takes ownership of
// content. QScrollArea::setWidget turns on the content's background fill, so switching it off has
// to come after that call. With both fills off, the screen's own background shows through.
QScrollArea* scrolling(QWidget* content) {
    auto* area = new QScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return area;
}

}  // namespace

namespace generatorui {

// The first look is tinted with the colour and bold, the second is a neutral outline. The fill
// alpha and outline width arguments affect the tinted look only.
ui::Chip* chip(const QString& title, const QColor& colour, const ui::TextStyle& style, double fillAlpha,
               double outline, const QString& symbol) {
    auto* c = new ui::Chip(title, symbol, style);
    c->setLooks(ui::ChipLook{ui::Frame{ui::withAlpha(colour, fillAlpha), colour, 6, outline}, primary, QFont::Bold},
                ui::ChipLook{ui::Frame{ui::withAlpha(primary, 0.07), ui::withAlpha(primary, 0.12), 6, 1}, primary});
    c->setPadding(QMargins(8, 3, 8, 3));
    return c;
}

// Vertical centring is added here, so callers pass just the horizontal alignment.
QLabel* fixedLabel(const QString& text, int width, const ui::TextStyle& style, Qt::Alignment align) {
    QLabel* l = ui::makeLabel(text, style);
    l->setFixedWidth(width);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

// With a parent, the row installs itself as that widget's layout. Without one it belongs to nobody
// until the caller adds it to another layout.
QHBoxLayout* row(int spacing, QWidget* parent) {
    auto* r = new QHBoxLayout(parent);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(spacing);
    return r;
}

// Gives a row that can be hidden as a whole, since a layout has no visibility of its own. The
// layout argument is purely an output: it is overwritten, so callers may pass an unset pointer.
QWidget* rowWidget(QHBoxLayout*& layout, int spacing) {
    auto* w = new QWidget;
    layout = row(spacing, w);
    return w;
}

// Compares with isVisibleTo rather than isVisible, because isVisible is false for everything in a
// window that isn't on screen. This way the widget's own setting is compared, and rendering the
// same state again changes nothing.
void setShown(QWidget* w, bool shown) {
    if (w->isVisibleTo(w->parentWidget()) != shown) w->setVisible(shown);
}

}  // namespace generatorui

using namespace generatorui;

// --- A sound tile between its volume steps, with the "max" badge ---

class SoundTileView : public QWidget {
public:
    // The handlers keep a reference to the generator, so it must outlive the tile. The layer flag
    // picks the colour here and, on a click, whether the id is toggled as a layer or as an
    // ambience.
    SoundTileView(BinauralModel& gen, const GeneratorState::SoundTile& tile, bool layer) : id_(tile.id) {
        setObjectName(QString::fromStdString(tile.id));
        auto* r = row(3, this);
        r->setContentsMargins(0, 9, 0, 0);  // room for the "max" badge above the "+"
        auto* down = new CircleVolButton(QStringLiteral("-"));
        auto* up = new CircleVolButton(QStringLiteral("+"));
        const QColor colour = layer ? layerColour : ui::palette::accent;
        button_ = chip(tile.title, colour, ui::text::caption, layer ? 0.3 : 0.35, 1.5);
        button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button_->setPadding(QMargins(4, 3, 4, 3));
        button_->setSmallestTextScale(0.8);  // "Waterfall" in a column of three at the default width
        r->addWidget(down);
        r->addWidget(button_, 1);
        r->addWidget(up);
        // The badge is a direct child and not part of the row layout, so it can overlap the "+"
        // button; placeBadge has to position it by hand.
        badge_ = new ui::Capsule(QStringLiteral("max"), ui::TextStyle{8}, volColor,
                                 ui::Frame{ui::withAlpha(volColor, 0.15), {}, ui::capsule}, QMargins(3, 1, 3, 1), this);
        badge_->setObjectName(QStringLiteral("maxBadge"));
        badge_->hide();
        // The handlers need their own copy of the id, because the tile argument is a reference
        // into a state that may be replaced after construction.
        const std::string id = tile.id;
        QObject::connect(down, &QAbstractButton::clicked, this, [&gen, id] { gen.adjustVolume(id, -1); });
        QObject::connect(up, &QAbstractButton::clicked, this, [&gen, id] { gen.adjustVolume(id, +1); });
        QObject::connect(button_, &QAbstractButton::clicked, this, [&gen, id, layer] {
            if (layer)
                gen.toggleLayer(id);
            else
                gen.toggleAmbience(id);
        });
    }
    const std::string& id() const { return id_; }
    // Called by renderSounds with the state entry that has this tile's id. A badge that shows is
    // placed again, since no layout does it.
    void present(const GeneratorState::SoundTile& tile) {
        button_->setSelected(tile.selected);
        badge_->setVisible(tile.maxBadge);
        if (tile.maxBadge) placeBadge();
    }

protected:
    void resizeEvent(QResizeEvent*) override { placeBadge(); }

private:
    // Sizes the badge to its text first, because the position depends on its width: in a tile 100
    // wide, a badge 24 wide goes to x = 76. Raising it keeps it above the button it overlaps.
    void placeBadge() {
        badge_->adjustSize();
        badge_->move(width() - badge_->width(), 0);  // over the "+" button's top trailing corner, raised
        badge_->raise();
    }
    // Key by which renderSounds finds this tile's entry in a state.
    std::string id_;
    ui::Chip* button_;
    ui::Capsule* badge_;
};

// --- A library row: the carrier box and the bubble ---

class LibraryBubble : public QAbstractButton {
public:
    explicit LibraryBubble(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("bubble"));
        setCursor(Qt::PointingHandCursor);
        auto* r = row(10, this);
        r->setContentsMargins(14, 7, 14, 7);
        hz_ = ui::makeLabel({}, ui::text::body.weighted(QFont::Bold).weighted(QFont::Bold));
        hz_->setFont(ui::TextStyle{13, QFont::Bold, ui::Design::Monospaced}.font());
        // A fixed width lines up the names of different rows, however long the frequency text is.
        hz_->setFixedWidth(96);
        name_ = ui::makeLabel({}, ui::text::callout);
        desc_ = new ui::TruncatingLabel({}, ui::text::caption, secondary);
        desc_->setContentsMargins(6, 0, 0, 0);
        badge_ = new ui::Capsule({}, ui::TextStyle{9, QFont::Bold}, volColor, ui::Frame{}, QMargins(6, 2, 6, 2));
        check_ = new ui::SymbolView(QStringLiteral("checkmark.circle.fill"), 13, Qt::white);
        r->addWidget(hz_);
        r->addWidget(name_);
        r->addWidget(desc_, 1);
        // While the description is hidden, this stretch takes the free room and keeps the badge
        // and the check mark at the trailing edge.
        r->addStretch(0);
        r->addWidget(badge_);
        r->addWidget(check_);
        // Mouse events over the parts go to the bubble itself, so the whole pill behaves as one
        // button.
        for (QWidget* w : std::initializer_list<QWidget*>{hz_, name_, desc_, badge_, check_})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Selected and pinned are independent: selection fills the pill and shows the check mark,
    // pinning shows the badge. A row that is both gets white badge text on a stronger tint, to
    // stand out from the filled pill. The closing update is needed because the pill's fill is
    // drawn from the stored flags.
    void present(const GeneratorState::LibraryRow& row) {
        selected_ = row.selected;
        hovered_ = row.hovered;
        const QColor ink = row.selected ? QColor(Qt::white) : primary;
        hz_->setText(row.hzText);
        ui::setTextColour(hz_, ink);
        name_->setText(row.name);
        ui::setTextColour(name_, ink);
        desc_->setText(row.desc);
        ui::setTextColour(desc_, row.selected ? ui::white(0.85) : secondary);
        desc_->setVisible(row.hovered);
        badge_->setText(row.badge);
        badge_->setFrame(ui::Frame{ui::withAlpha(volColor, row.selected ? 0.35 : 0.18), {}, ui::capsule});
        badge_->setTextColour(row.selected ? QColor(Qt::white) : volColor);
        badge_->setVisible(row.pinned);
        check_->setVisible(row.selected);
        update();
    }
    // Set by LibraryRowView to report hovering to the screen model; an empty callback is skipped.
    std::function<void()> onEnter, onLeave;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Selection wins over hovering: a selected pill keeps its solid fill whether or not the
        // pointer is on it.
        const QColor fill = selected_ ? volColor : ui::withAlpha(primary, hovered_ ? 0.10 : 0.05);
        ui::paintFrame(p, rect(), ui::Frame{fill, selected_ ? volColor : ui::withAlpha(primary, 0.18), ui::capsule});
    }
    // Does not set hovered_ itself. The event goes out through the callback, and the flag changes
    // when present receives a row marked as hovered.
    void enterEvent(QEnterEvent*) override {
        if (onEnter) onEnter();
    }
    void leaveEvent(QEvent*) override {
        if (onLeave) onLeave();
    }

private:
    // Copies from the last presented row, kept for paintEvent.
    bool selected_ = false, hovered_ = false;
    QLabel* hz_;
    QLabel* name_;
    ui::TruncatingLabel* desc_;
    ui::Capsule* badge_;
    ui::SymbolView* check_;
};

class LibraryRowView : public QWidget {
public:
    // The model and its generator are held by reference in the handlers and must outlive the row.
    LibraryRowView(GeneratorScreenModel& model, int id) {
        setObjectName(QStringLiteral("freq%1").arg(id));
        auto* r = row(8, this);
        box_ = new ui::Chip({}, QStringLiteral("square"), ui::TextStyle{15});
        box_->setObjectName(QStringLiteral("carrierBox"));
        box_->setPadding(QMargins(3, 3, 3, 3));
        box_->setFixedSize(22, 22);
        // Same size as the box it stands in for, so the bubbles of rows with and without a box
        // start at the same x.
        spacer_ = new QWidget;
        spacer_->setFixedSize(22, 22);
        bubble_ = new LibraryBubble;
        r->addWidget(box_);
        r->addWidget(spacer_);
        r->addWidget(bubble_, 1);
        // The id must be one the library knows, because the lookup's result is dereferenced
        // directly. The handlers below capture copies of the entry.
        const auto freq = *FrequencyLibrary::byId(id);
        BinauralModel& gen = model.generator();
        // The two targets do different things: the box toggles the frequency as a carrier, the
        // bubble tunes the beat to it.
        QObject::connect(box_, &QAbstractButton::clicked, this, [&gen, freq] { gen.toggleLibraryCarrier(freq); });
        QObject::connect(bubble_, &QAbstractButton::clicked, this, [&gen, freq] { gen.tuneLibraryBeat(freq); });
        bubble_->onEnter = [&model, id] { model.hoverRow(id); };
        bubble_->onLeave = [&model, id] { model.leaveRow(id); };
    }
    // Exactly one of box and spacer is visible, so the row's left edge keeps its width.
    void present(const GeneratorState::LibraryRow& row) {
        box_->setVisible(row.hasBox);
        spacer_->setVisible(!row.hasBox);
        box_->setSymbol(row.pinned ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"));
        // The same look is given for both chip states, so the pinned flag alone decides the box's
        // colour, together with the symbol.
        const ui::ChipLook look{ui::Frame{}, row.pinned ? volColor : secondary};
        box_->setLooks(look, look);
        ui::setPlainToolTip(box_, row.boxHelp);
        bubble_->present(row);
    }

private:
    ui::Chip* box_;
    QWidget* spacer_;
    LibraryBubble* bubble_;
};

// --- The screen ---

GeneratorView::GeneratorView(BinauralModel& generator, Actions actions, QWidget* parent)
    : QWidget(parent), model_(std::make_unique<GeneratorScreenModel>(generator)), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("generator"));
    setPalette(ui::darkPalette());
    setAutoFillBackground(true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    QScrollArea* controls = scrolling(buildControls());
    controls->setObjectName(QStringLiteral("controlsColumn"));
    controls->setMinimumWidth(300);
    QScrollArea* sounds = scrolling(buildSounds());
    sounds->setObjectName(QStringLiteral("soundColumn"));
    // Starting limits for the sound column; resizeEvent replaces both as the screen changes size.
    sounds->setMinimumWidth(soundColumnNarrowest);
    sounds->setMaximumWidth(soundColumnWidth);
    sounds->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    soundColumn_ = sounds;
    // Only the controls have a stretch factor, so they take the room that the sound column's
    // maximum width leaves over.
    columns->addWidget(controls, 1);
    columns->addWidget(verticalLine());
    columns->addWidget(sounds);
    root->addLayout(columns, 1);
    libraryDivider_ = new ui::Divider;
    root->addWidget(libraryDivider_);
    // Has the same stretch factor as the columns above, so an open library shares the height with
    // them; when renderLibrary hides it, the columns get that room back.
    root->addWidget(buildLibrary(), 1);
    root->addWidget(new ui::Divider);
    root->addWidget(buildFooter());

    // The shortcut works while the focus is on this screen or one of its children, so it does not
    // act from elsewhere in the window.
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(space, &QShortcut::activated, this, [this] { model_->toggleSession(); });

    // The save dialog belongs to the screen; the model asks for it while the screen lives.
    generator.setSaveChooser([self = QPointer<GeneratorView>(this)](const QString& name, const QString& folder,
                                                                    AudioFormat format) -> std::optional<QString> {
        // The generator may outlive the screen and still hold this callback. The QPointer is null
        // by then, and the answer is the same as for a cancelled dialog.
        if (!self) return std::nullopt;
        QFileDialog dialog(self, QStringLiteral("Export Audio"), folder);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(format == AudioFormat::wav ? QStringLiteral("WAVE audio (*.wav)")
                                                        : QStringLiteral("MPEG-4 audio (*.m4a)"));
        // Added by the dialog when the typed name has no extension.
        dialog.setDefaultSuffix(fileExtension(format));
        dialog.selectFile(name);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().front();
    });

    // Must stay after the builders: render writes through the widget pointers and the row list
    // they set up.
    model_->state().bind(this, [this](const GeneratorState& s) { render(s); });
}

// This body runs before the members are destroyed and before QWidget deletes its children, so the
// fields can still be found here.
GeneratorView::~GeneratorView() {
    // A window destroyed with a field in focus takes the focus away as it goes; the field's editingFinished
    // would then reach members that are already gone.
    for (QLineEdit* field : findChildren<QLineEdit*>()) field->blockSignals(true);
}

void GeneratorView::resizeEvent(QResizeEvent* event) {
    // A maximised window widens the sound tiles too, not only the sliders.
    const int added = std::max(0, width() - growFromWidth);
    // Up to 880 wide, added is 0 and the column may range from 220 to 330. Beyond that, both
    // limits are the same and fix the width: at 1180, added is 300 and the column is 330 + 100 =
    // 430 wide.
    soundColumn_->setMinimumWidth(added > 0 ? soundColumnWidth + added / 3 : soundColumnNarrowest);
    soundColumn_->setMaximumWidth(soundColumnWidth + added / 3);
    QWidget::resizeEvent(event);
}

// Tiles are created from the state as it is now, and no later state adds or removes one;
// renderSounds only refreshes those made here.
QWidget* GeneratorView::buildSounds() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(ui::metric::pagePadding);
    column->setSpacing(12);
    BinauralModel& g = gen();
    const GeneratorState& s = model_->state().current();

    auto header = [](const QString& title) {
        auto* r = row(6);
        r->addWidget(ui::makeLabel(title, ui::text::headline));
        r->addWidget(ui::makeLabel(QStringLiteral("(VOL)"), ui::text::caption2, volColor));
        r->addStretch(1);
        return r;
    };
    // The grid keeps the columns of full rows in a short last row.
    auto grid = [this, &g](const std::vector<GeneratorState::SoundTile>& tiles, int columns, bool layer) {
        auto* layout = new QGridLayout;
        layout->setHorizontalSpacing(4);
        layout->setVerticalSpacing(6);
        for (int i = 0; i < int(tiles.size()); ++i) {
            auto* tile = new SoundTileView(g, tiles[std::size_t(i)], layer);
            // Fills row by row: with 3 columns, index 4 lands in row 1, column 1, counting from 0.
            layout->addWidget(tile, i / columns, i % columns);
            // Ambience and layer tiles share this list. The pointers don't own; the tiles belong
            // to their parent widget.
            tiles_.push_back(tile);
        }
        for (int c = 0; c < columns; ++c) layout->setColumnStretch(c, 1);
        return layout;
    };
    column->addLayout(header(QStringLiteral("Ambience")));
    column->addLayout(grid(s.ambienceTiles, 3, false));
    auto* none = row(8);
    noneButton_ = chip(QStringLiteral("None"), ui::palette::accent, ui::text::caption, 0.35);
    noneButton_->setObjectName(QStringLiteral("noneButton"));
    // g is itself a reference, so this capture refers to the generator, not to a local variable,
    // and stays valid after the builder returns.
    connect(noneButton_, &QAbstractButton::clicked, this, [&g] { g.clearAmbiences(); });
    // The hint runs to a second line rather than being cut in the narrow column.
    noneStatus_ = ui::makeWrappingLabel({}, ui::text::caption2, secondary);
    none->addWidget(noneButton_);
    none->addWidget(noneStatus_, 1);
    column->addLayout(none);
    column->addWidget(new ui::Divider);
    column->addLayout(header(QStringLiteral("Meditative Layers")));
    column->addWidget(ui::makeWrappingLabel(QStringLiteral("Layer freely — each fades in/out live."),
                                            ui::text::caption, secondary));
    column->addLayout(grid(s.layerTiles, 2, true));
    column->addWidget(new ui::Divider);
    column->addWidget(buildExportCard());
    column->addStretch(1);
    return content;
}

// The progress row and the result row are both built here, and renderExportCard decides which of
// them shows.
QWidget* GeneratorView::buildExportCard() {
    auto* card = new ui::Card(nullptr, 10, 10);
    card->setObjectName(QStringLiteral("exportCard"));
    card->setFrame(ui::Frame{ui::withAlpha(primary, 0.04), {}, 8});
    QVBoxLayout* column = card->column();
    BinauralModel& g = gen();
    column->addWidget(ui::makeLabel(QStringLiteral("Export"), ui::text::headline));

    auto* length = row(6);
    exportHours_ = makeNumberField(44, QStringLiteral("0"), QStringLiteral("exportHours"));
    exportMinutes_ = makeNumberField(44, QStringLiteral("1"), QStringLiteral("exportMinutes"));
    // The order of the segments must match the raw values of AudioFormat: renderExportCard casts
    // the format to an index, and the edit handler turns the index back into a format.
    formatPicker_ = new ui::SegmentedPicker({{QStringLiteral("AAC"), {}}, {QStringLiteral("WAV"), {}}});
    formatPicker_->setObjectName(QStringLiteral("exportFormat"));
    formatPicker_->setFixedWidth(110);
    length->addWidget(exportHours_);
    length->addWidget(ui::makeLabel(QStringLiteral("h"), ui::text::callout, secondary));
    length->addWidget(exportMinutes_);
    length->addWidget(ui::makeLabel(QStringLiteral("m"), ui::text::callout, secondary));
    length->addStretch(1);
    length->addWidget(formatPicker_);
    column->addLayout(length);
    // The field's text comes from the state. Text that doesn't parse as a whole number is not
    // passed to the generator.
    bindTypedField(exportHours_, model_->state(), [](const GeneratorState& s) { return s.exportHoursText; },
                   [&g](const QString& text) {
                       if (auto h = parseTypedWhole(text)) g.setExportHours(*h);
                   });
    bindTypedField(exportMinutes_, model_->state(), [](const GeneratorState& s) { return s.exportMinutesText; },
                   [&g](const QString& text) {
                       if (auto m = parseTypedWhole(text)) g.setExportMinutes(*m);
                   });
    connect(formatPicker_, &ui::SegmentedPicker::edited, this, [&g](int index) {
        if (auto f = audioFormatFromRaw(index)) g.setExportFormat(*f);
    });
    overHourNote_ = ui::makeWrappingLabel(QStringLiteral("Over 1 hour exports as AAC (WAV would be enormous)."),
                                          ui::text::caption2, secondary);
    column->addWidget(overHourNote_);

    auto* buttons = row(8);
    exportButton_ = chip(QStringLiteral("Export Audio"), volColor, ui::text::callout);
    exportButton_->setObjectName(QStringLiteral("exportAudio"));
    exportButton_->setMinimumWidth(90);
    videoButton_ = chip(QStringLiteral("Add to Video Export"), volColor, ui::text::callout, 0.22, 1,
                        QStringLiteral("film"));
    videoButton_->setObjectName(QStringLiteral("addToVideo"));
    ui::setPlainToolTip(videoButton_, QStringLiteral(
        "Attach this session to a video export — the audio length automatically matches the video."));
    buttons->addWidget(exportButton_);
    buttons->addWidget(videoButton_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(exportButton_, &QAbstractButton::clicked, this, [&g] { g.exportAudio(); });
    connect(videoButton_, &QAbstractButton::clicked, this, [this] {
        if (actions_.addToVideo) actions_.addToVideo();
    });

    QHBoxLayout* progress;
    // Fills in the layout pointer declared just above.
    progressRow_ = rowWidget(progress, 8);
    progress_ = new QProgressBar;
    // Progress is counted in thousandths, which moves the bar more finely than whole percent.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(ui::metric::progressBarHeight);
    percent_ = ui::makeLabel({}, ui::TextStyle{10, QFont::Normal, ui::Design::Monospaced}, secondary);
    progress->addWidget(progress_, 1);
    progress->addWidget(percent_);
    column->addWidget(progressRow_);
    QHBoxLayout* result;
    resultRow_ = rowWidget(result, 8);
    result_ = ui::makeLabel({}, ui::text::caption);
    result_->setObjectName(QStringLiteral("exportStatus"));
    // Ignoring the text's preferred width keeps a long status message from widening the card.
    result_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    reveal_ = chip(QStringLiteral("Show in Folder"), volColor, ui::text::caption);
    reveal_->setObjectName(QStringLiteral("showInFolder"));
    // The file is looked up at the moment of the click, so the button refers to the latest export.
    // Nothing happens without a file or without a handler.
    connect(reveal_, &QAbstractButton::clicked, this, [this, &g] {
        if (g.lastURL() && actions_.showInFolder) actions_.showInFolder(*g.lastURL());
    });
    result->addWidget(result_, 1);
    result->addWidget(reveal_);
    column->addWidget(resultRow_);
    return card;
}

// The band starts without rows; renderLibrary supplies them while the library is open.
QWidget* GeneratorView::buildLibrary() {
    library_ = new QWidget;
    library_->setObjectName(QStringLiteral("library"));
    auto* column = new QVBoxLayout(library_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = row(8);
    header->setContentsMargins(16, 10, 16, 0);
    header->addWidget(new ui::SymbolView(QStringLiteral("books.vertical"), 13, volColor));
    header->addWidget(ui::makeLabel(QStringLiteral("Library of Frequencies"), ui::text::headline));
    libraryCaption_ = new ui::TruncatingLabel({}, ui::text::caption, secondary);
    header->addWidget(libraryCaption_, 1);
    column->addLayout(header);
    auto* rows = new QWidget;
    libraryRowsLayout_ = new QVBoxLayout(rows);
    libraryRowsLayout_->setContentsMargins(16, 0, 16, 12);
    libraryRowsLayout_->setSpacing(6);
    // Takes up the spare height, so a short list isn't spread over the whole band.
    libraryRowsLayout_->addStretch(1);
    QScrollArea* list = scrolling(rows);
    list->setMinimumHeight(200);
    column->addWidget(list, 1);
    using Rows = ui::KeyedRows<GeneratorState::LibraryRow, LibraryRowView, int>;
    // The hooks give the row list its key (the frequency id), a way to create a row's view and a
    // way to refresh it. Views need the screen model for hovering and for its generator.
    libraryRows_ = std::make_unique<Rows>(
        libraryRowsLayout_,
        Rows::Hooks{[](const GeneratorState::LibraryRow& r) { return r.id; },
                    [this](const GeneratorState::LibraryRow& r) { return new LibraryRowView(*model_, r.id); },
                    [](LibraryRowView& view, const GeneratorState::LibraryRow& r) { view.present(r); }});
    return library_;
}

QWidget* GeneratorView::buildFooter() {
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("footer"));
    auto* r = row(12, footer);
    r->setContentsMargins(16, 10, 16, 10);
    sessionButton_ = new ui::Chip({}, {}, ui::text::callout.weighted(QFont::DemiBold));
    sessionButton_->setObjectName(QStringLiteral("sessionButton"));
    sessionButton_->setMinimumWidth(110);
    sessionButton_->setToolTip(QStringLiteral("Space"));
    // The same operation as the Space shortcut, so the two can't drift apart.
    connect(sessionButton_, &QAbstractButton::clicked, this, [this] { model_->toggleSession(); });
    waveform_ = new WaveformView(gen());
    status_ = new ui::TruncatingLabel({}, ui::text::caption, secondary);
    status_->setObjectName(QStringLiteral("status"));
    status_->setElideMode(Qt::ElideMiddle);  // "Saved " and a file name: keep its end and extension
    // A long message must not force the screen wider; the label takes its share of the footer and
    // elides the rest.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    r->addWidget(sessionButton_);
    r->addWidget(waveform_, 1);
    r->addWidget(status_, 1);
    return footer;
}

// Takes a complete state, not a change, so the parts can be rendered again at any time without
// knowing what came before.
void GeneratorView::render(const GeneratorState& s) {
    renderModeBar(s);
    renderBand(s);
    renderProducer(s);
    renderTuning(s);
    renderSounds(s);
    renderExportCard(s);
    renderLibrary(s);
    renderFooter(s);
}

// Looks for each tile's id in both lists, so an id must not occur in both, or the later entry
// would win. A tile without an entry keeps its last look.
void GeneratorView::renderSounds(const GeneratorState& s) {
    for (SoundTileView* tile : tiles_) {
        for (const auto* list : {&s.ambienceTiles, &s.layerTiles})
            for (const auto& t : *list)
                if (t.id == tile->id()) tile->present(t);
    }
    noneButton_->setSelected(s.noneTinted);
    noneStatus_->setText(s.noneStatus);
}

void GeneratorView::renderExportCard(const GeneratorState& s) {
    formatPicker_->setValue(int(s.exportFormat));
    formatPicker_->setEnabled(s.formatEnabled);
    setShown(overHourNote_, s.overHourNote);
    exportButton_->setEnabled(!s.exporting);
    videoButton_->setEnabled(!s.exporting);
    setShown(progressRow_, s.exporting);
    // Turns a fraction into the bar's thousandths and drops the rest: 0.3756 becomes 375.
    progress_->setValue(int(s.exportProgress * 1000));
    percent_->setText(s.exportPercent);
    // Hidden during an export, so the previous result doesn't stand beside the new progress, and
    // also when there is no text.
    setShown(resultRow_, !s.exporting && !s.exportStatus.isEmpty());
    result_->setText(s.exportStatus);
    ui::setTextColour(result_, s.exportSucceeded ? green : red);
    // The button sits inside the result row, so it appears only if that row is shown as well.
    setShown(reveal_, s.exportSucceeded);
}

void GeneratorView::renderLibrary(const GeneratorState& s) {
    setShown(libraryDivider_, s.libraryOpen);
    setShown(library_, s.libraryOpen);
    libraryCaption_->setText(s.libraryCaption);
    // Rows are left alone while the band is closed. The list is passed whole, so the first state
    // with the library open brings them up to date.
    if (s.libraryOpen) libraryRows_->apply(s.libraryRows);
}

void GeneratorView::renderFooter(const GeneratorState& s) {
    sessionButton_->setTitle(s.sessionButton);
    sessionButton_->setSymbol(s.sessionSymbol);
    // Red while playing; otherwise the button takes the colour of the current band.
    const QColor tint = s.playing ? red : bandColour(s.bandKey);
    const ui::ChipLook look{ui::Frame{tint, {}, 8}, Qt::white, QFont::DemiBold};
    sessionButton_->setLooks(look, look);
    status_->setText(s.statusText);
    // Waveform and status have equal stretch, so hiding an empty status gives the waveform its
    // half.
    setShown(status_, !s.statusText.isEmpty());
}

// The view is returned without a parent, so the caller owns it until it is placed in a parent
// widget. The generator must outlive it, because the view's handlers hold a reference to it.
QWidget* makeGeneratorView(BinauralModel& generator, GeneratorView::Actions actions) {
    return new GeneratorView(generator, std::move(actions));
}

}  // namespace nb
