#pragma once
// The Scene Studio tab without widgets: the scene being graded (a pack and a scene in it), the
// scope of every change (that scene, its whole pack, or all scenes), the seven controls with
// their check boxes, and the resets. Every write hands the selected scene's whole controls, with
// at most one field changed, to one setParams call over the scope. Nothing here is stored: the
// state lives as long as the sheet.

#include "notes/SceneSettingsStore.h"
#include "scenes/catalogue/SceneNumbers.h"
#include "ui/ScreenModel.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace nb {

// One of the seven creative controls, in display order.
struct SceneControl {
    const char* label;
    const char* symbol;
    double SceneParams::*field;
    const char* hint;
};

struct SceneStudioState {
    static constexpr int controlCount = 7;

    int packIndex = 0;
    int sceneOffset = 0;
    int selectedScene = 0;
    QStringList sceneNames;  // the chosen pack's scenes, in order
    std::array<double, controlCount> values{};
    std::array<bool, controlCount> enabled{};
    bool applyToPack = false;
    bool applyToAll = false;
    QString scopeLine;
    QString packToggleLabel;
    bool customized = false;  // a value of the selected scene differs from 1.0

    bool operator==(const SceneStudioState&) const = default;
};

class SceneStudio : public ui::ScreenModel<SceneStudioState> {
public:
    using State = SceneStudioState;
    static constexpr double minimum = 0.0, maximum = 2.0;
    static const std::array<SceneControl, State::controlCount> controls;
    // "1.00×"
    static QString valueText(double value);

    explicit SceneStudio(SceneSettingsStore& store, QObject* parent = nullptr);

    int selectedScene() const;
    // Ascending: every scene, the chosen pack's scenes, or the selected scene alone.
    std::vector<int> scopeIndices() const;

    // Selecting a pack starts at its first scene; both re-derive the check boxes.
    void setPack(int packIndex);
    void setScene(int sceneOffset);
    // Chooses the pack that holds the scene and the scene in it (the one on screen, when the tab
    // opens); an index that no pack holds changes nothing.
    void selectScene(int sceneIndex);
    // Re-derives the check boxes from the selected scene's stored values (the grid came on screen).
    void refreshEnabled();
    void setValue(int control, double value);
    // Ticking only unlocks the slider; unticking writes 1.0 into that control over the scope.
    void setEnabled(int control, bool on);
    // Turning a scope on turns the other off and copies the selected scene's controls over it.
    void setApplyToPack(bool on);
    void setApplyToAll(bool on);
    void resetScene();
    void resetAllScenes();

protected:
    State compute() const override;

private:
    const ScenePack& pack() const;
    // The selected scene's controls with one field set, written over the scope.
    void writeScope(SceneParams params);
    void setScope(bool& scope, bool& other, bool on);

    SceneSettingsStore& store_;
    int packIndex_ = 0;
    int sceneOffset_ = 0;
    bool applyToPack_ = false;
    bool applyToAll_ = false;
    std::array<bool, State::controlCount> enabled_{};
};

}  // namespace nb
