#pragma once
// The value records of the wallpaper's notes: notes and checklist lines, with their stored JSON form
// (the per-scene controls and the light-network links are the scenes' own records).
//
// Decoding is tolerant of missing or null keys (each takes the value of a new record) and
// ignores unknown keys, but a value of the wrong kind throws json::DecodeError, which makes
// the whole stored value that holds it unreadable. Non-finite numbers never get in: a non-finite
// position or reminder reads as nothing, so every record that decodes also encodes.

#include "platform/Clock.h"
#include "platform/Json.h"
#include "scenes/catalogue/SceneRecords.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace nb {

// Values of WallNote::systemKind that the program gives meaning to.
namespace noteKind {
inline const QString todaySchedule = QStringLiteral("todaySchedule");  // mirrors today's calendar (planner)
inline const QString automated = QStringLiteral("automated");          // never drawn on the desktop
}  // namespace noteKind

// One line of a checklist note.
struct ChecklistItem {
    QUuid id = json::newUuid();
    QString text;
    bool done = false;
    std::optional<QString> iconPath;          // the desktop file the line stands for
    std::optional<std::int64_t> timerMinutes;  // length of the line's time-box

    ChecklistItem() = default;
    // A new line with a fresh id.
    ChecklistItem(QString text, bool done, std::optional<QString> iconPath = std::nullopt,
                  std::optional<std::int64_t> timerMinutes = std::nullopt);

    // `assignedId` (when given) is set to true when the stored object had no id and a new
    // one was made; it is left alone otherwise.
    static ChecklistItem fromJson(const json::Json& j, bool* assignedId = nullptr);
    json::Json toJson() const;
};

// One note pinned on the wallpaper, in text form or checklist form.
struct WallNote {
    static inline const QString newNoteText = QStringLiteral("New note");
    static constexpr int centreSlot = 4;

    QUuid id = json::newUuid();
    QString text = newNoteText;  // checklist form: the optional title line
    std::int64_t slot = centreSlot;  // 3 × 3 grid cell used while there is no free position
    std::int64_t size = 1;           // index into NoteStore::noteFontSizes
    std::int64_t colorIndex = 0;     // into NoteStore::noteColors
    std::int64_t fontIndex = 0;      // into NoteStore::noteFonts
    std::int64_t textColorIndex = 0; // into NoteStore::noteTextColors
    bool outline = false;
    std::optional<double> posX;  // centre, 0 left … 1 right
    std::optional<double> posY;  // centre, 0 bottom … 1 top (y up)
    bool isChecklist = false;
    std::vector<ChecklistItem> items;  // kept, though not shown, in text form
    std::optional<Date> reminder;      // when a pending reminder is due
    bool reminderDue = false;          // fired and not yet dismissed
    bool hiddenOnDesktop = false;
    std::optional<QString> systemKind;  // see noteKind
    // A new field is compared by identical() too: the settings writer keeps what encodes alike.

    // Both coordinates present.
    bool hasFreePosition() const { return posX.has_value() && posY.has_value(); }
    // (done, total) over the items with non-empty text.
    std::pair<int, int> checkProgress() const;
    // Whether the note has anything to draw (plain emptiness: a space is content).
    bool hasVisibleContent() const;
    bool isSystemKind(const QString& kind) const { return systemKind && *systemKind == kind; }

    // See ChecklistItem::fromJson; `assignedId` also covers the note's items.
    static WallNote fromJson(const json::Json& j, bool* assignedId = nullptr);
    json::Json toJson() const;
};

// Field-by-field equality; texts compare under Unicode canonical equivalence.
bool operator==(const ChecklistItem& x, const ChecklistItem& y);
bool operator==(const WallNote& x, const WallNote& y);
// Every field the same, texts in the very same code points and numbers in the very same bits (0.0
// is not -0.0): records that encode to the same stored bytes.
bool identical(const ChecklistItem& x, const ChecklistItem& y);
bool identical(const WallNote& x, const WallNote& y);

// The stored values of the settings store, as UTF-8 JSON text. Encoding gives nothing when a
// value holds a non-finite number (which the store never admits), so a bad value skips its key.
std::optional<QByteArray> encodeNotes(const std::vector<WallNote>& notes);
// One note as it stands in the stored array (encodeNotes joins them with commas inside brackets).
std::optional<QByteArray> encodeNote(const WallNote& note);

}  // namespace nb
