#pragma once
// The wallpaper's scene settings: the creative controls of each scene, the scenes left out of
// auto-cycle and the packs hidden from the menus, the light network (its switch, its look and
// the links the user drew), the corner lightning and the audio-reactive glow.
//
// Every assignment is saved at once through the one writer (all ten keys, then
// nimbreluneCustomizationChanged), also with an unchanged value; the fields a screen follows
// emit their change signal first (the wallpaper and the status menu read the others afresh).
// Main thread only.

#include "notes/CustomizationWriter.h"
#include "notes/NoteRecords.h"

#include <QObject>
#include <QString>

#include <map>
#include <set>
#include <vector>

namespace nb {

class SceneSettingsStore : public QObject {
    Q_OBJECT
public:
    explicit SceneSettingsStore(CustomizationWriter& writer, QObject* parent = nullptr);
    ~SceneSettingsStore() override;

    const std::map<int, SceneParams>& sceneParams() const { return saved().sceneParams; }
    // Non-finite controls are stored as 1.0.
    void setSceneParams(std::map<int, SceneParams> params);

    bool lightNetworkEnabled() const { return saved().lightNetworkEnabled; }
    void setLightNetworkEnabled(bool on);
    int lightNetworkDesign() const { return saved().lightNetworkDesign; }  // 1 … 6 after loading
    void setLightNetworkDesign(int design);                                 // not validated
    bool cornerLightningEnabled() const { return saved().cornerLightningEnabled; }
    void setCornerLightningEnabled(bool on);
    bool audioReactEnabled() const { return saved().audioReactEnabled; }
    void setAudioReactEnabled(bool on);
    double audioReactDepth() const { return saved().audioReactDepth; }
    void setAudioReactDepth(double depth);  // not clamped; a non-finite depth is stored as 1.0

    const std::vector<ManualEdge>& manualNetworkEdges() const { return saved().manualNetworkEdges; }
    void setManualNetworkEdges(std::vector<ManualEdge> edges);
    // Adds the link between the two titles, or removes it when it exists in either direction.
    void toggleManualEdge(const QString& a, const QString& b);

    const std::set<int>& hiddenPacks() const { return saved().hiddenPacks; }
    void setHiddenPacks(std::set<int> packs);
    const std::set<int>& excludedScenes() const { return saved().excludedScenes; }
    void setExcludedScenes(std::set<int> scenes);

    // Saves the settings as they stand (and announces them).
    void save() { writer_.save(); }

    // --- Scene controls ---
    // The scene's controls, or the neutral record.
    SceneParams params(int scene) const;
    // Neutral controls remove the scene's entry; saves once either way.
    void setParams(const SceneParams& params, int scene);
    // The same rule for each scene in order; saves once (also for an empty list).
    void setParams(const SceneParams& params, const std::vector<int>& scenes);

    // --- Scene and pack exclusion (catalogue::packs in SceneNumbers.h) ---
    bool isSceneExcluded(int scene) const;
    void toggleSceneExcluded(int scene);
    // Every scene of the pack is excluded; false for an unknown pack.
    bool isPackExcluded(int pack) const;
    // Includes the whole pack when it is excluded, else excludes all of it; saves once per
    // scene of the pack. Nothing for an unknown pack.
    void togglePackExcluded(int pack);
    void togglePackHidden(int pack);

signals:
    void sceneParamsChanged();
    void lightNetworkEnabledChanged();
    void lightNetworkDesignChanged();
    void audioReactEnabledChanged();
    void audioReactDepthChanged();
    void manualNetworkEdgesChanged();

private:
    const SavedCustomization& saved() const { return writer_.saved(); }
    // Stores the value in its field, emits the field's signal when it has one and saves.
    template <class T>
    void assign(T SavedCustomization::*field, T value, void (SceneSettingsStore::*changed)() = nullptr);

    CustomizationWriter& writer_;
};

}  // namespace nb
