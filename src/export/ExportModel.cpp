/*
 * Holds the export settings, turns them into a configuration for the exporter and follows the
 * export it starts. The setters bring values into range before storing them, so config() can use
 * the indices unchecked. startExport() hands the runner a configuration and two callbacks;
 * progress and result come back through these and are announced with exportChanged(). The cancel
 * token is shared with the running export and doubles as state: exporting without a token means
 * that a stop was requested.
 */
#include "export/ExportModel.h"

#include "platform/DateContext.h"
#include "scenes/catalogue/SceneNumbers.h"
#include "sound/TypedNumbers.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace nb {
namespace {

// Needs a count of at least 1, since std::clamp requires lower ≤ upper. With three options, −1
// gives 0 and 9 gives 2.
int clampIndex(int index, std::size_t count) { return std::clamp(index, 0, int(count) - 1); }

}  // namespace

ExportModel::ExportModel(MainQueue& queue, QObject* parent)
    : ExportModel(
          [&queue](Exporter::Config config, QObject* context, std::function<void(double)> onProgress,
                   std::function<void(const ExportResult&)> onComplete) {
              // The lambda holds the queue by reference, so the queue must outlive the model.
              Exporter::exportVideo(std::move(config), queue, context, std::move(onProgress), std::move(onComplete));
          },
          parent) {}

ExportModel::ExportModel(Runner runner, QObject* parent)
    : QObject(parent), runner_(std::move(runner)), included_(std::size_t(catalogue::sceneCount), true) {}

ExportModel::~ExportModel() { cancelExport(); }

// Storing an equal value stays silent, which keeps a control and the model from answering each
// other endlessly. NaN never equals itself and would be announced every time, one reason the
// setters for seconds turn it away first.
template <class T>
void ExportModel::write(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    emit settingsChanged();
}

// Does not go through write(), because an element of std::vector<bool> is a proxy and cannot bind
// to a bool&.
void ExportModel::setIncluded(int scene, bool on) {
    if (scene < 0 || scene >= int(included_.size()) || included_[std::size_t(scene)] == on) return;
    included_[std::size_t(scene)] = on;
    emit settingsChanged();
}

std::vector<int> ExportModel::selectedScenes() const {
    std::vector<int> scenes;
    for (int i = 0; i < int(included_.size()); ++i)
        if (included_[std::size_t(i)]) scenes.push_back(i);
    // The fallback applies to the returned list alone: included() and packCount() still show
    // nothing selected.
    if (scenes.empty())
        for (int i = 0; i < int(included_.size()); ++i) scenes.push_back(i);
    return scenes;
}

// Emits settingsChanged() once per scene that changes, not once for the whole call.
void ExportModel::selectAll(bool on) {
    for (int i = 0; i < int(included_.size()); ++i) setIncluded(i, on);
}

// The upper bound is exclusive: a range from 5 to 8 covers scenes 5, 6 and 7.
int ExportModel::packCount(const ScenePack& pack) const {
    int count = 0;
    for (int i = pack.range.lower; i < pack.range.upper; ++i)
        if (i >= 0 && i < int(included_.size()) && included_[std::size_t(i)]) ++count;
    return count;
}

void ExportModel::togglePack(const ScenePack& pack) {
    // Decided before the loop, because setIncluded() changes the count. With 2 of 3 scenes
    // included the pack fills up; the next call finds 3 of 3 and empties it.
    const bool on = packCount(pack) != pack.range.count();
    for (int i = pack.range.lower; i < pack.range.upper; ++i) setIncluded(i, on);
}

void ExportModel::selectOnly(const ScenePack& pack) {
    // Runs over the whole catalogue so that scenes outside the pack are switched off too.
    // Listeners are told after each change and can see a half-finished selection.
    for (int i = 0; i < int(included_.size()); ++i) setIncluded(i, pack.range.contains(i));
}

void ExportModel::setSeconds(double seconds) {
    if (std::isnan(seconds)) return;
    write(seconds_, clampFinite(seconds, secondsRange.lower, secondsRange.upper));
}

// Rounds first, then limits: "12.5" gives 13, while "0.4" becomes 0 and ends up as 5. A number out
// of range still counts as accepted.
bool ExportModel::setSecondsFromText(const QString& text) {
    const std::optional<double> typed = parseTypedNumber(text);
    if (!typed) return false;
    setSeconds(std::round(*typed));  // std::round takes halves away from zero
    return true;
}

QString ExportModel::secondsText() const { return QString::number(std::int64_t(seconds_)); }

void ExportModel::setFpsIndex(int index) { write(fpsIndex_, clampIndex(index, fpsOptions.size())); }
void ExportModel::setPresetIndex(int index) { write(presetIndex_, clampIndex(index, presets.size())); }
void ExportModel::setTransitionIndex(int index) {
    write(transitionIndex_, clampIndex(index, allTransitionTypes.size()));
}

void ExportModel::setFade(double seconds) {
    if (!std::isnan(seconds)) write(fade_, clampFinite(seconds, fadeRange.lower, fadeRange.upper));
}
void ExportModel::setStartFade(double seconds) {
    if (!std::isnan(seconds)) write(startFade_, clampFinite(seconds, edgeFadeRange.lower, edgeFadeRange.upper));
}
void ExportModel::setEndFade(double seconds) {
    if (!std::isnan(seconds)) write(endFade_, clampFinite(seconds, edgeFadeRange.lower, edgeFadeRange.upper));
}
void ExportModel::setEnableEdgeFades(bool on) { write(enableEdgeFades_, on); }

void ExportModel::setPendingAudio(std::optional<PendingAudioTrack> track) {
    // Announced even if the new track equals the old one.
    pendingAudio_ = std::move(track);
    emit pendingAudioChanged();
}

Exporter::Config ExportModel::config(const QString& path) const {
    const ResPreset& preset = presets[std::size_t(presetIndex_)];
    Exporter::Config c;
    c.url = path;
    c.seconds = seconds_;
    c.fps = fpsOptions[std::size_t(fpsIndex_)];
    c.width = preset.w;
    c.height = preset.h;
    c.fade = fade_;
    c.transitionType = allTransitionTypes[std::size_t(transitionIndex_)];
    c.scenes = selectedScenes();
    // Switching the edge fades off exports zeros but keeps the stored lengths for when they are
    // switched on again.
    c.startFade = enableEdgeFades_ ? startFade_ : 0.0;
    c.endFade = enableEdgeFades_ ? endFade_ : 0.0;
    if (pendingAudio_) c.audio = pendingAudio_->config;
    // A token of its own for each configuration, so cancelling one export cannot stop a later one.
    c.cancel = std::make_shared<ExportCancelToken>();
    return c;
}

void ExportModel::startExport(const QString& path) {
    Exporter::Config c = config(path);
    isExporting_ = true;
    progress_ = 0;
    // Taken before c is moved into the runner. All state is reset before runner_ is called, so a
    // runner that finishes at once does not have its result overwritten.
    cancelToken_ = c.cancel;
    statusText_.clear();
    lastURL_.reset();
    emit exportChanged();
    runner_(
        std::move(c), this,
        [this](double value) {
            progress_ = value;
            emit exportChanged();
        },
        [this](const ExportResult& result) { finish(result); });
}

void ExportModel::finish(const ExportResult& result) {
    isExporting_ = false;
    cancelToken_.reset();
    if (result.ok()) {
        statusText_ = QStringLiteral("Saved ") + QFileInfo(*result.url).fileName();
        lastURL_ = *result.url;
    } else {
        statusText_ = QStringLiteral("Export failed: ") + (result.error ? result.error->description() : QString());
        lastURL_.reset();
    }
    emit exportChanged();
}

// Only requests the stop: isExporting() stays true until finish() runs. A second call finds no
// token and does nothing.
void ExportModel::cancelExport() {
    if (cancelToken_) cancelToken_->cancel();
    cancelToken_.reset();
}

// Zero-padded fields of fixed width make the names sort by time: 9:07:02 is written as 090702.
QString ExportModel::proposedFileName(Date now, const DateContext& dates) {
    const DateParts p = dates.parts(now);
    return QString::asprintf("Nimbrelune-%04d%02d%02d-%02d%02d%02d.mp4", p.year, p.month, p.day, p.hour, p.minute,
                             p.second);
}

QString ExportModel::moviesFolder() {
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    // Qt can name a folder that does not exist, hence the check on disk.
    if (!videos.isEmpty() && QFileInfo(videos).isDir()) return videos;
    return QDir::homePath();
}

}  // namespace nb
