#pragma once
// The one writer of the wallpaper's notes and settings: the ten stored keys, loaded together and
// written together. The notes store and the scene settings store keep their fields here, so that
// a change of either writes all ten keys (in the order of the key constants below) and then posts
// nimbreluneCustomizationChanged synchronously, as one stored record. Main thread only.
//
// A save costs what changed, not what is kept: each note's stored text is kept from its last
// encoding while the note stays identical, so typing in one of thousands of notes encodes that
// note alone and puts its text in where the note's old text stood, and a key whose value is stored
// already is not written again (the stored bytes are the same either way).

#include "notes/NoteRecords.h"
#include "platform/Defaults.h"
#include "platform/Notifications.h"
#include "platform/StoredRecord.h"

#include <QString>

#include <cstddef>
#include <map>
#include <set>
#include <vector>

namespace nb {

// What the ten keys hold, as the stores work with it.
struct SavedCustomization {
    std::vector<WallNote> notes;
    std::map<int, SceneParams> sceneParams;
    bool lightNetworkEnabled = false;
    int lightNetworkDesign = 1;  // 1 … 6 after loading
    bool cornerLightningEnabled = false;
    bool audioReactEnabled = true;
    double audioReactDepth = 1.0;
    std::vector<ManualEdge> manualNetworkEdges;
    std::set<int> excludedScenes;
    std::set<int> hiddenPacks;
};

class CustomizationWriter {
public:
    // Stored keys, in the order every save writes them.
    static inline const QString notesKey = QStringLiteral("nimbrelune_notes");
    // More notes than anyone pins up: a stored list past this is damage, kept aside, and the
    // notes store refuses to grow past it.
    static constexpr stored::Bound notesBound{10000, "notes"};
    static inline const QString sceneParamsKey = QStringLiteral("nimbrelune_scene_params");
    static inline const QString lightNetworkKey = QStringLiteral("nimbrelune_light_network");
    static inline const QString lightNetworkDesignKey = QStringLiteral("nimbrelune_light_network_design");
    static inline const QString cornerLightningKey = QStringLiteral("nimbrelune_corner_lightning");
    static inline const QString audioReactKey = QStringLiteral("nimbrelune_audio_react");
    static inline const QString audioReactDepthKey = QStringLiteral("nimbrelune_audio_react_depth");
    static inline const QString manualEdgesKey = QStringLiteral("nimbrelune_manual_network_edges");
    static inline const QString excludedScenesKey = QStringLiteral("nimbrelune_excluded_scenes");
    static inline const QString hiddenPacksKey = QStringLiteral("nimbrelune_hidden_packs");

    // Loads every field from `defaults`; writes nothing back except the "_corrupt" copies of
    // values it cannot take and, once, notes that were stored without ids (with their new ids).
    CustomizationWriter(Defaults& defaults, NotificationHub& hub);
    CustomizationWriter(const CustomizationWriter&) = delete;
    CustomizationWriter& operator=(const CustomizationWriter&) = delete;

    const SavedCustomization& saved() const { return saved_; }
    // The fields as the stores change them; each store changes its own and then saves.
    SavedCustomization& fields() { return saved_; }

    // Writes all ten keys (a value that cannot be encoded keeps its old key) and posts
    // nimbreluneCustomizationChanged.
    void save();

private:
    // A note and its stored text.
    struct EncodedNote {
        WallNote note;
        QByteArray bytes;
    };

    void load();
    // The notes' stored bytes, encoding only the notes not identical to one encoded before; nothing
    // when a note cannot be encoded.
    std::optional<QByteArray> encodedNotes();
    // The notes' stored bytes from encodedNotes_: every note's text joined, or the last bytes with
    // the texts of the notes `edited` where they stand (encoded before as `before`) put in.
    QByteArray joined() const;
    QByteArray spliced(const std::vector<EncodedNote>& before, const std::vector<std::size_t>& edited) const;
    // Stores the value unless the key holds it already.
    void write(const QString& key, DefaultsValue value);

    Defaults& defaults_;
    NotificationHub& hub_;
    SavedCustomization saved_;
    std::vector<EncodedNote> encodedNotes_;  // the notes last encoded, in their order then
    QByteArray notesBytes_;                  // what they made together
};

}  // namespace nb
