/*
 * Runs the narration render on a one-thread pool and keeps its result for playback and saving.
 * generate takes the script on the calling thread and starts the job, which posts progress and
 * finally the samples back through the main queue, so the published fields are not written from
 * the render thread. The stop flag is shared between the model and the job, and the destructor
 * uses it to end a render early.
 */
#include "sound/WindDownModel.h"

#include "platform/DateContext.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"

#include <QThreadPool>

namespace nb {

QString WindDownModel::composingStatus() { return QStringLiteral("Composing your meditation…"); }

QString WindDownModel::noVoiceMessage() {
    return QStringLiteral("Couldn't render audio — no speech voice is available.");
}

WindDownModel::WindDownModel(Services services, QObject* parent) : QObject(parent), s_(std::move(services)) {
    renderer_.setMaxThreadCount(1);
}

WindDownModel::~WindDownModel() {
    // The flag has to be set before the wait, otherwise destruction would last until the whole
    // script is spoken.
    stop_->store(true);
    renderer_.waitForDone();
}

QString WindDownModel::durationText() const {
    // Rounded down to whole seconds: 65.9 s of samples shows as 1:05.
    if (!samples_) return {};
    const long long seconds = static_cast<long long>(double(samples_->size()) / sr);
    return QString::asprintf("%lld:%02lld", seconds / 60, seconds % 60);
}

void WindDownModel::generate() {
    if (isGenerating_) return;
    WindDownScript script = s_.tonight();
    visualized_ = script.visualized;
    isGenerating_ = true;
    progress_ = 0;
    samples_.reset();
    status_ = composingStatus();
    emit changed();

    // The job keeps the synthesizer alive; its results reach this model only while it exists.
    renderer_.start([this, script = std::move(script), speech = s_.speech, locale = s_.context.locale(),
                     main = MainPoster(this, s_.queue), stop = stop_] {
        const auto report = [this, &main](double p) {
            main.post([this, p] {
                progress_ = p;
                status_ = QStringLiteral("Recording the narration…  %1%").arg(int(p * 100));
                emit changed();
            });
        };
        std::vector<float> samples = WindDownSynth::render(script, sr, *speech, locale, report, stop.get());
        main.post([this, samples = std::move(samples)]() mutable { finishRender(std::move(samples)); });
    });
}

void WindDownModel::finishRender(std::vector<float> samples) {
    // An empty vector is still stored, so samples_ then has a value without audio; track and
    // saveToFile therefore test for both cases.
    const bool spoken = !samples.empty();
    samples_ = std::move(samples);
    isGenerating_ = false;
    status_ = spoken ? QString() : noVoiceMessage();
    emit changed();
}

// isGenerating_ stays as it is, so during a render generate remains blocked, and later progress
// and the result fill the fields again.
void WindDownModel::clear() {
    samples_.reset();
    visualized_.clear();
    status_.clear();
    progress_ = 0;
    emit changed();
}

std::shared_ptr<NarrationTrack> WindDownModel::track() const {
    if (!samples_ || samples_->empty()) return nullptr;
    return std::make_shared<NarrationTrack>(*samples_, sr, trackGain, trackLeadIn);
}

void WindDownModel::openInGenerator() {
    s_.hub.post(notify::loadNarration, track());
}

bool WindDownModel::saveToFile(const QString& path) {
    if (!samples_ || samples_->empty()) return false;
    QString error;
    if (WindDownSynth::save(*samples_, sr, path, error)) return true;
    logLine(QStringLiteral("WindDown save failed: ") + error);
    return false;
}

std::optional<WindDownSynth::VoiceInfo> WindDownModel::bestVoice() const {
    return WindDownSynth::bestVoice(*s_.speech, s_.context.locale());
}

}  // namespace nb
