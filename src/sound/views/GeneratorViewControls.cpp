// The generator screen's controls column: its sections, built top to bottom, and their rendering.
#include "sound/views/GeneratorView.h"

#include "sound/TypedNumbers.h"
#include "sound/views/GeneratorViewParts.h"
#include "sound/views/GeneratorWidgets.h"
#include "ui/Binder.h"
#include "ui/Buttons.h"
#include "ui/Controls.h"
#include "ui/Metrics.h"
#include "ui/Surfaces.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace nb {
namespace {

using ui::palette::primary;
using ui::palette::secondary;

// A filled ("prominent") button: the colour when lit, grey otherwise.
void setProminent(ui::Chip* c, const QColor& fill, bool lit) {
    // The same look fills both slots, so the chip's selected state has no effect on how it is
    // drawn. The colours hold until the next call, which is why the render methods call this again
    // with each new state.
    const ui::ChipLook look{ui::Frame{fill, {}, 6}, lit ? QColor(Qt::white) : primary, QFont::DemiBold};
    c->setLooks(look, look);
}

}  // namespace

using namespace generatorui;

// Builds the column once and stores the widgets that change in members, which the render methods
// then use without null checks, so this has to run before the first render. The content widget is
// returned without a parent; the caller has to place it in a widget that will own it.
QWidget* GeneratorView::buildControls() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(ui::metric::pagePadding);
    column->setSpacing(14);

    // The call order is the order on screen, since each section appends to the end of the same
    // column.
    addModeBar(column);
    addNarrationBanner(column);
    addBand(column);
    addTempoRow(column);
    addWaveAndMetronome(column);
    addRhythm(column);
    addTuning(column);
    addVolumes(column);
    addPresets(column);
    addSessionLength(column);
    // The trailing stretch takes spare height, so a tall window leaves the gap at the bottom
    // instead of spreading the sections apart.
    column->addStretch(1);
    return content;
}

void GeneratorView::addModeBar(QVBoxLayout* column) {
    // The lambdas capture this reference by reference, which binds them to the model itself and
    // not to the local name. They stay valid after the method returns, as long as the model
    // outlives the connections.
    BinauralModel& g = gen();
    auto* modeBar = new QVBoxLayout;
    modeBar->setSpacing(4);
    auto* chips = row(8);
    isoChip_ = new ModeChip(QStringLiteral("Isochronic Tone"), QStringLiteral("waveform.path"));
    isoChip_->setObjectName(QStringLiteral("isochronicChip"));
    ui::setPlainToolTip(isoChip_, QStringLiteral("Isochronic Tone"));
    producerChip_ = new ModeChip(QStringLiteral("Producer Mode"), QStringLiteral("metronome"));
    producerChip_->setObjectName(QStringLiteral("producerChip"));
    ui::setPlainToolTip(producerChip_, QStringLiteral("Producer Mode"));
    libraryButton_ = new ui::Chip(QStringLiteral("Library"), QStringLiteral("books.vertical"),
                                  ui::TextStyle{9, QFont::Bold});
    libraryButton_->setObjectName(QStringLiteral("libraryButton"));
    // The first look is used while selected, the second otherwise; renderModeBar selects the
    // button while the library is open. Both frames match the ones ModeChip paints for on and off,
    // so a change here needs the same change there to keep the three chips alike.
    libraryButton_->setLooks(ui::ChipLook{ui::Frame{volColor, volColor, 8}, Qt::white, QFont::Bold},
                             ui::ChipLook{ui::Frame{ui::withAlpha(primary, 0.05), ui::withAlpha(primary, 0.25), 8},
                                          primary, QFont::Bold});
    libraryButton_->setPadding(QMargins(10, 5, 10, 5));
    // Fixed width with no stretch: the two mode chips share the rest of the row equally, through
    // their stretch of 1.
    libraryButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    ui::setPlainToolTip(libraryButton_, QStringLiteral(
        "Library of Frequencies — 100 healing frequencies, one click to tune the generator"));
    chips->addWidget(isoChip_, 1);
    chips->addWidget(producerChip_, 1);
    chips->addWidget(libraryButton_);
    modeBar->addLayout(chips);
    modeCaption_ = new ui::TruncatingLabel({}, ui::text::caption2, secondary);
    modeBar->addWidget(modeCaption_);
    column->addLayout(modeBar);
    // Any mode other than isochronic goes to isochronic, and isochronic goes back to binaural. The
    // click changes the model alone; the chip lights when renderModeBar passes the new state to
    // setOn.
    connect(isoChip_, &QAbstractButton::clicked, this, [&g] {
        g.setGenMode(g.genMode() == GeneratorMode::isochronic ? GeneratorMode::binaural : GeneratorMode::isochronic);
    });
    connect(producerChip_, &QAbstractButton::clicked, this, [&g] { g.toggleProducer(); });
    connect(libraryButton_, &QAbstractButton::clicked, this, [&g] { g.toggleLibrary(); });
}

void GeneratorView::addNarrationBanner(QVBoxLayout* column) {
    BinauralModel& g = gen();
    auto* banner = new ui::Card(nullptr, 9, 8);
    banner->setFrame(ui::Frame{ui::withAlpha(volColor, 0.12), {}, 8});
    banner->setObjectName(QStringLiteral("narrationBanner"));
    auto* bannerRow = row(8);
    // The kit has no voice-over-wave symbol: the plain waveform stands in.
    bannerRow->addWidget(new ui::SymbolView(QStringLiteral("waveform"), 13, volColor));
    auto* bannerText = new QVBoxLayout;
    bannerText->setSpacing(1);
    bannerText->addWidget(ui::makeLabel(QStringLiteral("Wind-Down narration loaded"),
                                        ui::text::caption.weighted(QFont::Bold)));
    // Left empty here and filled by renderModeBar along with the banner's visibility.
    narrationLine_ = ui::makeLabel({}, ui::text::caption2, secondary);
    bannerText->addWidget(narrationLine_);
    bannerRow->addLayout(bannerText, 1);
    ui::Chip* remove = ui::plainButton({}, QStringLiteral("xmark.circle.fill"), ui::text::body, secondary);
    remove->setObjectName(QStringLiteral("removeNarration"));
    ui::setPlainToolTip(remove, QStringLiteral("Remove narration"));
    // A null narration clears the pending one. The banner is not hidden here: it goes when a state
    // arrives with hasNarration false.
    connect(remove, &QAbstractButton::clicked, this, [&g] { g.setPendingNarration(nullptr); });
    bannerRow->addWidget(remove);
    banner->column()->addLayout(bannerRow);
    // The member keeps the whole card, so one setShown call hides the icon, both texts and the
    // button together.
    narration_ = banner;
    column->addWidget(banner);
}

// The band tabs and the band's card.
void GeneratorView::addBand(QVBoxLayout* column) {
    auto* tabs = row(6);
    for (const BandInfo& b : Bands::all()) {
        auto* tab = new BandTabButton(b.key, b.name, b.label);
        // The lambda outlives the loop, so it holds its own copy of the key and not a reference to
        // the loop's entry.
        const QString key = b.key;
        connect(tab, &QAbstractButton::clicked, this, [this, key] { model_->selectBand(key); });
        tabs->addWidget(tab, 1);
        // Tabs are stored in the order of Bands::all(). renderBand pairs them by index with the
        // state's bands, so both lists have to keep the same order.
        bandTabs_.push_back(tab);
    }
    column->addLayout(tabs);
    auto* card = new QVBoxLayout;
    card->setSpacing(2);
    auto* cardHead = row(8);
    bandLabel_ = ui::makeLabel({}, ui::text::headline);
    // Monospaced digits keep the number from jittering sideways as the beat changes.
    beatText_ = ui::makeLabel({}, ui::TextStyle{13, QFont::Bold, ui::Design::Monospaced});
    cardHead->addWidget(bandLabel_);
    cardHead->addStretch(1);
    cardHead->addWidget(beatText_);
    card->addLayout(cardHead);
    bandDesc_ = ui::makeWrappingLabel({}, ui::text::caption, secondary);
    card->addWidget(bandDesc_);
    column->addLayout(card);
}

void GeneratorView::addTempoRow(QVBoxLayout* column) {
    BinauralModel& g = gen();
    QHBoxLayout* tempo;
    // rowWidget sets the layout pointer through its reference parameter; before this call it holds
    // no value. The row lives in a widget because a bare layout cannot be hidden as a unit.
    tempoRow_ = rowWidget(tempo, 8);
    tempoButton_ = new ui::Chip(QStringLiteral("Tempo"), QStringLiteral("metronome"),
                                ui::text::caption.weighted(QFont::Bold));
    tempoButton_->setObjectName(QStringLiteral("tempoLock"));
    tempoButton_->setPadding(QMargins(8, 3, 8, 3));
    ui::setPlainToolTip(tempoButton_, QStringLiteral(
        "Lock the pulse to a musical tempo — the Pulse slider becomes a Rhythm slider (40–300 BPM)"));
    connect(tempoButton_, &QAbstractButton::clicked, this, [&g] { g.toggleTempoMode(); });
    bpmField_ = makeNumberField(52, QStringLiteral("120"), QStringLiteral("bpmField"));
    // These bounds are the ones the tooltip promises. Typed tempos do not pass through the slider,
    // so they are not held to this range here.
    tempoSlider_ = new ui::Slider(40, 300);
    tempoSlider_->setObjectName(QStringLiteral("tempoSlider"));
    tempoSlider_->setFixedWidth(140);
    tempoHint_ = new ui::TruncatingLabel(QStringLiteral("click to sync the pulse to your track's BPM"),
                                         ui::text::caption2, secondary);
    tempo->addWidget(tempoButton_);
    tempo->addWidget(bpmField_);
    tempo->addWidget(ui::makeLabel(QStringLiteral("BPM"), ui::text::caption, secondary));
    tempo->addWidget(tempoSlider_);
    // The hint and the fixed-width slider share this place: renderProducer shows the slider in
    // tempo mode and the hint otherwise. While the hint is visible its stretch of 1 takes the
    // spare width.
    tempo->addWidget(tempoHint_, 1);
    // Takes the spare width when the hint is hidden, which keeps the slider and the field packed
    // to the left.
    tempo->addStretch(0);
    column->addWidget(tempoRow_);
    // Text that does not parse as a number, such as a field emptied halfway through an edit,
    // leaves the model's tempo as it was. When the edit ends, bindTypedField writes the state's
    // text back over it.
    bindTypedField(bpmField_, model_->state(), [](const GeneratorState& s) { return s.bpmText; },
                   [this](const QString& text) {
                       if (auto v = parseTypedNumber(text)) model_->typeTempo(*v);
                   });
    // Sliding and typing reach the model through different methods, so a rule added to one does
    // not cover the other.
    connect(tempoSlider_, &ui::Slider::edited, this, [this](double v) { model_->slideTempo(v); });
}

void GeneratorView::addWaveAndMetronome(QVBoxLayout* column) {
    BinauralModel& g = gen();
    QHBoxLayout* wave;
    waveRow_ = rowWidget(wave, 6);
    wave->addWidget(fixedLabel(QStringLiteral("Wave"), 52));
    // One chip per wave, stored in list order. renderProducer looks up allToneWaves() with the
    // chip's index and no bounds check, so this list must not be filtered or reordered here alone.
    for (ToneWave w : allToneWaves()) {
        ui::Chip* c = chip(label(w), volColor);
        connect(c, &QAbstractButton::clicked, this, [&g, w] { g.setWave(w); });
        wave->addWidget(c);
        waveChips_.push_back(c);
    }
    wave->addStretch(1);
    column->addWidget(waveRow_);
    QHBoxLayout* metro;
    metroRow_ = rowWidget(metro, 6);
    metro->addWidget(fixedLabel(QStringLiteral("Metro"), 52));
    metroSwitch_ = chip(QStringLiteral("Off"), volColor);
    metroSwitch_->setObjectName(QStringLiteral("metronomeSwitch"));
    ui::setPlainToolTip(metroSwitch_, QStringLiteral("Quarter-note click at your BPM, over everything else"));
    connect(metroSwitch_, &QAbstractButton::clicked, this, [&g] { g.toggleMetronome(); });
    metro->addWidget(metroSwitch_);
    // The same pairing by index holds for the sound chips and allMetroSounds(). The switch stays
    // out of metroChips_, since it would shift every index by one and be hidden with the sounds.
    for (MetroSound m : allMetroSounds()) {
        ui::Chip* c = chip(label(m), volColor);
        connect(c, &QAbstractButton::clicked, this, [&g, m] { g.setMetroSound(m); });
        metro->addWidget(c);
        metroChips_.push_back(c);
    }
    metro->addStretch(1);
    column->addWidget(metroRow_);
}

void GeneratorView::addRhythm(QVBoxLayout* column) {
    BinauralModel& g = gen();
    QHBoxLayout* rhythm;
    rhythmRow_ = rowWidget(rhythm, 8);
    rhythm->addWidget(fixedLabel(QStringLiteral("Rhythm"), 52));
    // Eighteen positions, 0 to 17, each an index for setRhythmIndex.
    rhythmSlider_ = new ui::Slider(0, 17, 1);
    rhythmSlider_->setObjectName(QStringLiteral("rhythmSlider"));
    // The slider reports a double. Rounding sends a value such as 4.9999 to index 5, where a plain
    // cast would cut it to 4.
    connect(rhythmSlider_, &ui::Slider::edited, this, [&g](double v) { g.setRhythmIndex(int(std::lround(v))); });
    rhythm->addWidget(rhythmSlider_, 1);
    rhythmName_ = fixedLabel({}, 64, ui::TextStyle{13, QFont::Bold, ui::Design::Monospaced}, Qt::AlignRight);
    rhythm->addWidget(rhythmName_);
    column->addWidget(rhythmRow_);
    // This line goes straight into the column, under the row and not inside it, so hiding
    // rhythmRow_ does not hide it and renderProducer has to switch both.
    rhythmLine_ = new ui::TruncatingLabel({}, ui::text::caption, secondary);
    column->addWidget(rhythmLine_);
}

// Pulse and carrier rows: a label, a slider over part of the range and a field over all of it.
void GeneratorView::addTuning(QVBoxLayout* column) {
    BinauralModel& g = gen();
    // Builds one row and fills the caller's members through references to their pointers. The
    // slider and the field share one setter, and the text member names the state's string for the
    // field. The key gives the object names: "pulse" makes pulseSlider and pulseField.
    auto hzRow = [&](QLabel*& name, ui::Slider*& slider, QLineEdit*& field, double lo, double hi, const char* key,
                     void (BinauralModel::*set)(double), QString GeneratorState::*text) {
        QHBoxLayout* r;
        QWidget* w = rowWidget(r, 8);
        name = fixedLabel({}, 52);
        slider = new ui::Slider(lo, hi);
        slider->setObjectName(QLatin1String(key) + QStringLiteral("Slider"));
        field = makeNumberField(64, {}, QLatin1String(key) + QStringLiteral("Field"));
        r->addWidget(name);
        r->addWidget(slider, 1);
        r->addWidget(field);
        column->addWidget(w);
        // The setter pointer is captured by value because it is a parameter of hzRow, gone once
        // the row is built, while the connection lives on.
        connect(slider, &ui::Slider::edited, this, [&g, set](double v) { (g.*set)(v); });
        bindTypedField(field, model_->state(), [text](const GeneratorState& s) { return s.*text; },
                       [&g, set](const QString& typed) {
                           // The number goes to the setter without being held to the slider's
                           // bounds. A carrier of 1000 is passed on as 1000, and renderTuning then
                           // limits just the slider's position to 900.
                           if (auto v = parseTypedNumber(typed)) (g.*set)(*v);
                       });
        return w;
    };
    // The pulse row is kept because renderProducer hides it when the rhythm row takes its place.
    // The carrier row stays on screen, so its widget is not stored.
    pulseRow_ = hzRow(pulseLabel_, pulseSlider_, pulseField_, 0.1, 100, "pulse", &BinauralModel::setBeatFreq,
                      &GeneratorState::beatField);
    hzRow(carrierLabel_, carrierSlider_, carrierField_, 30, 900, "carrier", &BinauralModel::setCarrier,
          &GeneratorState::carrierField);
    explanation_ = ui::makeWrappingLabel({}, ui::text::caption, secondary);
    explanation_->setObjectName(QStringLiteral("explanation"));
    column->addWidget(explanation_);
    column->addWidget(new ui::Divider);
}

void GeneratorView::addVolumes(QVBoxLayout* column) {
    BinauralModel& g = gen();
    // Works like hzRow, with a slider from 0 to 1 and two buttons in place of the typed field. The
    // setter takes an absolute volume and the adjuster a signed change, so the buttons need not
    // know the current volume.
    auto volumeRow = [&](QLabel*& name, ui::Slider*& slider, QLabel*& text, auto set, auto adjust) {
        auto* r = row(8);
        name = fixedLabel({}, 60);
        slider = new ui::Slider(0, 1);
        text = fixedLabel({}, 36, ui::TextStyle{10, QFont::Normal, ui::Design::Monospaced}, Qt::AlignRight);
        auto* down = new CircleVolButton(QStringLiteral("-"));
        auto* up = new CircleVolButton(QStringLiteral("+"));
        r->addWidget(name);
        r->addWidget(slider, 1);
        r->addWidget(down);
        r->addWidget(up);
        r->addWidget(text);
        connect(slider, &ui::Slider::edited, this, [&g, set](double v) { (g.*set)(v); });
        // A click moves the volume by 0.05, so the full range from 0 to 1 takes 20 clicks. No
        // limit is applied here at either end.
        connect(down, &QAbstractButton::clicked, this, [&g, adjust] { (g.*adjust)(-0.05); });
        connect(up, &QAbstractButton::clicked, this, [&g, adjust] { (g.*adjust)(0.05); });
        column->addLayout(r);
    };
    // A local is enough for this label: its text is set once below, while the beat label is a
    // member because renderTuning rewrites it.
    QLabel* ambName = nullptr;
    volumeRow(beatVolLabel_, beatVolSlider_, beatVolText_, &BinauralModel::setBeatVol, &BinauralModel::adjustBeatVol);
    volumeRow(ambName, ambVolSlider_, ambVolText_, &BinauralModel::setAmbVol, &BinauralModel::adjustAmbVol);
    // The names are given after the rows are built, because volumeRow takes no key to derive them
    // from.
    beatVolSlider_->setObjectName(QStringLiteral("beatVolSlider"));
    ambVolSlider_->setObjectName(QStringLiteral("ambVolSlider"));
    ambName->setText(QStringLiteral("Amb Vol"));
    column->addWidget(new ui::Divider);
}

void GeneratorView::addPresets(QVBoxLayout* column) {
    BinauralModel& g = gen();
    column->addWidget(ui::makeLabel(QStringLiteral("Presets"), ui::text::headline));
    auto* presets = row(6);
    for (const BinauralPreset& p : BinauralPresets::all()) {
        ui::Chip* c = chip(p.name, volColor);
        c->setObjectName(QStringLiteral("preset.") + p.id);
        // The lambda keeps a copy of the whole preset, so it does not depend on the loop's
        // reference later.
        connect(c, &QAbstractButton::clicked, this, [&g, p] { g.applyPreset(p); });
        presets->addWidget(c);
    }
    presets->addStretch(1);
    column->addLayout(presets);
}

void GeneratorView::addSessionLength(QVBoxLayout* column) {
    BinauralModel& g = gen();
    column->addWidget(ui::makeLabel(QStringLiteral("Session Length"), ui::text::headline));
    auto* length = row(6);
    hoursField_ = makeNumberField(40, QStringLiteral("0"), QStringLiteral("sessionHours"));
    minutesField_ = makeNumberField(40, QStringLiteral("5"), QStringLiteral("sessionMinutes"));
    length->addWidget(hoursField_);
    length->addWidget(ui::makeLabel(QStringLiteral("h"), ui::text::caption, secondary));
    length->addWidget(minutesField_);
    length->addWidget(ui::makeLabel(QStringLiteral("m"), ui::text::caption, secondary));
    length->addWidget(ui::makeLabel(QStringLiteral("up to 24 h"), ui::text::caption2, secondary));
    length->addStretch(1);
    column->addLayout(length);
    // Committed when the edit ends, so the clamps do not fight the typing.
    connect(hoursField_, &QLineEdit::editingFinished, this, [this, &g] {
        if (auto h = parseTypedWhole(hoursField_->text())) g.applySession(*h, g.sessionMinutes());
    });
    connect(minutesField_, &QLineEdit::editingFinished, this, [this, &g] {
        if (auto m = parseTypedWhole(minutesField_->text())) g.applySession(g.sessionHours(), *m);
    });
    // The edit callback is empty on purpose: keystrokes change nothing, and the binding serves to
    // show the state's text and to restore it after text that did not parse.
    bindTypedField(hoursField_, model_->state(), [](const GeneratorState& s) { return s.sessionHoursText; },
                   [](const QString&) {});
    bindTypedField(minutesField_, model_->state(), [](const GeneratorState& s) { return s.sessionMinutesText; },
                   [](const QString&) {});
    auto* durations = row(6);
    for (const auto& d : BinauralModel::durationPresets()) {
        auto* c = new ui::Chip(d.label, {}, ui::text::caption);
        // The name carries the length in whole seconds: a preset of 300 seconds becomes
        // duration300.
        c->setObjectName(QStringLiteral("duration%1").arg(int(d.seconds)));
        c->setPadding(QMargins(8, 3, 8, 3));
        const double seconds = d.seconds;
        connect(c, &QAbstractButton::clicked, this, [&g, seconds] { g.selectDuration(seconds); });
        durations->addWidget(c);
        // Stored in preset order, since renderTuning matches chips to the state's durations by
        // index.
        durationChips_.push_back(c);
    }
    durations->addStretch(1);
    column->addLayout(durations);
}

// The mode bar and the narration banner.
void GeneratorView::renderModeBar(const GeneratorState& s) {
    isoChip_->setOn(s.isochronicOn);
    producerChip_->setOn(s.producerOn);
    libraryButton_->setSelected(s.libraryOpen);
    modeCaption_->setText(s.modeCaption);
    setShown(narration_, s.hasNarration);
    narrationLine_->setText(s.narrationLine);
}

void GeneratorView::renderBand(const GeneratorState& s) {
    // The loop stops at the shorter list, so a state with fewer bands leaves the remaining tabs as
    // they were instead of reading past the end.
    for (std::size_t i = 0; i < bandTabs_.size() && i < s.bands.size(); ++i) bandTabs_[i]->setActive(s.bands[i].active);
    bandLabel_->setText(s.bandLabel);
    // The colour is looked up from the state's key; a key without a band falls back to the primary
    // text colour.
    ui::setTextColour(bandLabel_, bandColour(s.bandKey));
    beatText_->setText(s.beatText);
    bandDesc_->setText(s.bandDesc);
}

// The producer rows: tempo, wave, metronome and rhythm.
void GeneratorView::renderProducer(const GeneratorState& s) {
    // This row follows producer while the rows below follow producerTools, so the Tempo button can
    // be on screen without them.
    setShown(tempoRow_, s.producer);
    tempoButton_->setSelected(s.tempoMode);
    // The colour has to be passed on each render, because setProminent makes the selected and
    // unselected looks equal and setSelected alone would change nothing visible.
    setProminent(tempoButton_, s.tempoMode ? volColor : ui::withAlpha(Qt::gray, 0.35), s.tempoMode);
    bpmField_->setEnabled(s.tempoMode);
    setShown(tempoSlider_, s.tempoMode);
    setShown(tempoHint_, !s.tempoMode);
    // Set even while the slider is hidden, so it is already at the right tempo when tempo mode
    // shows it.
    ui::show(tempoSlider_, s.tempoBPM);
    setShown(waveRow_, s.producerTools);
    // Indexing the list without a check relies on addWaveAndMetronome having made one chip per
    // wave in the same order.
    for (std::size_t i = 0; i < waveChips_.size(); ++i) waveChips_[i]->setSelected(allToneWaves()[i] == s.wave);
    setShown(metroRow_, s.producerTools);
    metroSwitch_->setTitle(s.metronomeOn ? QStringLiteral("On") : QStringLiteral("Off"));
    metroSwitch_->setSelected(s.metronomeOn);
    for (std::size_t i = 0; i < metroChips_.size(); ++i) {
        // The sound choices appear while the metronome is on; the switch remains, so it can be
        // turned on again.
        setShown(metroChips_[i], s.metronomeOn);
        metroChips_[i]->setSelected(allMetroSounds()[i] == s.metroSound);
    }
    setShown(rhythmRow_, s.producerTools);
    setShown(rhythmLine_, s.producerTools);
    ui::show(rhythmSlider_, double(s.rhythmIndex));
    rhythmName_->setText(s.rhythmName);
    rhythmLine_->setText(s.rhythmLine);
    // The inverse of the flag that shows the rhythm row, so one of the two is shown at a time: the
    // rhythm slider replaces the pulse slider.
    setShown(pulseRow_, !s.producerTools);
}

// The pulse and carrier, the volumes and the session lengths.
void GeneratorView::renderTuning(const GeneratorState& s) {
    pulseLabel_->setText(s.pulseLabel);
    carrierLabel_->setText(s.carrierLabel);
    beatVolLabel_->setText(s.beatVolLabel);
    // The model may hold a value outside the slider's range. A beat of 120 puts the handle at 100,
    // while the field's text comes from the state and is not limited here. These bounds repeat the
    // ones in addTuning and have to change with them.
    ui::show(pulseSlider_, std::clamp(s.beatFreq, 0.1, 100.0));
    ui::show(carrierSlider_, std::clamp(s.carrier, 30.0, 900.0));
    explanation_->setText(s.explanation);
    ui::show(beatVolSlider_, s.beatVol);
    ui::show(ambVolSlider_, s.ambVol);
    beatVolText_->setText(s.beatVolText);
    ambVolText_->setText(s.ambVolText);
    for (std::size_t i = 0; i < durationChips_.size() && i < s.durations.size(); ++i) {
        const auto& d = s.durations[i];
        ui::Chip* c = durationChips_[i];
        // An empty symbol name takes the waveform icon away again when the duration is no longer
        // live.
        c->setSymbol(d.live ? QStringLiteral("waveform") : QString());
        // Live wins over selected for the fill, but the text turns white for selected alone. A
        // chip that is live and not selected therefore has the volume colour with primary text;
        // one that is selected and not live has the accent colour with white text.
        setProminent(c, d.live ? volColor : d.selected ? ui::palette::accent : ui::withAlpha(Qt::gray, 0.25),
                     d.selected);
    }
}

}  // namespace nb
