#pragma once
// The one store of what the user put on and set up for the wallpaper: notes, per-scene
// controls, overlay switches, hand-drawn light-network links, the two desktop edit modes,
// scenes left out of auto-cycle and packs hidden from the menus.
//
// Every assignment of a saved field writes all ten keys at once (in the order of the key
// constants below) and then posts nimbreluneCustomizationChanged synchronously; other
// modules change notes and settings only through this store. Each field has a change
// signal, emitted on every assignment, before the save. An assignment of the notes also
// announces the notes it added, changed or removed (noteRowsChanged) and, for each note that
// stayed, the checklist lines it changed (checklistRowsChanged); nothing when no row changed.
// Main thread only.

#include "notes/NoteRecords.h"
#include "notes/NoteServices.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Notifications.h"
#include "platform/RowChanges.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace nb {

// A palette entry: display name and sRGB components 0…1 (opacity 1).
struct NoteColor {
    const char* name;
    double red, green, blue;
};

// A typeface entry: display label and font name (none: the system font).
struct NoteFont {
    const char* label;
    const char* fontName;  // nullptr for the system font
};

class CustomizationStore : public QObject {
    Q_OBJECT
public:
    // Stored keys, in the order every save writes them.
    static inline const QString notesKey = QStringLiteral("nimbrelune_notes");
    // More notes than a wall can show: a stored list past this is damage, kept aside.
    static constexpr std::size_t maxNotes = 1000;
    static inline const QString sceneParamsKey = QStringLiteral("nimbrelune_scene_params");
    static inline const QString lightNetworkKey = QStringLiteral("nimbrelune_light_network");
    static inline const QString lightNetworkDesignKey = QStringLiteral("nimbrelune_light_network_design");
    static inline const QString cornerLightningKey = QStringLiteral("nimbrelune_corner_lightning");
    static inline const QString audioReactKey = QStringLiteral("nimbrelune_audio_react");
    static inline const QString audioReactDepthKey = QStringLiteral("nimbrelune_audio_react_depth");
    static inline const QString manualEdgesKey = QStringLiteral("nimbrelune_manual_network_edges");
    static inline const QString excludedScenesKey = QStringLiteral("nimbrelune_excluded_scenes");
    static inline const QString hiddenPacksKey = QStringLiteral("nimbrelune_hidden_packs");

    // Palettes indexed by WallNote::colorIndex and WallNote::textColorIndex.
    static constexpr std::array<NoteColor, 5> noteColors{{
        {"Slate", 0.16, 0.17, 0.22},
        {"Violet", 0.32, 0.18, 0.45},
        {"Teal", 0.10, 0.32, 0.34},
        {"Ember", 0.42, 0.20, 0.10},
        {"Forest", 0.12, 0.30, 0.16},
    }};
    static constexpr std::array<NoteColor, 8> noteTextColors{{
        {"White", 1.0, 1.0, 1.0},
        {"Cream", 0.97, 0.93, 0.80},
        {"Gold", 0.96, 0.78, 0.28},
        {"Mint", 0.60, 0.93, 0.76},
        {"Sky", 0.52, 0.80, 0.98},
        {"Lavender", 0.78, 0.70, 0.98},
        {"Rose", 0.98, 0.62, 0.75},
        {"Charcoal", 0.13, 0.14, 0.17},
    }};
    // Typefaces indexed by WallNote::fontIndex; point sizes indexed by WallNote::size.
    static constexpr std::array<NoteFont, 10> noteFonts{{
        {"System", nullptr},
        {"Georgia", "Georgia"},
        {"Avenir Next", "AvenirNext-Medium"},
        {"Futura", "Futura-Medium"},
        {"Typewriter", "AmericanTypewriter"},
        {"Courier", "CourierNewPSMT"},
        {"Marker Felt", "MarkerFelt-Thin"},
        {"Noteworthy", "Noteworthy-Light"},
        {"Chalkboard", "ChalkboardSE-Regular"},
        {"Roundhand", "SnellRoundhand-Bold"},
    }};
    static constexpr std::array<int, 3> noteFontSizes{{13, 17, 24}};

    static constexpr int maxPastedCharacters = 400;

    // Loads every field from `defaults`; writes nothing back except the "_corrupt" copies of
    // values it cannot take and, once, notes that were stored without ids (with their new ids).
    CustomizationStore(Defaults& defaults, Clock& clock, NotificationHub& hub, QObject* parent = nullptr);
    ~CustomizationStore() override;

    // --- Services (optional; see NoteServices.h) ---
    void setQuestNotes(QuestNotes* quests) { questNotes_ = quests; }
    void setTodayPin(TodayPin* pin) { todayPin_ = pin; }
    void setClipboard(Clipboard* clipboard) { clipboard_ = clipboard; }
    // The active quests, or none without a quest service.
    std::vector<ActiveQuestNote> activeQuests() const;

    // --- Saved fields: every setter saves and announces, also with an unchanged value ---
    const std::vector<WallNote>& notes() const { return notes_; }
    // Non-finite positions and reminders in the given notes are dropped (read as nothing).
    void setNotes(std::vector<WallNote> notes);

    const std::map<int, SceneParams>& sceneParams() const { return sceneParams_; }
    // Non-finite controls are stored as 1.0.
    void setSceneParams(std::map<int, SceneParams> params);

    bool lightNetworkEnabled() const { return lightNetworkEnabled_; }
    void setLightNetworkEnabled(bool on);
    int lightNetworkDesign() const { return lightNetworkDesign_; }  // 1 … 6 after loading
    void setLightNetworkDesign(int design);                          // not validated
    bool cornerLightningEnabled() const { return cornerLightningEnabled_; }
    void setCornerLightningEnabled(bool on);
    bool audioReactEnabled() const { return audioReactEnabled_; }
    void setAudioReactEnabled(bool on);
    double audioReactDepth() const { return audioReactDepth_; }
    void setAudioReactDepth(double depth);  // not clamped; a non-finite depth is stored as 1.0

    const std::vector<ManualEdge>& manualNetworkEdges() const { return manualNetworkEdges_; }
    void setManualNetworkEdges(std::vector<ManualEdge> edges);

    const std::set<int>& hiddenPacks() const { return hiddenPacks_; }
    void setHiddenPacks(std::set<int> packs);
    const std::set<int>& excludedScenes() const { return excludedScenes_; }
    void setExcludedScenes(std::set<int> scenes);

    // --- Run-time fields (never saved) ---
    // Light-network edit mode. Turning it on with the light network off turns the network on
    // (a save) first; a change of value posts nimbreluneEditModeChanged.
    bool editModeOn() const { return editModeOn_; }
    void setEditModeOn(bool on);
    // Note edit mode; a change of value posts nimbreluneNoteEditModeChanged. Does not save.
    bool noteEditModeOn() const { return noteEditModeOn_; }
    void setNoteEditModeOn(bool on);
    // A counter: each increase asks the studio to open the notes and scene studio.
    int openNotesStudioRequest() const { return openNotesStudioRequest_; }
    void setOpenNotesStudioRequest(int value);

    // True only while the constructor loads.
    bool isLoading() const { return loading_; }

    // Writes all ten keys (a value that cannot be encoded keeps its old key) and posts
    // nimbreluneCustomizationChanged; does nothing while loading.
    void save();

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

    // --- Note operations. A note (line) is the first with the id, in list order; an id that
    // matches nothing changes nothing unless stated. Every change is one assignment of
    // `notes` (one save); operations that make two changes save twice. ---

    // A new note at the given centre (fractions of the screen, not clamped); a missing or
    // non-finite coordinate is left out. Appended at the end.
    void addNote(std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt);
    // A new note from the clipboard's plain text, trimmed, cut to its first 400 characters
    // (grapheme clusters). False (and nothing added) for no text or only white space.
    bool addNoteFromClipboard();
    // Sets posX (save), then posY (save), each clamped to 0 … 1; a non-finite coordinate is
    // ignored (no change and no save for it).
    void moveNote(QUuid note, double x, double y);
    // Trims the text; an empty result removes a text note, else sets the text (a checklist
    // note may so get an empty title).
    void setNoteText(QUuid note, const QString& text);
    // Removes every note with the id (saves also when none had it). The today-schedule note
    // is handed to the planner first: its automatic pin is switched off and refreshed, which
    // removes the note; the note with this id is then removed if it is still there.
    void deleteNote(QUuid note);
    // To checklist form: a text note without any non-empty line gets one line per non-empty
    // line of its text (split at LF, CR LF and CR). To text form: the non-empty line texts,
    // joined by "\n", replace the text. Then isChecklist is set (a second save).
    void setChecklist(QUuid note, bool on);
    void addChecklistItem(QUuid note);
    // Adds a file line (text = title, iconPath = path); a text note turns into a checklist
    // (and loses the text "New note"). False when the note is missing or already has the path.
    bool addFileItem(QUuid note, QString title, QString path);
    void toggleChecklistItem(QUuid note, QUuid item);
    // Flips the line at the index; nothing when the index is outside the lines.
    void toggleChecklistItemAt(QUuid note, int index);
    // Removes every line with the id (saves also when none had it).
    void removeChecklistItem(QUuid note, QUuid item);
    void setItemText(QUuid note, QUuid item, const QString& text);
    void setTimerMinutes(QUuid note, QUuid item, std::optional<std::int64_t> minutes);

    // Sets or clears the reminder (save); a date also clears the due mark (second save).
    // A non-finite date is ignored.
    void setReminder(QUuid note, std::optional<Date> when);
    // Clears the due mark (save), then the reminder (save).
    void dismissReminder(QUuid note);
    // Fires every reminder at or before `now`: the reminder is cleared and the note marked
    // due. One save when any fired; returns the fired notes, changed, in list order.
    std::vector<WallNote> fireDueReminders(Date now);
    // The same at the injected clock's time.
    std::vector<WallNote> fireDueReminders() { return fireDueReminders(clock_.now()); }
    int dueReminderCount() const;

    // Adds the link between the two titles, or removes it when it exists in either direction.
    void toggleManualEdge(const QString& a, const QString& b);

signals:
    void notesChanged();
    // After notesChanged, before the save: the notes that changed, by id.
    void noteRowsChanged(const nb::RowChanges<QUuid>& notes);
    // Then, for each note that stayed, the changes of its checklist lines.
    void checklistRowsChanged(QUuid note, const nb::RowChanges<QUuid>& items);
    void sceneParamsChanged();
    void lightNetworkEnabledChanged();
    void lightNetworkDesignChanged();
    void cornerLightningEnabledChanged();
    void audioReactEnabledChanged();
    void audioReactDepthChanged();
    void manualNetworkEdgesChanged();
    void editModeOnChanged();
    void noteEditModeOnChanged();
    void hiddenPacksChanged();
    void excludedScenesChanged();
    void openNotesStudioRequestChanged();

private:
    void load();
    // Announces the rows that the last assignment of the notes changed against `before`.
    void announceRows(const std::vector<WallNote>& before);
    WallNote* findNote(std::vector<WallNote>& notes, QUuid id);
    // Applies `change` to a copy of the first note with the id and assigns the list; false
    // (nothing assigned) when there is no such note.
    template <class Change>
    bool changeNote(QUuid id, Change change);
    void removeNotes(QUuid id);

    Defaults& defaults_;
    Clock& clock_;
    NotificationHub& hub_;
    QuestNotes* questNotes_ = nullptr;
    TodayPin* todayPin_ = nullptr;
    Clipboard* clipboard_ = nullptr;

    std::vector<WallNote> notes_;
    std::map<int, SceneParams> sceneParams_;
    bool lightNetworkEnabled_ = false;
    int lightNetworkDesign_ = 1;
    bool cornerLightningEnabled_ = false;
    bool audioReactEnabled_ = true;
    double audioReactDepth_ = 1.0;
    std::vector<ManualEdge> manualNetworkEdges_;
    bool editModeOn_ = false;
    bool noteEditModeOn_ = false;
    std::set<int> hiddenPacks_;
    std::set<int> excludedScenes_;
    int openNotesStudioRequest_ = 0;
    bool loading_ = false;
};

}  // namespace nb
