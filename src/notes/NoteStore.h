#pragma once
// The notes on the wallpaper: the note records, their checklist lines and their reminders.
//
// Every assignment of the notes is saved at once through the one writer (all ten keys, then
// nimbreluneCustomizationChanged); other modules change notes only through this store. An
// assignment emits notesChanged, then announces the notes it added, changed or removed
// (noteRowsChanged) and, for each note that stayed, the checklist lines it changed
// (checklistRowsChanged), nothing when no row changed; then it saves and emits notesSaved.
// Main thread only.

#include "notes/CustomizationWriter.h"
#include "notes/NoteRecords.h"
#include "notes/NoteServices.h"
#include "platform/Clock.h"
#include "platform/RowChanges.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <array>
#include <cstdint>
#include <optional>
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

class NoteStore : public QObject {
    Q_OBJECT
public:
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
    // What a user is told when a note would take the wall past the notes it keeps.
    static inline const QString fullNotice =
        QStringLiteral("The wall keeps at most 10,000 notes. Delete a note to add another.");

    NoteStore(CustomizationWriter& writer, Clock& clock, QObject* parent = nullptr);
    ~NoteStore() override;

    // --- Services (optional; see NoteServices.h) ---
    void setQuestNotes(QuestNotes* quests) { questNotes_ = quests; }
    void setTodayPin(TodayPin* pin) { todayPin_ = pin; }
    void setClipboard(Clipboard* clipboard) { clipboard_ = clipboard; }
    // The active quests, or none without a quest service.
    std::vector<ActiveQuestNote> activeQuests() const;

    const std::vector<WallNote>& notes() const { return writer_.saved().notes; }
    // Saves and announces, also with unchanged notes. Non-finite positions and reminders in the
    // given notes are dropped (read as nothing). A list that grows past the notes the wall keeps
    // (CustomizationWriter::notesBound) is refused: false, and nothing changes, is saved or announced
    // (saved, it would be set aside whole at the next start).
    bool setNotes(std::vector<WallNote> notes);
    // The wall holds all the notes it keeps: every add is refused.
    bool isFull() const { return notes().size() >= CustomizationWriter::notesBound.items; }

    // --- Note operations. A note (line) is the first with the id, in list order; an id that
    // matches nothing changes nothing unless stated. Every change is one assignment of
    // `notes` (one save); operations that make two changes save twice. ---

    // A new note at the given centre (fractions of the screen, not clamped); a missing or
    // non-finite coordinate is left out. Appended at the end. False (nothing added) when full.
    bool addNote(std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt);
    // A note made whole elsewhere (the guide's, the quest builder's) appended as every new note is:
    // one without a free position stands in the centre slot, in its stack. False (nothing added)
    // when full.
    bool addNote(WallNote note);
    // A new note from the clipboard's plain text, trimmed, cut to its first 400 characters
    // (grapheme clusters). False (and nothing added) for no text, only white space, or when full.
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

signals:
    void notesChanged();
    // After notesChanged, before the save: the notes that changed, by id.
    void noteRowsChanged(const nb::RowChanges<QUuid>& notes);
    // Then, for each note that stayed, the changes of its checklist lines.
    void checklistRowsChanged(QUuid note, const nb::RowChanges<QUuid>& items);
    // After the save and its announcement.
    void notesSaved();

private:
    // Announces the rows that the last assignment of the notes changed against `before`.
    void announceRows(const std::vector<WallNote>& before);
    // Applies `change` to a copy of the first note with the id and assigns the list; false
    // (nothing assigned) when there is no such note.
    template <class Change>
    bool changeNote(QUuid id, Change change);
    // The same for the line `item` of the note: nothing assigned when either is missing.
    template <class Change>
    void changeItem(QUuid note, QUuid item, Change change);
    void removeNotes(QUuid id);

    CustomizationWriter& writer_;
    Clock& clock_;
    QuestNotes* questNotes_ = nullptr;
    TodayPin* todayPin_ = nullptr;
    Clipboard* clipboard_ = nullptr;
};

}  // namespace nb
