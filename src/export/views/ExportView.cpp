/*
 * Builds the export screen: a scene browser and a settings column side by side, with a footer
 * below for progress, result and the export button. Controls write the user's edits to the
 * ExportModel, and what they show comes back through the screen model's state. Pickers, sliders
 * and the duration field are bound to that state where they are built, while render() sets the
 * labels, the visibility of whole groups and the footer. The builders must therefore run before
 * render() is bound, since it uses the widgets they store. Starting an export asks for a path
 * first and then hands it to the model.
 */
#include "export/views/ExportView.h"

#include "export/views/ShowInFolder.h"
#include "platform/Clock.h"
#include "scenes/catalogue/SceneLibrary.h"
#include "scenes/catalogue/SceneNumbers.h"
#include "ui/Binder.h"
#include "ui/Buttons.h"
#include "ui/Controls.h"
#include "ui/Metrics.h"
#include "ui/Surfaces.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace nb {
namespace {

using State = ExportScreenState;

const QColor green = ui::rgb(0.2, 0.78, 0.35);
const QColor red = ui::rgb(1.0, 0.27, 0.23);

// A line of plain text that gives up its middle, keeping the beginning and the end (the extension).
class MiddleElidedLabel : public QLabel {
public:
    // The Ignored horizontal policy lets the layout make the label narrower than its text.
    // Otherwise a long status, such as one holding a path, would set the least width of the footer
    // and so of the window.
    explicit MiddleElidedLabel(const ui::TextStyle& style) {
        setFont(style.font());
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(text()) + 2, QLabel::sizeHint().height()};
    }

protected:
    // Replaces QLabel's own painting, which would cut a long text off at the edge. The text is
    // elided again for the current width at each paint, so text() keeps the full string and a
    // wider label shows more of it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, width());
        p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, shown);
    }
};

// The screen's small buttons in caption type, named for the tests and the screen shots: a quiet
// raised one, and a title alone.
ui::Chip* raisedButton(const QString& title, const char* name) {
    ui::Chip* chip = ui::makeButton(title, {}, ui::text::caption, ui::looks::raised(5), QMargins(8, 2, 8, 2));
    chip->setObjectName(QString::fromLatin1(name));
    return chip;
}

ui::Chip* titleButton(const QString& title, const char* name) {
    ui::Chip* chip = ui::plainButton(title, {}, ui::text::caption, ui::palette::primary, QMargins(0, 1, 0, 1));
    chip->setObjectName(QString::fromLatin1(name));
    return chip;
}

QHBoxLayout* row(QWidget* parent = nullptr, int spacing = 8) {
    auto* layout = new QHBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QComboBox* picker(const QStringList& rows, const char* name) {
    auto* box = new QComboBox;
    box->addItems(rows);
    box->setFont(ui::text::body.font());
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Shows the row index, writing the user's own picks only (activated() is not sent by setCurrentIndex()).
template <class Project, class Write>
void bindPicker(QComboBox* box, const ui::Value<State>& state, Project project, Write write) {
    // The index is set only when it differs from the state's. The state's index counts rows of the
    // box, so the rows have to be in the order the model numbers them.
    state.bind(box, [box, project](const State& s) {
        if (box->currentIndex() != project(s)) box->setCurrentIndex(project(s));
    });
    QObject::connect(box, &QComboBox::activated, box, std::move(write));
}

// An empty label for a number that changes as its slider moves. The fixed width keeps the slider
// beside it from changing length, and the monospaced digits, right-aligned, stay in place from one
// value to the next.
QLabel* valueBox(int width, const ui::TextStyle& style) {
    QLabel* label = ui::makeLabel({}, ui::TextStyle{style.points, style.weight, ui::Design::Monospaced});
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A row of a label, a slider over a setting and the setting's value in a box of its own.
struct SliderSetup {
    QString label;
    ui::TextStyle style;
    SettingRange range;
    double step;
    const char* name;
    int valueWidth;
};
// The two widgets a caller may still need once the row is in its column. Their layout's parent
// widget owns them, so these pointers are not to be deleted.
struct SliderRow {
    ui::Slider* slider;
    QLabel* value;
};
// Binds the slider to the state in both directions but leaves the value label empty. The caller
// keeps that label and fills it from the state, as render() does with the formatted texts.
template <class Project, class Write>
SliderRow addSliderRow(QVBoxLayout* column, const SliderSetup& setup, const ui::Value<State>& state, Project project,
                       Write write) {
    auto* line = row(nullptr, 6);
    line->addWidget(ui::makeLabel(setup.label, setup.style));
    auto* slider = new ui::Slider(setup.range.lower, setup.range.upper, setup.step);
    slider->setObjectName(QString::fromLatin1(setup.name));
    ui::bind(slider, state, project, write);
    line->addWidget(slider, 1);
    QLabel* value = valueBox(setup.valueWidth, setup.style);
    line->addWidget(value);
    column->addLayout(line);
    return {slider, value};
}

QCheckBox* checkBox(const QString& label, const ui::TextStyle& style) {
    // Qt reads a single ampersand in a button's text as the mark of a keyboard shortcut and hides
    // it. Doubling it shows it as typed: "Day & Night" is passed on as "Day && Night".
    auto* box = new QCheckBox(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")));
    box->setFont(style.font());
    return box;
}

}  // namespace

// Plain text wrapped onto at most two lines; the second ends in an ellipsis when the text runs on.
class TwoLineLabel : public QWidget {
public:
    explicit TwoLineLabel(const ui::TextStyle& style) {
        setFont(style.font());
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Without this flag a layout would not ask heightForWidth(), and the label would keep the
        // height worked out for the 200 pixels of its size hint, whatever width it really gets.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    QString text() const { return text_; }
    void setText(const QString& text) {
        // render() sets the text on every state change, so an unchanged text returns here without
        // a new layout pass or a repaint.
        if (text == text_) return;
        text_ = text;
        updateGeometry();
        update();
    }
    bool hasHeightForWidth() const override { return true; }
    // Counts the lines that paintEvent() will draw at this width, as both go through lines(). An
    // empty text has no lines and so takes no height.
    int heightForWidth(int width) const override { return int(lines(width).size()) * fontMetrics().lineSpacing(); }
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }
    QSize minimumSizeHint() const override { return {40, fontMetrics().lineSpacing()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        int y = 0;
        for (const QString& line : lines(width())) {
            p.drawText(QRect(0, y, width(), fontMetrics().lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += fontMetrics().lineSpacing();
        }
    }

private:
    // The text broken at words into the width: the first line, then the rest elided onto the second.
    QStringList lines(int width) const {
        // A width of zero or less can come in before the first layout. It gives no lines, as an
        // empty text does.
        if (text_.isEmpty() || width <= 0) return {};
        const QFontMetrics fm = fontMetrics();
        if (fm.horizontalAdvance(text_) <= width) return {text_};
        // Steps back from the end, one space at a time, until what stands before the cut fits. If
        // "alpha beta gamma" is too wide but "alpha beta" fits, the cut moves from 16 to the space
        // at 10, which gives the lines "alpha beta" and "gamma".
        int cut = int(text_.size());
        while (cut > 0 && fm.horizontalAdvance(text_.left(cut)) > width)
            cut = int(text_.lastIndexOf(QLatin1Char(' '), cut - 1));
        // No space leaves a beginning that fits: either the text is one long word or its first
        // word is already too wide. It then stays on a single line, elided.
        if (cut <= 0) return {fm.elidedText(text_, Qt::ElideRight, width)};
        // The space at the cut is dropped, so the second line starts with a word. Only this line
        // can need an ellipsis, because the first was cut to fit.
        return {text_.left(cut), fm.elidedText(text_.mid(cut + 1), Qt::ElideRight, width)};
    }

    QString text_;
};

// One pack of the scene browser: its state icon, name, count and "Only", then a check box per scene.
class ExportPackSection : public QWidget {
public:
    // Builds the widgets for a fixed pack; what changes later arrives through update(). The click
    // handlers keep their own copy of the pack but only a reference to the model, which therefore
    // has to outlive the section.
    ExportPackSection(ExportModel& model, const ScenePack& pack) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 8, 0, 0);
        column->setSpacing(2);
        auto* header = row(nullptr, 8);
        icon_ = new ui::Chip({}, QStringLiteral("circle"), ui::text::body);
        icon_->setPadding(QMargins(0, 0, 0, 0));
        icon_->setObjectName(QStringLiteral("packIcon"));
        header->addWidget(icon_);
        header->addWidget(ui::makeLabel(QString::fromUtf8(pack.name), ui::text::subheadline.weighted(QFont::Bold)));
        count_ = ui::makeLabel({}, ui::text::caption2, ui::palette::secondary);
        header->addWidget(count_);
        header->addStretch(1);
        ui::Chip* only = titleButton(QStringLiteral("Only"), "only");
        header->addWidget(only);
        column->addLayout(header);
        QObject::connect(icon_, &ui::Chip::clicked, this, [&model, pack] { model.togglePack(pack); });
        QObject::connect(only, &ui::Chip::clicked, this, [&model, pack] { model.selectOnly(pack); });

        grid_ = new QGridLayout;
        grid_->setContentsMargins(24, 0, 0, 0);
        grid_->setHorizontalSpacing(12);
        grid_->setVerticalSpacing(2);
        column->addLayout(grid_);
        // The range excludes its upper end: a pack from 4 to 7 holds scenes 4, 5 and 6. Each box
        // reports the scene's number in the whole library, while its place in scenes_ counts from
        // the start of the pack.
        for (int scene = pack.range.lower; scene < pack.range.upper; ++scene) {
            QCheckBox* box = checkBox(SceneLibrary::scenes()[std::size_t(scene)].name, ui::text::callout);
            box->setObjectName(QStringLiteral("scene%1").arg(scene));
            ui::onUserEdit(box, [&model, scene](bool on) { model.setIncluded(scene, on); });
            scenes_.push_back(box);
        }
        // Places the boxes in the grid for the first time. columns_ starts at 0, so this call gets
        // past the early return in flow(), and the boxes have a layout even before the first
        // resize.
        flow(1);
    }

    // Brings the header and the boxes in line with the state. The flags in pack.scenes are matched
    // to the boxes by position, so they have to follow the pack's scene order; the loop ends with
    // the shorter of the two lists.
    void update(const State::Pack& pack) {
        const QColor colour = pack.accent ? ui::palette::accent : ui::palette::secondary;
        icon_->setSymbol(pack.symbol);
        const ui::ChipLook look{ui::Frame{}, colour};
        icon_->setLooks(look, look);
        count_->setText(pack.count);
        for (std::size_t i = 0; i < scenes_.size() && i < pack.scenes.size(); ++i)
            ui::show(scenes_[i], bool(pack.scenes[i]));
    }

protected:
    // A wide browser (a maximised window) lays the scenes out in columns instead of one long list.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The 24 pixels are the grid's left margin. A section 700 pixels wide leaves 676, room for
        // 3 columns of 220; a very narrow one still gets 1, and a very wide one stops at 5.
        flow(std::clamp((width() - 24) / sceneColumnWidth, 1, maxSceneColumns));
    }

private:
    static constexpr int sceneColumnWidth = 220;
    static constexpr int maxSceneColumns = 5;

    // Scenes down the columns, in order.
    void flow(int columns) {
        // A resize calls this for each new width, but the grid is rebuilt only when the number of
        // columns changes.
        if (columns == columns_) return;
        columns_ = columns;
        // Rounded up so that the scenes fit: 7 scenes in 3 columns need 3 rows. Filling goes down
        // first, so scene 3 opens the second column and scene 6 the third. With no scenes this is
        // 0, and the placing loop, which divides by it, does not run.
        const int rows = (int(scenes_.size()) + columns - 1) / columns;
        // Taking a box out of the layout does not delete it or change its parent, so the same
        // boxes, with their checks and connections, are placed again below.
        for (QCheckBox* box : scenes_) grid_->removeWidget(box);
        // Goes over the largest possible number of columns, not just the new one. After a change
        // from 5 to 2 the last three would otherwise keep their stretch and hold empty space.
        for (int c = 0; c < maxSceneColumns; ++c) grid_->setColumnStretch(c, c < columns ? 1 : 0);
        for (int i = 0; i < int(scenes_.size()); ++i) grid_->addWidget(scenes_[std::size_t(i)], i % rows, i / rows);
    }

    ui::Chip* icon_;
    QLabel* count_;
    QGridLayout* grid_;
    std::vector<QCheckBox*> scenes_;
    int columns_ = 0;
};

// Runs the dialog in its own event loop and returns once it closes. Cancelling gives nothing,
// which startExport() takes as no export. A name typed without an extension gets the default
// suffix, so "clip" comes back as "clip.mp4".
std::optional<QString> ExportView::askSavePath(QWidget* parent, const QString& proposedPath) {
    QFileDialog dialog(parent, QStringLiteral("Export Video"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("MPEG-4 movie (*.mp4)"));
    dialog.setDefaultSuffix(QStringLiteral("mp4"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.selectFile(proposedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

ExportView::ExportView(ExportModel& model, const Clock& clock, const DateContext& dates, SaveDialog save,
                       QWidget* parent)
    : QWidget(parent), screenModel_(model), clock_(clock), dates_(dates), save_(std::move(save)) {
    setPalette(ui::darkPalette());
    setAutoFillBackground(true);
    setMinimumSize(640, 440);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* columns = row(nullptr, 0);
    columns->addWidget(buildBrowser(), 1);
    columns->addWidget(new ui::Divider(Qt::Vertical));
    columns->addWidget(buildSettings());
    root->addLayout(columns, 1);
    root->addWidget(new ui::Divider);
    root->addWidget(buildFooter());

    // Comes after the builders because render() writes to labels, rows and buttons whose pointers
    // they set.
    screenModel_.state().bind(this, [this](const State& s) { render(s); });
}

ExportView::~ExportView() {
    // A window destroyed with a field in focus takes the focus away as it goes; the field's editingFinished
    // would then reach members that are already gone.
    for (QLineEdit* field : findChildren<QLineEdit*>()) field->blockSignals(true);
}

// "Export…" is the screen's default button. A Return reaches here only when the widget it was typed
// into let it pass: an open picker list takes its own, and one typed into a field stays there.
void ExportView::keyPressEvent(QKeyEvent* event) {
    if (!ui::isReturnKey(*event) || ui::isTextField(QApplication::focusWidget())) return QWidget::keyPressEvent(event);
    // The key does not go through the button, so its enabled state has to be checked here. Without
    // this, Return would open the save dialog while the state forbids an export.
    if (exportButton_->isEnabled()) startExport();
}

// Builds the header with its count and the two buttons over a scrolling list of packs. The list
// has no sections yet when this returns; they are made when render() applies the packs of the
// state.
QWidget* ExportView::buildBrowser() {
    ExportModel& m = screenModel_.model();
    auto* browser = new QWidget;
    browser->setMinimumWidth(260);
    auto* column = new QVBoxLayout(browser);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = row(nullptr, 8);
    header->setContentsMargins(ui::metric::barPadding);
    header->addWidget(ui::makeLabel(QStringLiteral("Scenes"), ui::text::headline));
    selectedCount_ = ui::makeLabel({}, ui::text::caption, ui::palette::secondary);
    selectedCount_->setObjectName(QStringLiteral("selectedCount"));
    header->addWidget(selectedCount_);
    header->addStretch(1);
    ui::Chip* all = raisedButton(QStringLiteral("All"), "all");
    ui::Chip* none = raisedButton(QStringLiteral("None"), "none");
    connect(all, &ui::Chip::clicked, this, [&m] { m.selectAll(true); });
    connect(none, &ui::Chip::clicked, this, [&m] { m.selectAll(false); });
    header->addWidget(all);
    header->addWidget(none);
    column->addLayout(header);
    column->addWidget(new ui::Divider);

    auto* list = new QWidget;
    packsLayout_ = new QVBoxLayout(list);
    packsLayout_->setContentsMargins(14, 10, 14, 10);
    packsLayout_->setSpacing(4);
    packsLayout_->addStretch(1);
    // The rows are keyed by the pack's index, and the same number picks the pack from the
    // catalogue when its section is made. It therefore has to be a valid position in
    // catalogue::packs, not the pack's place in the list shown.
    packs_ = std::make_unique<ui::KeyedRows<State::Pack, ExportPackSection, int>>(
        packsLayout_, ui::KeyedRows<State::Pack, ExportPackSection, int>::Hooks{
                          [](const State::Pack& p) { return p.index; },
                          [&m](const State::Pack& p) {
                              return new ExportPackSection(m, catalogue::packs[std::size_t(p.index)]);
                          },
                          [](ExportPackSection& section, const State::Pack& p) { section.update(p); }});

    browserScroll_ = new QScrollArea;
    browserScroll_->setObjectName(QStringLiteral("sceneBrowser"));
    browserScroll_->setFrameShape(QFrame::NoFrame);
    browserScroll_->setWidgetResizable(true);
    // A bar that is always there keeps the width of the sections independent of the length of the
    // list, so their number of columns does not change because a bar came or went.
    browserScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    browserScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browserScroll_->setWidget(list);
    column->addWidget(browserScroll_, 1);
    return browser;
}

QWidget* ExportView::buildSettings() {
    ExportModel& m = screenModel_.model();
    const ui::Value<State>& state = screenModel_.state();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(ui::metric::pagePadding);
    column->setSpacing(12);
    column->addWidget(ui::makeLabel(QStringLiteral("Settings"), ui::text::headline));

    auto labelled = [column](const QString& label, QWidget* control) {
        auto* line = row();
        line->addWidget(ui::makeLabel(label, ui::text::body));
        line->addWidget(control, 1);
        column->addLayout(line);
    };
    // A picker hands the model the number of the row chosen, so each list is filled straight from
    // its table, in order. Sorting or filtering the rows here would make a pick select some other
    // entry.
    QStringList sizes, rates, transitions;
    for (const ResPreset& p : ExportModel::presets) sizes << QString::fromUtf8(p.label);
    for (int fps : ExportModel::fpsOptions) rates << QStringLiteral("%1 fps").arg(fps);
    for (TransitionType t : allTransitionTypes) transitions << transitionLabel(t);

    QComboBox* resolution = picker(sizes, "resolution");
    bindPicker(resolution, state, [](const State& s) { return s.presetIndex; }, [&m](int i) { m.setPresetIndex(i); });
    labelled(QStringLiteral("Resolution"), resolution);
    QComboBox* frameRate = picker(rates, "frameRate");
    bindPicker(frameRate, state, [](const State& s) { return s.fpsIndex; }, [&m](int i) { m.setFpsIndex(i); });
    labelled(QStringLiteral("Frame rate"), frameRate);

    column->addLayout(buildDuration());
    caption_ = ui::makeWrappingLabel({}, ui::text::caption, ui::palette::secondary);
    caption_->setObjectName(QStringLiteral("perSceneCaption"));
    column->addWidget(caption_);
    column->addWidget(new ui::Divider);

    QComboBox* transition = picker(transitions, "transition");
    bindPicker(transition, state, [](const State& s) { return s.transitionIndex; },
               [&m](int i) { m.setTransitionIndex(i); });
    labelled(QStringLiteral("Transition"), transition);
    const SliderSetup betweenSetup{QStringLiteral("Between"), ui::text::body, ExportModel::fadeRange, 0.5,
                                 "fadeSlider", 40};
    const SliderRow between = addSliderRow(column, betweenSetup, state, [](const State& s) { return s.fade; },
                                           [&m](double v) { m.setFade(v); });
    ui::Slider* fade = between.slider;
    fadeValue_ = between.value;
    // Bound here and not in render() because the picker and the slider are local to this function.
    // Both are greyed together when the state has no use for transitions.
    state.bind(this, [transition, fade](const State& s) {
        transition->setEnabled(s.transitionsEnabled);
        fade->setEnabled(s.transitionsEnabled);
    });
    column->addWidget(new ui::Divider);

    column->addWidget(buildAudioSection());
    QCheckBox* edge = checkBox(QStringLiteral("Fade in/out"), ui::text::body);
    edge->setObjectName(QStringLiteral("edgeFades"));
    ui::bind(edge, state, [](const State& s) { return s.edgeFades; }, [&m](bool on) { m.setEnableEdgeFades(on); });
    column->addWidget(edge);
    column->addWidget(buildEdgeFades());
    // Takes up the spare height when the window is taller than the settings, so the controls stay
    // together at the top.
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("settingsColumn"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedWidth(330);
    scroll->setWidget(content);
    return scroll;
}

// The duration: a slider and a field over the same seconds.
QHBoxLayout* ExportView::buildDuration() {
    ExportModel& m = screenModel_.model();
    const ui::Value<State>& state = screenModel_.state();
    auto* duration = row(nullptr, 6);
    duration->addWidget(ui::makeLabel(QStringLiteral("Duration"), ui::text::body));
    auto* slider = new ui::Slider(ExportModel::secondsRange.lower, ExportModel::secondsRange.upper, 1);
    slider->setObjectName(QStringLiteral("durationSlider"));
    ui::bind(slider, state, [](const State& s) { return s.seconds; }, [&m](double v) { m.setSeconds(v); });
    duration->addWidget(slider, 1);
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("durationField"));
    field->setFixedWidth(54);
    field->setAlignment(Qt::AlignRight);
    field->setPlaceholderText(QStringLiteral("20"));
    field->setFont(ui::text::body.font());
    // A field the user is typing in is left alone; it shows the model's reading once the edit ends.
    state.bind(field, [field](const State& s) {
        if (!field->hasFocus()) ui::show(field, s.secondsText);
    });
    ui::onUserEdit(field, [&m](const QString& text) { m.setSecondsFromText(text); });
    // Return ends an edit while the field still has the focus, and the binding above would then
    // skip it. This handler writes the model's text without looking at the focus, so what was
    // typed is replaced by what the model made of it.
    connect(field, &QLineEdit::editingFinished, field,
            [this, field] { ui::show(field, screenModel_.state().current().secondsText); });
    duration->addWidget(field);
    duration->addWidget(ui::makeLabel(QStringLiteral("s"), ui::text::caption, ui::palette::secondary));
    return duration;
}

// Puts a notice and a card in the same stack. render() shows the card when the state has an audio
// summary and the notice when it has none, so the section is never blank.
QWidget* ExportView::buildAudioSection() {
    ExportModel& m = screenModel_.model();
    auto* section = new QWidget;
    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    noAudio_ = ui::makeWrappingLabel(ExportScreenModel::noAudioText, ui::text::caption, ui::palette::secondary);
    noAudio_->setObjectName(QStringLiteral("noAudio"));
    stack->addWidget(noAudio_);

    auto* card = new ui::Card(nullptr, 8, 6);
    card->setFrame(ui::Frame{ui::withAlpha(ui::palette::accent, 0.08), {}, 6});
    card->setObjectName(QStringLiteral("audioCard"));
    auto* title = row(nullptr, 4);
    title->addWidget(
        new ui::SymbolView(QStringLiteral("waveform"), ui::text::subheadline.points, ui::palette::primary));
    title->addWidget(ui::makeLabel(QStringLiteral("Audio"), ui::text::subheadline.weighted(QFont::Bold)));
    title->addStretch(1);
    ui::Chip* remove = titleButton(QStringLiteral("Remove"), "removeAudio");
    // Only the model is changed here. The card goes away when the new state, without a summary,
    // reaches render().
    connect(remove, &ui::Chip::clicked, this, [&m] { m.setPendingAudio(std::nullopt); });
    title->addWidget(remove);
    card->column()->addLayout(title);
    audioSummary_ = new TwoLineLabel(ui::text::caption);
    ui::setTextColour(audioSummary_, ui::palette::secondary);
    audioSummary_->setObjectName(QStringLiteral("audioSummary"));
    card->column()->addWidget(audioSummary_);
    audioLength_ = ui::makeWrappingLabel({}, ui::text::caption2, ui::palette::secondary);
    audioLength_->setObjectName(QStringLiteral("audioLength"));
    card->column()->addWidget(audioLength_);
    audioCard_ = card;
    stack->addWidget(card);
    return section;
}

QWidget* ExportView::buildEdgeFades() {
    ExportModel& m = screenModel_.model();
    const ui::Value<State>& state = screenModel_.state();
    // Both rows sit in one widget so that render() can show or hide them, and the space they take,
    // in one call.
    edgeFadeRows_ = new QWidget;
    edgeFadeRows_->setObjectName(QStringLiteral("edgeFadeRows"));
    auto* column = new QVBoxLayout(edgeFadeRows_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Both edge fades share a range, a step of 0.1 and a value width; only the label and the
    // object name differ.
    const auto edgeRow = [](const QString& label, const char* name) {
        return SliderSetup{label, ui::text::caption, ExportModel::edgeFadeRange, 0.1, name, 36};
    };
    startFadeValue_ = addSliderRow(column, edgeRow(QStringLiteral("Fade In"), "startFadeSlider"), state,
                                   [](const State& s) { return s.startFade; }, [&m](double v) { m.setStartFade(v); })
                          .value;
    endFadeValue_ = addSliderRow(column, edgeRow(QStringLiteral("Fade Out"), "endFadeSlider"), state,
                                 [](const State& s) { return s.endFade; }, [&m](double v) { m.setEndFade(v); })
                        .value;
    return edgeFadeRows_;
}

// Lays out the progress row, the status line and the buttons in one line. All of them are created
// here once, and render() chooses which are visible from the footer state.
QWidget* ExportView::buildFooter() {
    auto* footer = new QWidget;
    auto* line = row(footer, 8);
    line->setContentsMargins(16, 12, 16, 12);

    progressRow_ = new QWidget;
    auto* progress = row(progressRow_, 8);
    progressBar_ = new QProgressBar;
    progressBar_->setObjectName(QStringLiteral("progress"));
    // The bar counts in thousandths, finer than whole percent, so it moves smoothly. render()
    // multiplies the state's progress by 1000 to match: 0.25 becomes 250. The two numbers have to
    // change together.
    progressBar_->setRange(0, 1000);
    progressBar_->setTextVisible(false);
    progressBar_->setMaximumWidth(220);
    progressBar_->setFixedHeight(ui::metric::progressBarHeight);
    progress->addWidget(progressBar_, 1);
    percent_ = ui::makeLabel({}, ui::TextStyle{ui::text::caption.points, QFont::Normal, ui::Design::Monospaced},
                             ui::palette::secondary);
    percent_->setObjectName(QStringLiteral("percent"));
    progress->addWidget(percent_);
    line->addWidget(progressRow_, 1);

    status_ = new MiddleElidedLabel(ui::text::caption);
    status_->setObjectName(QStringLiteral("status"));
    line->addWidget(status_, 1);
    showInFolder_ = raisedButton(QStringLiteral("Show in Folder"), "showInFolder");
    connect(showInFolder_, &ui::Chip::clicked, this, [this] {
        // The saved file is read at the time of the click, so the button opens the folder of the
        // latest export and not of one known when the footer was built.
        if (const auto& file = screenModel_.state().current().savedFile) showInFolder(*file);
    });
    line->addWidget(showInFolder_);
    // Holds the export button at the right edge when neither the progress row nor the status line
    // is visible. While one of them is shown, its stretch factor of 1 wins the free width over
    // this 0.
    line->addStretch(0);

    exportButton_ = new ui::Chip(QStringLiteral("Export…"), {}, ui::text::body);
    exportButton_->setObjectName(QStringLiteral("export"));
    exportButton_->setPadding(QMargins(14, 4, 14, 4));
    exportButton_->setMinimumWidth(80);
    connect(exportButton_, &ui::Chip::clicked, this, &ExportView::startExport);
    line->addWidget(exportButton_);
    return footer;
}

// Copies the state into the widgets that have no binding of their own. It reads nothing back from
// them and writes nothing to the model, so it can run again with the same state and give the same
// screen.
void ExportView::render(const State& s) {
    selectedCount_->setText(s.selectedCount);
    packs_->apply(s.packs);
    caption_->setText(s.perSceneCaption);
    fadeValue_->setText(s.fadeText);

    // The notice and the card test the same optional in opposite ways, so exactly one of them is
    // shown. The summary label still gets an empty text when there is none, which clears the
    // previous file's.
    noAudio_->setVisible(!s.audioSummary);
    audioCard_->setVisible(s.audioSummary.has_value());
    audioSummary_->setText(s.audioSummary.value_or(QString()));
    audioLength_->setText(s.audioLength);

    edgeFadeRows_->setVisible(s.edgeFades);
    startFadeValue_->setText(s.startFadeText);
    endFadeValue_->setText(s.endFadeText);

    const bool exporting = s.footer == State::Footer::exporting;
    progressRow_->setVisible(exporting);
    progressBar_->setValue(int(s.progress * 1000));
    percent_->setText(s.percent);
    status_->setVisible(s.footer == State::Footer::saved || s.footer == State::Footer::failed);
    status_->setText(s.status);
    // The label is visible in two states only, saved and failed, so any state that is not saved
    // can take the red here without it being seen.
    ui::setTextColour(status_, s.footer == State::Footer::saved ? green : red);
    showInFolder_->setVisible(s.footer == State::Footer::saved);
    exportButton_->setEnabled(s.canExport);
    // The default button: filled with the accent, greyed while an export runs.
    const ui::ChipLook look{ui::Frame{s.canExport ? ui::palette::accent : ui::palette::tertiary, {}, 6}, Qt::white,
                            QFont::DemiBold};
    exportButton_->setLooks(look, look);
}

// Shared by the button and the Return key. The proposed name is made from the clock at this
// moment, so each export gets a fresh one, placed in the movies folder.
void ExportView::startExport() {
    const QString name = ExportModel::proposedFileName(clock_.now(), dates_);
    const QString proposed = QDir(ExportModel::moviesFolder()).filePath(name);
    const std::optional<QString> path = save_(this, proposed);
    // A cancelled dialog or an empty path ends here, before the model has been touched.
    if (!path || path->isEmpty()) return;
    screenModel_.model().startExport(*path);
}

// The scroll position is set from a zero timer, which runs once control is back in the event loop,
// and not during the show itself, when the list may not have its final size. With the view as the
// timer's context, the call is dropped if the view is destroyed first.
void ExportView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The browser always opens at its first pack.
    QTimer::singleShot(0, this, [this] { browserScroll_->verticalScrollBar()->setValue(0); });
}

// Leaves out the save dialog and the parent, so the constructor's defaults apply. The view is
// returned without a parent, and the caller has to give it one or delete it.
QWidget* makeExportView(ExportModel& model, const Clock& clock, const DateContext& dates) {
    return new ExportView(model, clock, dates);
}

}  // namespace nb
