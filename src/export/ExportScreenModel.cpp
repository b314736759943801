/*
 * Turns the export model's current values into one State for the screen. The constructor hands
 * three of the model's signals to recomputeOn, and compute() builds the whole State, with
 * packRow() making a row per pack and fillFooter() the export status. Each compute() starts from a
 * default State and keeps nothing from the last one, so a field left unset here shows its header
 * default.
 */
#include "export/ExportScreenModel.h"

#include "scenes/catalogue/SceneNumbers.h"

namespace nb {
namespace {

using State = ExportScreenState;

QString secondsLabel(double seconds) { return QString::asprintf("%.1fs", seconds); }

State::Pack packRow(const ExportModel& model, int index) {
    const ScenePack& pack = catalogue::packs[std::size_t(index)];
    const int included = model.packCount(pack);
    const int total = pack.range.count();
    State::Pack row;
    row.index = index;
    row.name = QString::fromUtf8(pack.name);
    // Testing zero first gives a pack with nothing in it the plain circle, not the checkmark that
    // 0 == 0 would choose.
    if (included == 0) {
        row.symbol = QStringLiteral("circle");
    } else {
        row.symbol = included == total ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("minus.circle.fill");
        row.accent = true;
    }
    row.count = QStringLiteral("%1/%2").arg(included).arg(total);
    // The range is half-open and indexes the scene table as a whole: lower 10, upper 13 reads
    // flags 10, 11 and 12.
    for (int i = pack.range.lower; i < pack.range.upper; ++i) row.scenes.push_back(model.included()[std::size_t(i)]);
    return row;
}

void fillFooter(const ExportModel& model, State& s) {
    s.progress = model.progress();
    // Truncated, not rounded: 0.999 shows "99%", so "100%" waits for progress to reach 1.
    s.percent = QString::number(int(model.progress() * 100)) + QLatin1Char('%');
    s.status = model.statusText();
    s.canExport = !model.isExporting();
    // A running export wins over any status text. With no export and no text the footer stays
    // idle; otherwise lastURL() decides between saved and failed.
    if (model.isExporting()) {
        s.footer = State::Footer::exporting;
    } else if (!model.statusText().isEmpty()) {
        s.savedFile = model.lastURL();
        s.footer = s.savedFile ? State::Footer::saved : State::Footer::failed;
    }
}

}  // namespace

ExportScreenModel::ExportScreenModel(ExportModel& model, QObject* parent) : ScreenModel(parent), model_(model) {
    recomputeOn(&model, &ExportModel::settingsChanged);
    recomputeOn(&model, &ExportModel::pendingAudioChanged);
    recomputeOn(&model, &ExportModel::exportChanged);
}

QString ExportScreenModel::perSceneCaption(int scenes, double seconds) {
    // Also catches zero scenes, which keeps the division below valid. The share counts the edge
    // fades in: 4 scenes in 30 s read "~7.5s each".
    if (scenes <= 1) return QStringLiteral("Single scene — no transitions.");
    return QString::asprintf("%d scenes · ~%.1fs each, in order.", scenes, seconds / scenes);
}

State ExportScreenModel::compute() const {
    const ExportModel& m = model_;
    State s;
    const int selected = int(m.selectedScenes().size());
    s.selectedCount = QString::number(selected) + QStringLiteral(" selected");
    for (int i = 0; i < catalogue::packCount; ++i) s.packs.push_back(packRow(m, i));

    s.presetIndex = m.presetIndex();
    s.fpsIndex = m.fpsIndex();
    s.seconds = m.seconds();
    s.secondsText = m.secondsText();
    s.perSceneCaption = perSceneCaption(selected, m.seconds());
    s.transitionIndex = m.transitionIndex();
    s.transitionsEnabled = selected >= 2;
    s.fade = m.fade();
    s.fadeText = secondsLabel(m.fade());

    if (m.pendingAudio()) s.audioSummary = m.pendingAudio()->summary;
    s.audioLength = QStringLiteral("Audio length matches the video (") + m.secondsText() + QStringLiteral("s).");

    s.edgeFades = m.enableEdgeFades();
    s.startFade = m.startFade();
    s.endFade = m.endFade();
    s.startFadeText = secondsLabel(m.startFade());
    s.endFadeText = secondsLabel(m.endFade());

    fillFooter(m, s);
    return s;
}

}  // namespace nb
