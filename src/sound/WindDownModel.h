#pragma once
// The wind-down meditation behind the journal tab: on request it takes tonight's script (composed from
// the planner stores), has it spoken into samples off the main thread, publishes progress and status while
// that runs, keeps the finished narration in memory, hands it to the sound generator as a NarrationTrack
// and writes it to an audio file. It owns no view; nothing of it is stored.
//
// One instance per application, built by the composition root. Main thread only; every change of a
// published field emits changed().
//
// States: Empty (not generating, no samples, no status), Composing and Recording (generating, no samples,
// status "Composing your meditation…", then "Recording the narration…  " and the percentage), Ready (not
// generating, samples present). A render that yields no samples (no usable speech voice) leaves the
// samples present but empty and the status noVoiceMessage().

#include "sound/BinauralConfig.h"
#include "sound/WindDownSynth.h"

#include <QObject>
#include <QThreadPool>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nb {

class DateContext;
class MainQueue;
class NotificationHub;

class WindDownModel : public QObject {
    Q_OBJECT
public:
    struct Services {
        std::function<WindDownScript()> tonight;  // composes tonight's script (main thread)
        const DateContext& context;                // its locale picks the voice's region
        MainQueue& queue;
        NotificationHub& hub;
        std::shared_ptr<SpeechSynth> speech;  // shared with the render job, which may outlive a call
    };

    static constexpr double sr = 44100;
    static constexpr double trackGain = 0.92;
    static constexpr double trackLeadIn = 6.0;  // seconds into the session
    static QString composingStatus();  // "Composing your meditation…"
    static QString noVoiceMessage();   // "Couldn't render audio — no speech voice is available."

    explicit WindDownModel(Services services, QObject* parent = nullptr);
    // Stops a running render at its next segment and waits for it.
    ~WindDownModel() override;

    // --- Published state ---
    bool isGenerating() const { return isGenerating_; }
    double progress() const { return progress_; }  // 0 to 1
    const QString& status() const { return status_; }
    const QStringList& visualized() const { return visualized_; }
    // Mono at sr; nothing before a render and after clear().
    const std::optional<std::vector<float>>& samples() const { return samples_; }
    // "m:ss" of the rendered length; empty without samples.
    QString durationText() const;

    // --- Actions ---
    // Composes tonight's script and starts rendering it; ignored while a render runs.
    void generate();
    // Forgets the narration and the texts; a running render still completes.
    void clear();
    // A new track of the narration for the generator; nothing without samples.
    std::shared_ptr<NarrationTrack> track() const;
    // Posts nimbreluneLoadNarration with track() (null without one); the studio loads it into the
    // generator. Each call posts a fresh track.
    void openInGenerator();
    // Writes the narration (WAV when the extension is "wav" in any case, else AAC); false, and the failure
    // logged as "WindDown save failed: …", when it cannot be written. False without samples.
    bool saveToFile(const QString& path);
    // The voice that will speak, asked of the synthesizer anew on every call.
    std::optional<WindDownSynth::VoiceInfo> bestVoice() const;

signals:
    void changed();

private:
    void finishRender(std::vector<float> samples);

    Services s_;
    bool isGenerating_ = false;
    double progress_ = 0;
    QString status_;
    QStringList visualized_;
    std::optional<std::vector<float>> samples_;
    // The render's own thread, so the model can wait for it; the flag tells it to stop.
    QThreadPool renderer_;
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace nb
