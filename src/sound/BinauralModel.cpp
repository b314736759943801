/*
 * Holds the user's settings for a sound session and turns them into a BinauralConfig, from which
 * both live playback and the audio export are made. Setters check and clamp their input, store it,
 * pass it to the engine if a session is playing, and end in announce(), which rewrites the playing
 * status and emits changed(). Beat and carrier are coupled: raising the beat can push the carrier
 * up, and in tempo mode the beat is derived from BPM and rhythm. An export first stops playback,
 * then works on a snapshot of the settings and reports back through callbacks.
 */
#include "sound/BinauralModel.h"

#include "platform/Notifications.h"
#include "sound/AudioExporter.h"
#include "sound/TypedNumbers.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace nb {
namespace {

// The scale is the number of steps per unit: 12.346 at scale 100 becomes 1235 / 100 = 12.35.
double roundTo(double value, double scale) { return std::round(value * scale) / scale; }

QString joined(const std::set<std::string>& ids) {  // a std::set is already in ascending order
    QStringList names;
    for (const std::string& id : ids) names << QString::fromStdString(id);
    return names.join(QStringLiteral(", "));
}

}  // namespace

const std::array<BinauralModel::Rhythm, 18>& BinauralModel::rhythms() {
    static const std::array<Rhythm, 18> table = {{
        {QStringLiteral("1/1"), QStringLiteral("whole note"), 0.25},
        {QStringLiteral("1/2•"), QStringLiteral("dotted half"), 1.0 / 3},
        {QStringLiteral("1/2"), QStringLiteral("half note"), 0.5},
        {QStringLiteral("1/4•"), QStringLiteral("dotted quarter"), 2.0 / 3},
        {QStringLiteral("1/2T"), QStringLiteral("half-note triplet"), 0.75},
        {QStringLiteral("1/4"), QStringLiteral("quarter note"), 1.0},
        {QStringLiteral("1/8•"), QStringLiteral("dotted 8th"), 4.0 / 3},
        {QStringLiteral("1/4T"), QStringLiteral("quarter-note triplet"), 1.5},
        {QStringLiteral("1/8"), QStringLiteral("8th note"), 2.0},
        {QStringLiteral("1/8Q5"), QStringLiteral("8th-note quintuplet"), 2.5},
        {QStringLiteral("1/16•"), QStringLiteral("dotted 16th"), 8.0 / 3},
        {QStringLiteral("1/8T"), QStringLiteral("8th-note triplet"), 3.0},
        {QStringLiteral("1/16"), QStringLiteral("16th note"), 4.0},
        {QStringLiteral("1/16Q5"), QStringLiteral("16th-note quintuplet"), 5.0},
        {QStringLiteral("1/16T"), QStringLiteral("16th-note triplet"), 6.0},
        {QStringLiteral("1/32"), QStringLiteral("32nd note"), 8.0},
        {QStringLiteral("1/32T"), QStringLiteral("32nd-note triplet"), 12.0},
        {QStringLiteral("1/64"), QStringLiteral("64th note"), 16.0},
    }};
    return table;
}

const std::map<QString, double>& BinauralModel::bandTabFreqs() {
    static const std::map<QString, double> table = {
        {QStringLiteral("epsilon"), 0.3}, {QStringLiteral("delta"), 2.5}, {QStringLiteral("theta"), 6.0},
        {QStringLiteral("alpha"), 10.0},  {QStringLiteral("beta"), 18.0}, {QStringLiteral("gamma"), 40.0},
    };
    return table;
}

const std::array<BinauralModel::DurationPreset, 5>& BinauralModel::durationPresets() {
    static const std::array<DurationPreset, 5> table = {{
        {QStringLiteral("1 min"), 60},
        {QStringLiteral("5 min"), 300},
        {QStringLiteral("10 min"), 600},
        {QStringLiteral("30 min"), 1800},
        {QStringLiteral("1 hr"), 3600},
    }};
    return table;
}

BinauralModel::BinauralModel(std::unique_ptr<AudioOutput> output, MainQueue& queue, NotificationHub* hub,
                             QObject* parent)
    : QObject(parent), queue_(queue), hub_(hub), engine_(std::move(output), queue) {
    // The engine has already stopped when this runs, so the model just brings its own flag and
    // status into line. Clearing the text here is needed because announce() rewrites it for a
    // playing session and otherwise leaves it alone.
    engine_.onAutoStop = [self = QPointer<BinauralModel>(this)] {
        if (!self) return;
        self->isPlaying_ = false;
        self->statusText_.clear();
        self->announce();
    };
}

int BinauralModel::notches(const std::string& id) const {
    const auto it = soundNotches_.find(id);
    return it == soundNotches_.end() ? maxNotches : it->second;
}

const BinauralModel::Rhythm& BinauralModel::rhythm() const {
    return rhythms()[std::size_t(std::clamp(rhythmIndex_, 0, int(rhythms().size()) - 1))];
}

// The wave and metronome settings survive a change of mode but take effect in producer mode alone;
// the metronome also needs tempo mode. setGenMode() and updateMetronome() apply the same
// conditions to a running mixer, so a change here has to be made there too.
BinauralConfig BinauralModel::config() const {
    BinauralConfig c;
    c.mode = genMode_ == GeneratorMode::binaural ? ToneMode::binaural : ToneMode::isochronic;
    c.wave = isProducer() ? wave_ : ToneWave::sine;
    c.metronome = metronomeOn_ && tempoMode_ && isProducer();
    c.metroSound = metroSound_;
    c.metroBPM = tempoBPM_;
    c.beatFreq = beatFreq_;
    c.carrier = carrier_;
    c.ambiences = ambiences_;
    c.layers = layers_;
    c.beatVol = beatVol_;
    c.ambVol = ambVol_;
    // Notches become a linear gain: 15 of 20 gives 0.75. A sound never adjusted gets no entry and
    // so plays at 1.0, which matches notches() returning the maximum for it.
    for (const auto& [id, n] : soundNotches_) c.gains[id] = double(n) / maxNotches;
    c.narration = pendingNarration_;
    return c;
}

QString BinauralModel::summary() const {
    const QString name = band().name;
    QString line = genMode_ == GeneratorMode::binaural
                       ? name + " · " + fmtHz(beatFreq_) + " Hz beat · " + fmtHz(carrier_) + " Hz carrier"
                       : name + " · " + fmtHz(beatFreq_) + " Hz isochronic pulse · " + fmtHz(carrier_) + " Hz tone";
    if (!ambiences_.empty()) line += " · " + joined(ambiences_);
    if (!layers_.empty()) line += " + " + joined(layers_);
    return line;
}

// --- Session ---

void BinauralModel::play() {
    engine_.play(config(), duration_);
    // The engine's play() returns nothing, so its flag is how a failed start is noticed. The
    // failure text set next survives announce(), because isPlaying_ is then false.
    isPlaying_ = engine_.isPlaying();
    if (!isPlaying_) statusText_ = QStringLiteral("Could not start the audio output");
    announce();
}

QString BinauralModel::playingStatus() const {
    // The beat is split evenly between the ears: carrier 180 and beat 2.5 give 178.75 Hz left and
    // 181.25 Hz right.
    if (genMode_ == GeneratorMode::binaural)
        return "Playing · " + fmtHz(carrier_ - beatFreq_ / 2) + " Hz left / " + fmtHz(carrier_ + beatFreq_ / 2) +
               " Hz right · " + fmtHz(beatFreq_) + " Hz beat";
    if (isProducer() && tempoMode_)
        return "Playing · " + fmtHz(carrier_) + " Hz tone · " + rhythm().name + " at " + fmtBPM(tempoBPM_) + " BPM";
    return "Playing · " + fmtHz(carrier_) + " Hz tone · " + fmtHz(beatFreq_) + " Hz pulse";
}

// Has to run after the fields are updated, since the status text is built from their current
// values.
void BinauralModel::announce() {
    if (isPlaying_) statusText_ = playingStatus();
    emit changed();
}

void BinauralModel::stop() {
    engine_.stop(false);
    isPlaying_ = false;
    statusText_.clear();
    announce();
}

void BinauralModel::setGenMode(GeneratorMode mode) {
    if (mode == genMode_) return;
    const GeneratorMode old = genMode_;
    genMode_ = mode;
    emit genModeChanged();
    if (isPlaying_) {
        // Isochronic and producer share one tone mode, so switching between them adjusts the
        // running mixer. A switch to or from binaural needs a new mixer, and play() then starts
        // the full session length again.
        const bool crosses = (old == GeneratorMode::binaural) != (mode == GeneratorMode::binaural);
        if (crosses) {  // the tone mode of a running mixer is fixed for its session
            engine_.stop(true);
            play();
            return;
        }
        engine_.setWave(isProducer() ? wave_ : ToneWave::sine);
        engine_.setMetronome(isProducer() && metronomeOn_ && tempoMode_);
    }
    announce();
}

void BinauralModel::toggleProducer() {
    setGenMode(isProducer() ? GeneratorMode::binaural : GeneratorMode::producer);
}

// Keeps the lower of the two tones, carrier minus half the beat, at 1 Hz or more. A beat of 400 Hz
// lifts a 180 Hz carrier to 201 Hz. The pinned library row is dropped then, as the carrier no
// longer comes from it.
void BinauralModel::raiseCarrierForBeat() {
    if (carrier_ < beatFreq_ / 2 + 1) {
        carrier_ = beatFreq_ / 2 + 1;
        libraryCarrierSelection_.reset();
    }
}

void BinauralModel::retuneIfPlaying() {
    if (isPlaying_) engine_.retune(carrier_, beatFreq_);
}

// Rounds to 0.01 Hz before clamping to 0.1 to 10000 Hz. The carrier is raised before the retune,
// so that the mixer receives a pair that already fits together.
void BinauralModel::setBeatFreq(double hz) {
    if (!std::isfinite(hz)) return;
    librarySelection_.reset();
    beatFreq_ = std::clamp(roundTo(hz, 100), minHz, maxHz);
    raiseCarrierForBeat();
    retuneIfPlaying();
    announce();
}

void BinauralModel::setCarrier(double hz) {
    if (!std::isfinite(hz)) return;
    libraryCarrierSelection_.reset();
    // A beat of 100 Hz sets the floor at 51 Hz, while one of 2.5 Hz leaves it at 20 Hz. Even the
    // highest beat, 10000 Hz, gives a floor of 5001 Hz, so the upper limit below never undercuts
    // it.
    const double floor = std::max(beatFreq_ / 2 + 1, minCarrier);
    carrier_ = std::min(std::max(floor, roundTo(hz, 100)), maxHz);
    retuneIfPlaying();
    announce();
}

void BinauralModel::applyPreset(const BinauralPreset& p) {
    librarySelection_.reset();
    libraryCarrierSelection_.reset();
    beatFreq_ = p.freq;
    carrier_ = p.carrier;
    ambVol_ = p.ambVol;
    beatVol_ = p.beatVol;
    std::set<std::string> next;
    if (p.amb != QLatin1String("none")) next.insert(p.amb.toStdString());
    if (isPlaying_) {
        if (auto dsp = engine_.dsp()) {
            // Just the difference between the old and new ambiences is applied, so a sound in both
            // keeps running. This needs the old set, which is why ambiences_ is replaced after the
            // block. Layers are left as they are.
            for (const std::string& id : ambiences_)
                if (!next.count(id)) dsp->removeSound(id);
            for (const std::string& id : next)
                if (!ambiences_.count(id)) dsp->addSound(id);  // at full gain, as a preset always has
        }
        engine_.retune(carrier_, beatFreq_);
        engine_.setBeatVol(beatVol_);
        engine_.setAmbVol(ambVol_);
    }
    ambiences_ = std::move(next);
    announce();
}

void BinauralModel::updateMetronome() {
    if (isPlaying_) engine_.setMetronome(metronomeOn_ && tempoMode_ && isProducer());
}

void BinauralModel::toggleTempoMode() {
    tempoMode_ = !tempoMode_;
    if (tempoMode_) {
        // The starting tempo comes from the current beat: 2.5 Hz gives 150 BPM, and with quarter
        // notes the beat stays at 2.5 Hz. A beat of 10 Hz would need 600 BPM, is held at 300 and
        // so drops to 5 Hz. Leaving tempo mode keeps the beat last computed.
        tempoBPM_ = std::clamp(std::round(beatFreq_ * 60), minBPM, maxBPM);
        applyTempo();
    }
    updateMetronome();
    announce();
}

void BinauralModel::setTempo(double bpm) {
    if (!std::isfinite(bpm)) return;
    librarySelection_.reset();
    tempoBPM_ = std::clamp(bpm, minBPM, maxBPM);
    applyTempo();
}

// Beats per second times pulses per beat: 120 BPM with 8th-note triplets gives 2 * 3 = 6 Hz.
// Within the tempo limits and the rhythm table the result runs from about 0.17 to 80 Hz, so the
// clamp matters if either is widened.
void BinauralModel::applyTempo() {
    beatFreq_ = std::clamp(tempoBPM_ / 60 * rhythm().mult, minHz, maxTempoBeat);
    raiseCarrierForBeat();
    if (isPlaying_) {
        engine_.retune(carrier_, beatFreq_);
        engine_.setMetroBPM(tempoBPM_);
    }
    announce();
}

void BinauralModel::setRhythmIndex(int index) {
    librarySelection_.reset();
    rhythmIndex_ = std::clamp(index, 0, int(rhythms().size()) - 1);
    applyTempo();
}

void BinauralModel::toggleMetronome() {
    metronomeOn_ = !metronomeOn_;
    updateMetronome();
    announce();
}

void BinauralModel::setWave(ToneWave wave) {
    wave_ = wave;
    if (isPlaying_) engine_.setWave(wave);
    announce();
}

void BinauralModel::setMetroSound(MetroSound sound) {
    metroSound_ = sound;
    if (isPlaying_) engine_.setMetroSound(sound);
    announce();
}

void BinauralModel::toggleSound(std::set<std::string>& set, const std::string& id) {
    // Null while idle, in which case just the set changes and the next play() picks it up through
    // config(). The shared pointer keeps the mixer alive for the length of this call.
    const auto dsp = isPlaying_ ? engine_.dsp() : nullptr;
    if (set.erase(id)) {
        if (dsp) dsp->removeSound(id);
    } else {
        set.insert(id);
        // At its stored level from the first control tick, not at full gain until the next step.
        if (dsp) dsp->addSound(id, double(notches(id)) / maxNotches);
    }
    announce();
}

void BinauralModel::toggleAmbience(const std::string& id) { toggleSound(ambiences_, id); }
void BinauralModel::toggleLayer(const std::string& id) { toggleSound(layers_, id); }

void BinauralModel::clearAmbiences() {
    if (isPlaying_)
        if (auto dsp = engine_.dsp())
            for (const std::string& id : ambiences_) dsp->removeSound(id);
    // Emptied after the loop, which reads the names to remove from it.
    ambiences_.clear();
    announce();
}

// The level is stored even for a sound that is switched off, and applies when it is next added by
// a toggle. The maximum hint depends on the unclamped value: a step from 19 to 20 shows it, and so
// does a further step up at 20.
void BinauralModel::adjustVolume(const std::string& id, int delta) {
    const int raw = notches(id) + delta;
    const int n = std::clamp(raw, 0, maxNotches);
    soundNotches_[id] = n;
    if (isPlaying_)
        if (auto dsp = engine_.dsp()) dsp->setSoundGain(id, double(n) / maxNotches);
    if (delta > 0 && raw >= maxNotches) {
        maxPopupId_ = id;
        queue_.after(maxPopupSeconds, this, [this, id] {
            // If another sound has reached its maximum meanwhile, the hint belongs to that one and
            // this timer leaves it alone.
            if (maxPopupId_ != id) return;
            maxPopupId_.reset();
            announce();
        });
    }
    announce();
}

// Rounding to hundredths keeps repeated steps from gathering floating-point error, so 0.27 plus
// 0.05 is stored as 0.32.
double BinauralModel::steppedLevel(double current, double step) const {
    return std::clamp(roundTo(current + step, 100), 0.0, 1.0);
}

void BinauralModel::adjustBeatVol(double step) {
    // The step is checked before it is added, because the clamp in steppedLevel() would turn an
    // infinite one into a valid level of 0 or 1.
    if (std::isfinite(step)) setBeatVol(steppedLevel(beatVol_, step));
}

void BinauralModel::adjustAmbVol(double step) {
    if (std::isfinite(step)) setAmbVol(steppedLevel(ambVol_, step));
}

void BinauralModel::setBeatVol(double level) {
    if (!std::isfinite(level)) return;
    beatVol_ = std::clamp(level, 0.0, 1.0);
    if (isPlaying_) engine_.setBeatVol(beatVol_);
    announce();
}

void BinauralModel::setAmbVol(double level) {
    if (!std::isfinite(level)) return;
    ambVol_ = std::clamp(level, 0.0, 1.0);
    if (isPlaying_) engine_.setAmbVol(ambVol_);
    announce();
}

// Affects the next play(); a running session keeps the length it started with. The hour and minute
// fields show whole minutes while duration_ keeps the exact value: 5430 s shows as 1 h 30 min.
void BinauralModel::selectDuration(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return;
    duration_ = seconds;
    // Converting a double beyond the 64-bit range to an integer is undefined, hence the cap before
    // the cast. The hours are then limited again to fit an int.
    const auto whole = std::int64_t(std::min(seconds, 1e15));
    sessionHours_ = int(std::min<std::int64_t>(whole / 3600, INT32_MAX));
    sessionMinutes_ = int((whole % 3600) / 60);
    announce();
}

void BinauralModel::applySession(std::int64_t hours, std::int64_t minutes) {
    const int h = int(std::clamp<std::int64_t>(hours, 0, 24));
    int m = int(std::clamp<std::int64_t>(minutes, 0, 59));
    // The session is held between one minute and 24 hours: 24 h 30 min becomes 24 h, and 0 h 0 min
    // becomes 1 min.
    if (h == 24) m = 0;
    if (h == 0) m = std::max(m, 1);
    sessionHours_ = h;
    sessionMinutes_ = m;
    duration_ = h * 3600.0 + m * 60.0;
    announce();
}

// The track enters a session through config(), so a running mixer does not receive it; it is used
// from the next play() or export. Null removes the pending narration.
void BinauralModel::setPendingNarration(std::shared_ptr<NarrationTrack> track) {
    if (pendingNarration_ == track) return;
    pendingNarration_ = std::move(track);
    announce();
}

// --- Frequency library ---

void BinauralModel::toggleLibrary() {
    libraryOpen_ = !libraryOpen_;
    if (hub_) hub_->post(notify::libraryToggled, libraryOpen_);
    announce();
}

void BinauralModel::tuneLibraryBeat(const LibraryFreq& row) {
    setBeatFreq(row.hz);
    librarySelection_ = row.id;  // after the beat, which clears it
    announce();
}

void BinauralModel::toggleLibraryCarrier(const LibraryFreq& row) {
    // An empty selection never equals a row id, so with nothing pinned the row is tuned and
    // marked.
    if (libraryCarrierSelection_ == row.id) {
        libraryCarrierSelection_.reset();
    } else {
        setCarrier(row.hz);
        libraryCarrierSelection_ = row.id;  // after the carrier, which clears it
    }
    announce();
}

// --- Audio export ---

void BinauralModel::setExportHours(std::int64_t hours) {
    // Kept as given, so the field shows what was entered; exportSeconds() applies the limits.
    exportHours_ = hours;
    announce();
}

void BinauralModel::setExportMinutes(std::int64_t minutes) {
    exportMinutes_ = minutes;
    announce();
}

void BinauralModel::setExportFormat(AudioFormat format) {
    exportFormat_ = format;
    announce();
}

// In double: fields of up to 18 digits never overflow, and the clamp below bounds the length.
double BinauralModel::wantSeconds() const { return double(exportHours_) * 3600.0 + double(exportMinutes_) * 60.0; }

// 0 h 0 min exports 60 s, and 12 h is cut to 36000 s.
double BinauralModel::exportSeconds() const { return std::clamp(wantSeconds(), minExportSeconds, maxExportSeconds); }

AudioFormat BinauralModel::effectiveExportFormat() const {
    // Exactly one hour keeps the chosen format, while 1 h 1 min switches to AAC. exportFormat_
    // itself is untouched, so shortening the length brings the user's choice back.
    return wantSeconds() <= 3600 ? exportFormat_ : AudioFormat::aac;
}

QString BinauralModel::musicFolder() {
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && QFileInfo(music).isDir()) return music;
    return QDir::homePath();  // never the folder the program happened to start in
}

void BinauralModel::exportAudio() {
    if (isPlaying_) stop();  // also when the user then does not save
    // Length, format and session are fixed before the chooser opens, so the proposed file name and
    // the written file rest on the same values.
    const double seconds = exportSeconds();
    const AudioFormat format = effectiveExportFormat();
    const BinauralConfig session = config();
    if (!saveChooser_) return;
    const std::optional<QString> path =
        saveChooser_(AudioExporter::filename(session, seconds, format), musicFolder(), format);
    // Without a path the status and last saved file of an earlier export stay as they were.
    if (!path || path->isEmpty()) return;

    isExporting_ = true;
    exportProgress_ = 0;
    exportStatus_.clear();
    lastURL_.reset();
    // Each export gets a fresh token, shared with the exporter; an earlier cancelled one cannot
    // stop it.
    exportCancelToken_ = std::make_shared<ExportCancelToken>();
    announce();
    AudioExporter::exportAudio(
        AudioExporter::Config{*path, session, seconds, format, exportCancelToken_}, queue_, this,
        [this](double fraction) {
            exportProgress_ = fraction;
            announce();
        },
        [this](const AudioExportResult& result) { finishExport(result); });
}

// Clearing isExporting_ also ends the stopping state, which is derived from that flag and the
// missing token. lastURL_ is set on success alone, so after a failure there is no saved file to
// offer.
void BinauralModel::finishExport(const AudioExportResult& result) {
    isExporting_ = false;
    exportCancelToken_.reset();
    if (result.ok) {
        exportStatus_ = QStringLiteral("Saved ") + QFileInfo(result.path).fileName();
        lastURL_ = result.path;
    } else {
        exportStatus_ = QStringLiteral("Export failed: ") + result.error;
        lastURL_.reset();
    }
    announce();
}

// Signals the exporter first, then drops the model's reference. isExporting_ stays true until
// finishExport(), and that combination is what isStoppingExport() reports. A second call finds no
// token and does nothing.
void BinauralModel::cancelExport() {
    if (exportCancelToken_) exportCancelToken_->cancel();
    exportCancelToken_.reset();
}

QString BinauralModel::fmtHz(double hz) { return roundedText(hz, 100); }
QString BinauralModel::fmtBPM(double bpm) { return roundedText(bpm, 10); }

}  // namespace nb
