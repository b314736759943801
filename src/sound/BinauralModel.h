#pragma once
// The generator model: everything the user has set for a sound session (mode, beat and carrier, sounds
// and their levels, tempo lock, metronome, wave, session length, a pending narration), the session it
// forms for live playback, the audio export and a video's soundtrack, and a playing session kept in
// step with every change through the live engine. Nothing is stored: every launch starts afresh.
//
// One instance lives in the studio router for the life of the process. Main thread only; every change
// of a shown field emits changed() (and genModeChanged() for the mode, which the studio's shell follows).

#include "platform/MainQueue.h"
#include "sound/AudioFileWriter.h"
#include "sound/BinauralConfig.h"
#include "sound/BinauralEngine.h"
#include "sound/ExportCancelToken.h"
#include "sound/FrequencyLibrary.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace nb {

class NotificationHub;
struct AudioExportResult;

enum class GeneratorMode { binaural = 0, isochronic = 1, producer = 2 };

class BinauralModel : public QObject {
    Q_OBJECT
public:
    struct Rhythm {
        QString name;
        QString longName;
        double mult;  // pulses per quarter-note beat
    };
    static const std::array<Rhythm, 18>& rhythms();
    // The beat each band tab tunes.
    static const std::map<QString, double>& bandTabFreqs();
    struct DurationPreset {
        QString label;
        double seconds;
    };
    static const std::array<DurationPreset, 5>& durationPresets();

    // Where the user wants an export saved: the proposed file name, the starting folder (empty for none)
    // and the format; nothing when the user does not confirm.
    using SaveChooser =
        std::function<std::optional<QString>(const QString& proposedName, const QString& folder, AudioFormat format)>;

    // A null output: the default device. The hub hears notify::libraryToggled (none: nobody).
    BinauralModel(std::unique_ptr<AudioOutput> output, MainQueue& queue, NotificationHub* hub = nullptr,
                  QObject* parent = nullptr);

    // --- Fields as shown ---
    GeneratorMode genMode() const { return genMode_; }
    bool isProducer() const { return genMode_ == GeneratorMode::producer; }
    double beatFreq() const { return beatFreq_; }
    double carrier() const { return carrier_; }
    const std::set<std::string>& ambiences() const { return ambiences_; }
    const std::set<std::string>& layers() const { return layers_; }
    double beatVol() const { return beatVol_; }
    double ambVol() const { return ambVol_; }
    double duration() const { return duration_; }
    int sessionHours() const { return sessionHours_; }
    int sessionMinutes() const { return sessionMinutes_; }
    bool isPlaying() const { return isPlaying_; }
    const QString& statusText() const { return statusText_; }
    // A sound without notches counts as the top one.
    static constexpr int maxNotches = 20;
    int notches(const std::string& id) const;
    const std::optional<std::string>& maxPopupId() const { return maxPopupId_; }
    const std::shared_ptr<NarrationTrack>& pendingNarration() const { return pendingNarration_; }
    bool libraryOpen() const { return libraryOpen_; }
    std::optional<int> librarySelection() const { return librarySelection_; }
    std::optional<int> libraryCarrierSelection() const { return libraryCarrierSelection_; }
    bool tempoMode() const { return tempoMode_; }
    double tempoBPM() const { return tempoBPM_; }
    int rhythmIndex() const { return rhythmIndex_; }
    const Rhythm& rhythm() const;
    bool metronomeOn() const { return metronomeOn_; }
    MetroSound metroSound() const { return metroSound_; }
    ToneWave wave() const { return wave_; }
    const BandInfo& band() const { return Bands::forFreq(beatFreq_); }

    // The session of the current state: producer mode plays the isochronic pulse.
    BinauralConfig config() const;
    // One line describing the session, the caption of its track in a video export.
    QString summary() const;

    BinauralEngine& engine() { return engine_; }

    // --- Session ---
    // Starts a live session; when the audio output does not start, the status says so and nothing plays.
    void play();
    // Fades the session out.
    void stop();
    void setGenMode(GeneratorMode mode);
    void toggleProducer();
    void setBeatFreq(double hz);
    void setCarrier(double hz);
    void applyPreset(const BinauralPreset& preset);
    void toggleTempoMode();
    void setTempo(double bpm);
    // Recomputes the beat from the tempo and rhythm.
    void applyTempo();
    void toggleMetronome();
    void setWave(ToneWave wave);
    void setMetroSound(MetroSound sound);
    void setRhythmIndex(int index);  // clears the library's beat row and applies the tempo
    void toggleAmbience(const std::string& id);
    void clearAmbiences();
    void toggleLayer(const std::string& id);
    void adjustVolume(const std::string& id, int delta);
    void adjustBeatVol(double step);
    void adjustAmbVol(double step);
    void setBeatVol(double level);
    void setAmbVol(double level);
    void selectDuration(double seconds);
    void applySession(std::int64_t hours, std::int64_t minutes);
    void setPendingNarration(std::shared_ptr<NarrationTrack> track);

    // --- Frequency library ---
    void toggleLibrary();
    // Tunes the row as the beat and marks it.
    void tuneLibraryBeat(const LibraryFreq& row);
    // Pins the row as the carrier, or unpins it when it is pinned (the carrier keeps its value).
    void toggleLibraryCarrier(const LibraryFreq& row);

    // --- Audio export ---
    std::int64_t exportHours() const { return exportHours_; }
    std::int64_t exportMinutes() const { return exportMinutes_; }
    void setExportHours(std::int64_t hours);
    void setExportMinutes(std::int64_t minutes);
    AudioFormat exportFormat() const { return exportFormat_; }
    void setExportFormat(AudioFormat format);
    // The length asked for, and the length exported (1 minute to 10 hours).
    double wantSeconds() const;
    double exportSeconds() const;
    static constexpr double minExportSeconds = 60, maxExportSeconds = 36000;
    // The format an export writes: over one hour always AAC.
    AudioFormat effectiveExportFormat() const;
    bool isExporting() const { return isExporting_; }
    // Told to stop and not yet ended: from cancelExport() until the export reports its end.
    bool isStoppingExport() const { return isExporting_ && !exportCancelToken_; }
    double exportProgress() const { return exportProgress_; }
    const QString& exportStatus() const { return exportStatus_; }
    const std::optional<QString>& lastURL() const { return lastURL_; }
    void setSaveChooser(SaveChooser chooser) { saveChooser_ = std::move(chooser); }
    // The folder the save dialog opens in: the user's Music folder (XDG's) when it exists, else home.
    static QString musicFolder();
    // Stops a playing session, asks where to save and starts the export there.
    void exportAudio();
    void cancelExport();

    // Texts of numbers: 0.01 Hz and 0.1 BPM, whole values without a decimal point.
    static QString fmtHz(double hz);
    static QString fmtBPM(double bpm);

    // How long the maximum-level hint stays.
    static constexpr double maxPopupSeconds = 1.2;
    static constexpr double minHz = 0.1, maxHz = 10000, minCarrier = 20, maxTempoBeat = 100;
    static constexpr double minBPM = 40, maxBPM = 300;

signals:
    void changed();
    void genModeChanged();

private:
    // Every change is announced; a playing session's status line follows the values it plays.
    void announce();
    QString playingStatus() const;
    void raiseCarrierForBeat();
    void retuneIfPlaying();
    void updateMetronome();
    void toggleSound(std::set<std::string>& set, const std::string& id);
    void finishExport(const AudioExportResult& result);
    double steppedLevel(double current, double step) const;

    MainQueue& queue_;
    NotificationHub* hub_;
    BinauralEngine engine_;

    GeneratorMode genMode_ = GeneratorMode::binaural;
    double beatFreq_ = 2.5;
    double carrier_ = 180;
    std::set<std::string> ambiences_, layers_;
    double beatVol_ = 0.6;
    double ambVol_ = 0.27;
    double duration_ = 300;
    int sessionHours_ = 0;
    int sessionMinutes_ = 5;
    bool isPlaying_ = false;
    QString statusText_;
    std::int64_t exportHours_ = 0;
    std::int64_t exportMinutes_ = 1;
    AudioFormat exportFormat_ = AudioFormat::aac;
    bool isExporting_ = false;
    double exportProgress_ = 0;
    ExportCancelTokenPtr exportCancelToken_;
    QString exportStatus_;
    std::optional<QString> lastURL_;
    std::map<std::string, int> soundNotches_;
    std::optional<std::string> maxPopupId_;
    std::shared_ptr<NarrationTrack> pendingNarration_;
    bool libraryOpen_ = false;
    std::optional<int> librarySelection_;
    std::optional<int> libraryCarrierSelection_;
    bool tempoMode_ = false;
    double tempoBPM_ = 120;
    int rhythmIndex_ = 5;
    bool metronomeOn_ = false;
    MetroSound metroSound_ = MetroSound::woodblock;
    ToneWave wave_ = ToneWave::sine;
    SaveChooser saveChooser_;
};

}  // namespace nb
