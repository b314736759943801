#pragma once
// The state behind the video export screen: which scenes go into the video, its running time, frame
// rate, size, transition and edge fades, the sound session laid under the next videos, and the
// progress and outcome of the running export. One instance lives in the studio router for the life of
// the process; nothing of it is stored. Main thread only: the exporter reports on the main queue.
//
// The screen asks the user where to save (proposedFileName() in moviesFolder()) and hands the chosen
// path to startExport(), which turns the settings into an export of its own: what changes while it
// runs applies to the next one.

#include "export/Exporter.h"
#include "platform/Clock.h"
#include "sound/BinauralConfig.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace nb {

class DateContext;
struct ScenePack;

// A sound session to render as the soundtrack of the next video exports; fixed when made.
struct PendingAudioTrack {
    BinauralConfig config;
    QString summary;
};

// A video size offered by the screen.
struct ResPreset {
    const char* label;
    int w;
    int h;
};

// A closed range of a setting's values.
struct SettingRange {
    double lower;
    double upper;
};

class ExportModel : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<ResPreset, 5> presets{{
        {"1080p · 16:9", 1920, 1080},
        {"4K · 16:9", 3840, 2160},
        {"Vertical · 9:16", 1080, 1920},
        {"Square · 1:1", 1080, 1080},
        {"720p · 16:9", 1280, 720},
    }};
    static constexpr std::array<int, 3> fpsOptions{24, 30, 60};
    // The ranges the screen's controls offer; the setters keep every value inside them.
    static constexpr SettingRange secondsRange{5, 1000};
    static constexpr SettingRange fadeRange{0, 5};
    static constexpr SettingRange edgeFadeRange{0, 3};

    // Starts an export; the exporter's own (Exporter::exportVideo on the model's queue) by default.
    using Runner = std::function<void(Exporter::Config, QObject* context, std::function<void(double)> onProgress,
                                      std::function<void(const ExportResult&)> onComplete)>;

    // The exporter reports on `queue`.
    explicit ExportModel(MainQueue& queue, QObject* parent = nullptr);
    explicit ExportModel(Runner runner, QObject* parent = nullptr);
    ~ExportModel() override;  // an export still running is cancelled: quitting does not wait for it

    // --- Settings (settingsChanged) ---
    const std::vector<bool>& included() const { return included_; }
    // An index outside the catalogue changes nothing.
    void setIncluded(int scene, bool on);
    // The included scenes, ascending; every scene when none is included, so never empty.
    std::vector<int> selectedScenes() const;
    void selectAll(bool on);
    // How many of the pack's scenes are included.
    int packCount(const ScenePack& pack) const;
    // A wholly included pack becomes wholly excluded; any other becomes wholly included.
    void togglePack(const ScenePack& pack);
    // Exactly the pack's scenes are included.
    void selectOnly(const ScenePack& pack);

    double seconds() const { return seconds_; }
    // Limited to secondsRange; NaN is refused.
    void setSeconds(double seconds);
    // The duration field's text: a typed number, rounded to whole seconds (halves away from zero) and
    // limited to secondsRange. False, changing nothing, when the text is not a number.
    bool setSecondsFromText(const QString& text);
    // The duration as the field shows it: whole seconds, fraction dropped.
    QString secondsText() const;

    int fpsIndex() const { return fpsIndex_; }
    void setFpsIndex(int index);
    int presetIndex() const { return presetIndex_; }
    void setPresetIndex(int index);
    int transitionIndex() const { return transitionIndex_; }
    void setTransitionIndex(int index);
    double fade() const { return fade_; }
    void setFade(double seconds);
    double startFade() const { return startFade_; }
    void setStartFade(double seconds);
    double endFade() const { return endFade_; }
    void setEndFade(double seconds);
    bool enableEdgeFades() const { return enableEdgeFades_; }
    void setEnableEdgeFades(bool on);

    // --- The soundtrack (pendingAudioChanged) ---
    const std::optional<PendingAudioTrack>& pendingAudio() const { return pendingAudio_; }
    // Replaces any track attached before; none detaches it.
    void setPendingAudio(std::optional<PendingAudioTrack> track);

    // --- The running export (exportChanged) ---
    bool isExporting() const { return isExporting_; }
    // Told to stop and not yet ended: from cancelExport() until the export reports its end.
    bool isStopping() const { return isExporting_ && !cancelToken_; }
    double progress() const { return progress_; }
    const QString& statusText() const { return statusText_; }
    const std::optional<QString>& lastURL() const { return lastURL_; }

    // The export settings for a file at path, with a new cancel token.
    Exporter::Config config(const QString& path) const;
    // Exports the current settings to path; the screen offers it only while no export runs.
    void startExport(const QString& path);
    // Cancels the running export, if any; its completion then reports "Export cancelled".
    void cancelExport();

    // "Nimbrelune-yyyyMMdd-HHmmss.mp4" of the local time, in ASCII digits and the Gregorian calendar.
    static QString proposedFileName(Date now, const DateContext& dates);
    // Where the save dialog opens: the user's Videos folder (XDG_VIDEOS_DIR), else the home folder.
    static QString moviesFolder();

signals:
    void settingsChanged();
    void pendingAudioChanged();
    void exportChanged();

private:
    // Writes the setting and announces it when it changed.
    template <class T>
    void write(T& field, T value);
    void finish(const ExportResult& result);

    Runner runner_;
    std::vector<bool> included_;
    double seconds_ = 20.0;
    int fpsIndex_ = 1;
    int presetIndex_ = 0;
    double fade_ = 2.0;
    int transitionIndex_ = 0;
    double startFade_ = 1.0;
    double endFade_ = 1.0;
    bool enableEdgeFades_ = true;
    bool isExporting_ = false;
    double progress_ = 0.0;
    ExportCancelTokenPtr cancelToken_;
    QString statusText_;
    std::optional<QString> lastURL_;
    std::optional<PendingAudioTrack> pendingAudio_;
};

}  // namespace nb
