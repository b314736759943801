/*
 * Turns slider, check box, scope and reset actions into writes to the settings store. An edit
 * reads the selected scene's parameters, changes one field and writes the whole set to the indices
 * the scope yields; the store's change signal then leads to a fresh compute. The selection is a
 * pack index and an offset, bounded above only when read. The ticks are the model's own, derived
 * again on a selection change or a reset but not on a store change.
 */
#include "studio/SceneStudio.h"

#include "scenes/catalogue/SceneLibrary.h"

#include <algorithm>

namespace nb {

// A row's position is the control number that setValue, setEnabled, the values and the ticks
// share. A row fewer than controlCount would leave a null field pointer for the loops to read
// through.
const std::array<SceneControl, SceneStudioState::controlCount> SceneStudio::controls{{
    {"Motion", "wind", &SceneParams::motion, "stillness ← → lively"},
    {"Film Grain", "circle.dotted", &SceneParams::grain, "clean ← → textured"},
    {"Warmth", "sun.max", &SceneParams::tod, "cool ← → warm"},
    {"Brightness", "lightbulb", &SceneParams::bright, "darker ← → brighter"},
    {"Contrast", "circle.lefthalf.filled", &SceneParams::contrast, "soft ← → punchy"},
    {"Color Intensity", "paintpalette", &SceneParams::sat, "muted ← → vivid"},
    {"Hue Shift", "arrow.triangle.2.circlepath", &SceneParams::hue, "shift left ← natural → shift right"},
}};

QString SceneStudio::valueText(double value) { return QString::asprintf("%.2f", value) + QChar(0x00D7); }

SceneStudio::SceneStudio(SceneSettingsStore& store, QObject* parent) : ScreenModel(parent), store_(store) {
    recomputeOn(&store_, &SceneSettingsStore::sceneParamsChanged);
}

const ScenePack& SceneStudio::pack() const {
    return catalogue::packs[std::size_t(std::clamp(packIndex_, 0, catalogue::packCount - 1))];
}

// In a pack covering 10 up to but not including 15, an offset of 9 gives scene 14. The pack must
// hold at least one scene, or the clamp's bounds would cross.
int SceneStudio::selectedScene() const {
    const SceneRange range = pack().range;
    return range.lower + std::clamp(sceneOffset_, 0, range.count() - 1);
}

std::vector<int> SceneStudio::scopeIndices() const {
    SceneRange range{selectedScene(), selectedScene() + 1};
    if (applyToAll_) range = {0, catalogue::sceneCount};
    else if (applyToPack_) range = pack().range;
    std::vector<int> out;
    for (int i = range.lower; i < range.upper; ++i) out.push_back(i);
    return out;
}

SceneStudio::State SceneStudio::compute() const {
    State s;
    s.packIndex = packIndex_;
    s.sceneOffset = sceneOffset_;
    s.selectedScene = selectedScene();
    const std::vector<SceneInfo>& scenes = SceneLibrary::scenes();
    const SceneRange range = pack().range;
    // An index past the end of the library's list adds an empty name, so a name's position still
    // equals its scene offset.
    for (int i = range.lower; i < range.upper; ++i)
        s.sceneNames << (i < int(scenes.size()) ? scenes[std::size_t(i)].name : QString());
    const SceneParams params = store_.params(s.selectedScene);
    for (int c = 0; c < State::controlCount; ++c) s.values[std::size_t(c)] = params.*controls[std::size_t(c)].field;
    s.enabled = enabled_;
    s.applyToPack = applyToPack_;
    s.applyToAll = applyToAll_;
    const QString packName = QString::fromUtf8(pack().name);
    const QString lead = QStringLiteral("Changes apply to the live wallpaper immediately");
    if (applyToAll_) s.scopeLine = lead + QStringLiteral(" — across every scene.");
    else if (applyToPack_) s.scopeLine = lead + QStringLiteral(" — across the whole ") + packName + QStringLiteral(" pack.");
    else s.scopeLine = lead + QStringLiteral(" and stick for this scene.");
    s.packToggleLabel = QStringLiteral("Apply these settings to the entire ") + packName + QStringLiteral(" pack");
    s.customized = !params.isNeutral();
    return s;
}

void SceneStudio::setPack(int packIndex) {
    packIndex_ = std::max(0, packIndex);
    sceneOffset_ = 0;
    refreshEnabled();
}

void SceneStudio::setScene(int sceneOffset) {
    sceneOffset_ = std::max(0, sceneOffset);
    refreshEnabled();
}

void SceneStudio::selectScene(int sceneIndex) {
    const std::optional<int> pack = SceneLibrary::packOf(sceneIndex);
    if (!pack) return;
    packIndex_ = *pack;
    sceneOffset_ = sceneIndex - catalogue::packs[std::size_t(*pack)].range.lower;
    refreshEnabled();
}

void SceneStudio::refreshEnabled() {
    const SceneParams params = store_.params(selectedScene());
    // The comparison is exact, so a box ticked without moving its slider off 1.0 is unticked by
    // the next selection change.
    for (std::size_t c = 0; c < controls.size(); ++c) enabled_[c] = params.*controls[c].field != 1.0;
    refresh();
}

void SceneStudio::writeScope(SceneParams params) { store_.setParams(params, scopeIndices()); }

void SceneStudio::setValue(int control, double value) {
    if (control < 0 || control >= State::controlCount) return;
    // The other fields travel with the edit: with warmth at 1.3, setting contrast to 1.5 over a
    // pack gives each of its scenes both values.
    SceneParams params = store_.params(selectedScene());
    params.*controls[std::size_t(control)].field = value;
    writeScope(params);
}

void SceneStudio::setEnabled(int control, bool on) {
    if (control < 0 || control >= State::controlCount) return;
    enabled_[std::size_t(control)] = on;
    if (!on) setValue(control, 1.0);
    // Ticking writes nothing to the store, so the new tick needs this refresh to show.
    refresh();
}

// The two scopes exclude each other; turning one on copies the selected scene's controls over it.
void SceneStudio::setScope(bool& scope, bool& other, bool on) {
    // Both flags must be settled before writeScope, which reads them through scopeIndices: turning
    // the pack scope on with applyToAll_ still set would write to every scene. Turning a scope off
    // writes nothing, so values already copied stay.
    scope = on;
    if (on) {
        other = false;
        writeScope(store_.params(selectedScene()));
    }
    refresh();
}

void SceneStudio::setApplyToPack(bool on) { setScope(applyToPack_, applyToAll_, on); }
void SceneStudio::setApplyToAll(bool on) { setScope(applyToAll_, applyToPack_, on); }

void SceneStudio::resetScene() {
    // Only the selected scene is reset, even while a wider scope is on.
    store_.setParams(SceneParams{}, selectedScene());
    refreshEnabled();
}

void SceneStudio::resetAllScenes() {
    store_.setSceneParams({});
    refreshEnabled();
}

}  // namespace nb
