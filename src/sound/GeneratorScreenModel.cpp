/*
 * Builds a complete snapshot of the generator screen from the generator model, and passes a few
 * user actions back to that model. compute() starts with an empty state and lets a series of
 * helpers each fill one section, some of them reading flags that an earlier helper has set.
 * Actions such as selectBand() and toggleSession() write no screen state themselves; they call the
 * generator, whose changed signal is tied to recomputation in the constructor. The hovered library
 * row is the exception: it is kept here, so its handlers ask for a refresh directly.
 */
#include "sound/GeneratorScreenModel.h"

#include "sound/AmbienceLibrary.h"
#include "sound/LayerLibrary.h"
#include "sound/TypedNumbers.h"

#include <algorithm>
#include <cmath>

namespace nb {
namespace {

using M = GeneratorMode;

// An ambience name with each word's first letter in upper case.
QString capitalised(const std::string& id) {
    QString text = QString::fromStdString(id);
    // True while the next character would begin a word. Only white space sets it again, so "deep
    // rain" becomes "Deep Rain", while the part after a hyphen keeps its case.
    bool start = true;
    for (QChar& c : text) {
        if (start && c.isLetter()) c = c.toUpper();
        start = c.isSpace();
    }
    return text;
}

// Rounds down, with a tiny allowance for binary fractions: 0.29 * 100 comes out just under 29 and
// would otherwise show as 28%.
QString percent(double level) { return QString::number(int(std::floor(level * 100 + 1e-9))) + QLatin1Char('%'); }

// These are static member functions, so the pointers can be called like plain functions, without a
// generator object.
const auto fmtHz = &BinauralModel::fmtHz;
const auto fmtBPM = &BinauralModel::fmtBPM;

// The mode bar and the narration banner.
void fillModeBar(const BinauralModel& g, GeneratorState& s) {
    const bool binaural = g.genMode() == M::binaural;
    s.mode = g.genMode();
    s.isochronicOn = g.genMode() == M::isochronic;
    s.producerOn = g.isProducer();
    s.libraryOpen = g.libraryOpen();
    s.modeCaption = binaural         ? GeneratorScreenModel::binauralCaption
                    : s.isochronicOn ? GeneratorScreenModel::isochronicCaption
                                     : GeneratorScreenModel::producerCaption;

    // Without a pending narration the banner fields keep their defaults, which are off and empty.
    if (const auto& track = g.pendingNarration()) {
        s.hasNarration = true;
        // Length is samples divided by rate, so 441,000 samples at 44,100 per second give 10
        // seconds. A rate of zero or less yields 0 instead of a division by zero.
        const double seconds = track->sr > 0 ? double(track->samples.size()) / track->sr : 0;
        s.narrationLine = fmtDur(seconds) + QStringLiteral(" · plays over your mix, exports together");
    }
}

void fillBand(const BinauralModel& g, GeneratorState& s) {
    const BandInfo& band = g.band();
    for (const BandInfo& b : Bands::all()) s.bands.push_back({b.key, b.name, b.label, b.key == band.key});
    s.bandKey = band.key;
    s.bandLabel = band.label;
    s.bandDesc = band.desc;
    s.beatText = fmtHz(g.beatFreq()) + QStringLiteral(" Hz");
}

// The producer rows: tempo, wave, metronome and rhythm.
void fillProducer(const BinauralModel& g, GeneratorState& s) {
    s.producer = g.isProducer();
    s.tempoMode = g.tempoMode();
    // fillTuning reads this flag to choose its explanation, so this helper has to run before it.
    s.producerTools = s.producer && s.tempoMode;
    s.bpmText = fmtBPM(g.tempoBPM());
    s.tempoBPM = g.tempoBPM();
    s.wave = g.wave();
    s.metronomeOn = g.metronomeOn();
    s.metroSound = g.metroSound();
    // Keeps the index within 0 … 17. The name and the line below come from g.rhythm(), not from
    // this limited value.
    s.rhythmIndex = std::clamp(g.rhythmIndex(), 0, 17);
    s.rhythmName = g.rhythm().name;
    s.rhythmLine = g.rhythm().longName + " at " + fmtBPM(g.tempoBPM()) + " BPM · pulsing " + fmtHz(g.beatFreq()) +
                   "× per second";
}

// The pulse and carrier rows, the explanation under them and the volumes.
void fillTuning(const BinauralModel& g, GeneratorState& s) {
    const bool binaural = g.genMode() == M::binaural;
    s.pulseLabel = binaural ? QStringLiteral("Beat") : QStringLiteral("Pulse");
    s.carrierLabel = binaural ? QStringLiteral("Carrier") : QStringLiteral("Tone");
    s.beatVolLabel = binaural ? QStringLiteral("Beat Vol") : QStringLiteral("Tone Vol");
    s.beatFreq = g.beatFreq();
    s.carrier = g.carrier();
    s.beatField = fmtHz(g.beatFreq());
    s.carrierField = fmtHz(g.carrier());
    // The two ears sit half a beat below and above the carrier, so their difference is the beat: a
    // 200 Hz carrier with a 10 Hz beat gives 195 Hz left and 205 Hz right. In the other modes both
    // ears get the same tone, described per beat under tempo lock and per second otherwise.
    if (binaural)
        s.explanation = "Left ear " + fmtHz(g.carrier() - g.beatFreq() / 2) + " Hz · Right ear " +
                        fmtHz(g.carrier() + g.beatFreq() / 2) + " Hz";
    else if (s.producerTools)
        s.explanation = "Same " + fmtHz(g.carrier()) + " Hz tone in both ears · one pulse per beat at " +
                        fmtBPM(g.tempoBPM()) + " BPM";
    else
        s.explanation = "Same " + fmtHz(g.carrier()) + " Hz tone in both ears · pulsing " + fmtHz(g.beatFreq()) +
                        "× per second";
    s.beatVol = g.beatVol();
    s.ambVol = g.ambVol();
    s.beatVolText = percent(g.beatVol());
    s.ambVolText = percent(g.ambVol());
}

void fillSessionLength(const BinauralModel& g, GeneratorState& s) {
    s.sessionHoursText = QString::number(g.sessionHours());
    s.sessionMinutesText = QString::number(g.sessionMinutes());
    for (const auto& d : BinauralModel::durationPresets()) {
        // An exact comparison, so a custom length that matches no preset leaves every button
        // unselected. A button is live only if it is selected and the session is playing.
        const bool selected = g.duration() == d.seconds;
        s.durations.push_back({d.label, d.seconds, selected, selected && g.isPlaying()});
    }
}

// The ambience and layer tiles and the "None" button.
void fillSounds(const BinauralModel& g, GeneratorState& s) {
    const auto badge = [&](const std::string& id) { return g.maxPopupId() == id; };
    for (const std::string& id : AmbienceLibrary::order()) {
        // This entry has no tile, as the "None" button stands for it.
        if (id == "none") continue;
        s.ambienceTiles.push_back({id, capitalised(id), g.ambiences().count(id) > 0, badge(id)});
    }
    const auto& labels = LayerLibrary::labels();
    for (const std::string& id : LayerLibrary::order()) {
        const auto label = labels.find(id);
        // A layer without a label falls back to its raw id, so it still gets a tile.
        s.layerTiles.push_back({id, label != labels.end() ? label->second : QString::fromStdString(id),
                                g.layers().count(id) > 0, badge(id)});
    }
    // Looks at ambiences alone; playing layers change neither the tint nor the count in the status
    // text.
    s.noneTinted = g.ambiences().empty();
    s.noneStatus = s.noneTinted ? QStringLiteral("Click any sound to layer it in — click again to fade it out.")
                                : QString::number(g.ambiences().size()) + " playing · click to add or remove";
}

// The frequency library band and, while it is open, its rows.
void fillLibrary(const BinauralModel& g, std::optional<int> hovered, GeneratorState& s) {
    const bool binaural = g.genMode() == M::binaural;
    s.libraryCaption = QStringLiteral("100 healing frequencies · each one becomes the ") +
                       (binaural ? QStringLiteral("binaural beat") : QStringLiteral("pulse"));
    if (s.libraryOpen) {  // rows are only drawn while the band is open
        for (const LibraryFreq& f : FrequencyLibrary::all()) {
            GeneratorState::LibraryRow row;
            row.id = f.id;
            row.hzText = fmtHz(f.hz) + QStringLiteral(" Hz");
            row.name = f.name;
            row.desc = f.desc;
            // The limit is inclusive, so the row at exactly 20 Hz gets a box.
            row.hasBox = f.hz >= 20;
            // Pinned and selected come from two separate selections, so one row can be both, or
            // two rows can carry one mark each.
            row.pinned = g.libraryCarrierSelection() == f.id;
            row.selected = g.librarySelection() == f.id;
            // With no row hovered the optional is empty, and an empty optional equals no id.
            row.hovered = hovered == f.id;
            if (row.hasBox)
                row.boxHelp = "Use " + fmtHz(f.hz) + " Hz as the " + (binaural ? "carrier" : "tone") +
                              " — stays pinned while you edit the " + (binaural ? "beat" : "pulse");
            if (row.pinned) row.badge = binaural ? QStringLiteral("CARRIER") : QStringLiteral("TONE");
            s.libraryRows.push_back(std::move(row));
        }
    }
}

void fillExportCard(const BinauralModel& g, GeneratorState& s) {
    s.exportHoursText = QString::number(g.exportHours());
    s.exportMinutesText = QString::number(g.exportMinutes());
    s.exportFormat = g.exportFormat();
    // Strictly more than an hour: at exactly 3600 seconds the format choice stays enabled.
    s.overHourNote = g.wantSeconds() > 3600;
    s.formatEnabled = !s.overHourNote;
    s.exporting = g.isExporting();
    // NaN passes through std::clamp unchanged, and converting it to int below would be undefined,
    // so any value that is not finite counts as no progress.
    const double progress = std::isfinite(g.exportProgress()) ? std::clamp(g.exportProgress(), 0.0, 1.0) : 0;
    s.exportProgress = progress;
    // Rounding down keeps 100% for a full progress of 1; 0.999 still shows 99%.
    s.exportPercent = QString::number(int(std::floor(progress * 100))) + QLatin1Char('%');
    s.exportStatus = g.exportStatus();
    s.exportSucceeded = g.lastURL().has_value();
}

// The session button and the status line.
void fillFooter(const BinauralModel& g, GeneratorState& s) {
    s.playing = g.isPlaying();
    s.sessionButton = s.playing ? QStringLiteral("Stop") : QStringLiteral("Start Session");
    s.sessionSymbol = s.playing ? QStringLiteral("stop.fill") : QStringLiteral("play.fill");
    s.statusText = g.statusText();
}

}  // namespace

const QString GeneratorScreenModel::binauralCaption = QStringLiteral(
    "Two-ear binaural beat — headphones recommended. Or try a pulsing tone / the producer toolkit.");
const QString GeneratorScreenModel::isochronicCaption =
    QStringLiteral("One smooth pulsing tone in both ears — works on speakers too. Click to switch back.");
const QString GeneratorScreenModel::producerCaption =
    QStringLiteral("Pulsing tone with the studio toolkit — tempo lock, rhythms, waves, metronome.");

GeneratorScreenModel::GeneratorScreenModel(BinauralModel& generator, QObject* parent)
    : ScreenModel(parent), generator_(generator) {
    // hovered_ is not part of the generator, so this signal does not cover it.
    recomputeOn(&generator_, &BinauralModel::changed);
}

void GeneratorScreenModel::hoverRow(int id) {
    hovered_ = id;
    refresh();
}

// If the pointer enters row 5 before the leave of row 4 arrives, hovered_ is already 5 and the
// late leave must not clear it.
void GeneratorScreenModel::leaveRow(int id) {
    if (hovered_ != id) return;  // the next row's enter may have come first
    hovered_.reset();
    refresh();
}

void GeneratorScreenModel::toggleSession() {
    if (generator_.isPlaying())
        generator_.stop();
    else
        generator_.play();
}

// Looks for a tab frequency first and falls back to the band's minimum. A key found in neither
// table leaves the beat unchanged.
void GeneratorScreenModel::selectBand(const QString& key) {
    const auto& tabs = BinauralModel::bandTabFreqs();
    if (auto it = tabs.find(key); it != tabs.end()) return generator_.setBeatFreq(it->second);
    for (const BandInfo& band : Bands::all())
        if (band.key == key) generator_.setBeatFreq(band.min);
}

// Each call starts from a fresh state, so the lists filled with push_back hold no rows from the
// last one. The order matters in two places: fillModeBar sets libraryOpen for fillLibrary, and
// fillProducer sets producerTools for fillTuning.
GeneratorState GeneratorScreenModel::compute() const {
    GeneratorState s;
    fillModeBar(generator_, s);
    fillBand(generator_, s);
    fillProducer(generator_, s);
    fillTuning(generator_, s);
    fillSessionLength(generator_, s);
    fillSounds(generator_, s);
    fillLibrary(generator_, hovered_, s);
    fillExportCard(generator_, s);
    fillFooter(generator_, s);
    return s;
}

}  // namespace nb
