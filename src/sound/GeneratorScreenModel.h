#pragma once
// The generator screen's model: every text, highlight and value the screen shows, computed from the
// generator model, plus the one piece of view state the screen keeps (the library row under the
// pointer). Widget-free: the screen renders the State and calls the generator model's operations.

#include "sound/BinauralModel.h"
#include "ui/ScreenModel.h"

#include <QString>

#include <cmath>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nb {

struct GeneratorState {
    struct BandTab {
        QString key, name, label;  // the key names its colour in Bands
        bool active = false;
        bool operator==(const BandTab&) const = default;
    };
    struct DurationButton {
        QString label;
        double seconds = 0;
        bool selected = false, live = false;
        bool operator==(const DurationButton&) const = default;
    };
    struct SoundTile {
        std::string id;
        QString title;
        bool selected = false;
        bool maxBadge = false;
        bool operator==(const SoundTile&) const = default;
    };
    struct LibraryRow {
        int id = 0;
        QString hzText, name, desc;
        bool hasBox = false;  // 20 Hz and up can be pinned as the carrier
        bool pinned = false, selected = false, hovered = false;
        QString boxHelp;
        QString badge;  // "CARRIER" or "TONE" while pinned
        bool operator==(const LibraryRow&) const = default;
    };

    // Mode bar.
    GeneratorMode mode = GeneratorMode::binaural;
    bool isochronicOn = false, producerOn = false, libraryOpen = false;
    QString modeCaption;
    // Narration banner.
    bool hasNarration = false;
    QString narrationLine;
    // Band tabs and card.
    std::vector<BandTab> bands;
    QString bandKey, bandLabel, bandDesc, beatText;  // bandKey: the current band, also the footer's tint
    // Producer sections.
    bool producer = false, tempoMode = false, producerTools = false;  // tools: producer with tempo lock
    QString bpmText;
    double tempoBPM = 120;
    ToneWave wave = ToneWave::sine;
    bool metronomeOn = false;
    MetroSound metroSound = MetroSound::woodblock;
    int rhythmIndex = 5;
    QString rhythmName, rhythmLine;
    // Tuning rows.
    QString pulseLabel, carrierLabel, beatVolLabel;
    double beatFreq = 0, carrier = 0;
    QString beatField, carrierField;
    QString explanation;
    double beatVol = 0, ambVol = 0;
    QString beatVolText, ambVolText;
    // Session length.
    QString sessionHoursText, sessionMinutesText;
    std::vector<DurationButton> durations;
    // Sound column.
    std::vector<SoundTile> ambienceTiles, layerTiles;
    bool noneTinted = false;
    QString noneStatus;
    // Library band.
    QString libraryCaption;
    std::vector<LibraryRow> libraryRows;
    // Export card.
    QString exportHoursText, exportMinutesText;
    AudioFormat exportFormat = AudioFormat::aac;
    bool formatEnabled = true, overHourNote = false;
    bool exporting = false;
    double exportProgress = 0;
    QString exportPercent;
    QString exportStatus;
    bool exportSucceeded = false;  // green with "Show in Folder"; red otherwise
    // Footer.
    bool playing = false;
    QString sessionButton, sessionSymbol;
    QString statusText;

    bool operator==(const GeneratorState& o) const = default;
};

class GeneratorScreenModel : public ui::ScreenModel<GeneratorState> {
public:
    explicit GeneratorScreenModel(BinauralModel& generator, QObject* parent = nullptr);

    BinauralModel& generator() const { return generator_; }

    // The pointer entering and leaving a library row's bubble; leaving clears only the row it left.
    void hoverRow(int id);
    void leaveRow(int id);
    // The footer's button: stops a playing session with a fade, otherwise starts one.
    void toggleSession();
    // The band tab: its tab frequency, or the band's lower bound when it has none.
    void selectBand(const QString& key);
    // The BPM field and the tempo slider (the slider rounds to a whole BPM).
    void typeTempo(double bpm) { generator_.setTempo(bpm); }
    void slideTempo(double bpm) { generator_.setTempo(std::round(bpm)); }

    static const QString isochronicCaption, binauralCaption, producerCaption;

protected:
    GeneratorState compute() const override;

private:
    BinauralModel& generator_;
    std::optional<int> hovered_;
};

}  // namespace nb
