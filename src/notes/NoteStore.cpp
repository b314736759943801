/*
 * Edits the wall's list of notes by working on a copy and handing the whole copy to setNotes, the
 * one place here that replaces the live list. setNotes checks the count, drops non-finite numbers,
 * swaps the lists, announces the difference and then saves, so an operation with two changes
 * passes through all of that twice. Since an assignment replaces the list, pointers and iterators
 * found earlier do not carry over it; the operations look the note up again by id. The helpers
 * take the first note with an id, while deletion takes out every note that has it.
 */
#include "notes/NoteStore.h"

#include "platform/Graphemes.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

namespace nb {

namespace {

// A non-finite position or reminder never enters the store: it reads as nothing.
void dropNonFinite(WallNote& note) {
    if (note.posX && !std::isfinite(*note.posX)) note.posX.reset();
    if (note.posY && !std::isfinite(*note.posY)) note.posY.reset();
    if (note.reminder && !std::isfinite(note.reminder->sinceReference)) note.reminder.reset();
}

// Not a filter for NaN: both comparisons fail and NaN comes back, so moveNote tests for finite
// values first. The first test includes zero, which turns -0.0 into 0.0; 1.3 gives 1.0.
double clampUnit(double v) { return v <= 0 ? 0.0 : v > 1 ? 1.0 : v; }

std::optional<double> finiteOrNothing(std::optional<double> v) {
    return v && std::isfinite(*v) ? v : std::nullopt;
}

// Lines of a text; a CR LF pair and a lone CR end a line as a LF does.
QStringList nonEmptyLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only parts of length zero are skipped: "a\r\n\r\nb" gives "a" and "b", but a line holding
    // just a space stays a line.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

ChecklistItem* findItem(WallNote& note, QUuid id) {
    auto it = std::find_if(note.items.begin(), note.items.end(), [&](const ChecklistItem& i) { return i.id == id; });
    return it == note.items.end() ? nullptr : &*it;
}

// The note with the id as lists show it: the first one.
const WallNote* firstNote(const std::vector<WallNote>& notes, QUuid id) {
    auto it = std::find_if(notes.begin(), notes.end(), [&](const WallNote& n) { return n.id == id; });
    return it == notes.end() ? nullptr : &*it;
}

bool hasNote(const std::vector<WallNote>& notes, QUuid id) { return firstNote(notes, id) != nullptr; }

// The pointer leads into the vector passed in. Callers pass their own copy, so writing through it
// changes nothing in the store until that copy reaches setNotes.
WallNote* findNote(std::vector<WallNote>& notes, QUuid id) {
    auto it = std::find_if(notes.begin(), notes.end(), [&](const WallNote& n) { return n.id == id; });
    return it == notes.end() ? nullptr : &*it;
}

}  // namespace

// The writer and the clock are held by reference and must outlive the store.
NoteStore::NoteStore(CustomizationWriter& writer, Clock& clock, QObject* parent)
    : QObject(parent), writer_(writer), clock_(clock) {}

NoteStore::~NoteStore() = default;

std::vector<ActiveQuestNote> NoteStore::activeQuests() const {
    return questNotes_ ? questNotes_->activeQuests() : std::vector<ActiveQuestNote>{};
}

bool NoteStore::setNotes(std::vector<WallNote> notes) {
    // Comes before anything is touched, so a refused list leaves the fields, the observers and the
    // saved state as they were.
    if (stored::growsPast(CustomizationWriter::notesBound, this->notes().size(), notes.size())) return false;
    for (WallNote& note : notes) dropNonFinite(note);
    // Puts the new list live and keeps the old one for announceRows to compare with. From here on
    // observers of notesChanged read the new notes, though they are not yet saved.
    const std::vector<WallNote> before = std::exchange(writer_.fields().notes, std::move(notes));
    emit notesChanged();
    announceRows(before);
    writer_.save();
    emit notesSaved();
    return true;
}

void NoteStore::announceRows(const std::vector<WallNote>& before) {
    const RowChanges<QUuid> rows = rowChanges(before, notes(), &WallNote::id);
    if (rows.empty()) return;
    // Worked out before anything is announced: an observer may assign the notes again.
    std::vector<std::pair<QUuid, RowChanges<QUuid>>> lines;
    // An id listed as changed must stand in both lists, because both lookups are dereferenced
    // without a null test. Notes that were added or removed get no line changes of their own.
    for (const QUuid& id : rows.changed) {
        RowChanges<QUuid> items =
            rowChanges(firstNote(before, id)->items, firstNote(notes(), id)->items, &ChecklistItem::id);
        if (!items.empty()) lines.emplace_back(id, std::move(items));
    }
    emit noteRowsChanged(rows);
    for (const auto& [id, items] : lines) emit checklistRowsChanged(id, items);
}

// --- Note helpers ---

template <class Change>
bool NoteStore::changeNote(QUuid id, Change change) {
    // The result says only whether the note was found. The change must leave the id's place in the
    // list to this method and touch just the note it is given.
    std::vector<WallNote> notes = this->notes();
    WallNote* note = findNote(notes, id);
    if (!note) return false;
    change(*note);
    setNotes(std::move(notes));
    return true;
}

template <class Change>
void NoteStore::changeItem(QUuid note, QUuid item, Change change) {
    std::vector<WallNote> notes = this->notes();
    WallNote* found = findNote(notes, note);
    // The line is looked for in the first note with the id only; a later note sharing that id is
    // not searched.
    ChecklistItem* line = found ? findItem(*found, item) : nullptr;
    if (!line) return;
    change(*line);
    setNotes(std::move(notes));
}

void NoteStore::removeNotes(QUuid id) {
    std::vector<WallNote> notes = this->notes();
    std::erase_if(notes, [&](const WallNote& n) { return n.id == id; });
    setNotes(std::move(notes));
}

// --- Adding notes ---

bool NoteStore::addNote(std::optional<double> x, std::optional<double> y) {
    WallNote note;
    // One usable coordinate is not a free position: x = 0.3 with y = NaN keeps posX 0.3, leaves
    // posY empty, and the other addNote puts the note in the centre slot.
    note.posX = finiteOrNothing(x);
    note.posY = finiteOrNothing(y);
    return addNote(std::move(note));
}

bool NoteStore::addNote(WallNote note) {
    // A note that arrives with slot 7 and no full position is moved to slot 4; with both
    // coordinates it keeps its 7.
    if (!note.hasFreePosition()) note.slot = WallNote::centreSlot;
    std::vector<WallNote> notes = this->notes();
    notes.push_back(std::move(note));
    return setNotes(std::move(notes));
}

bool NoteStore::addNoteFromClipboard() {
    std::optional<QString> pasted = clipboard_ ? clipboard_->plainText() : std::nullopt;
    if (!pasted) return false;
    const QString trimmed = pasted->trimmed();
    if (trimmed.isEmpty()) return false;
    WallNote note;
    // Trimming comes before the cut, so leading white space does not use up any of the 400
    // characters. The new note has no position and already stands in the centre slot by default.
    note.text = firstCharacters(trimmed, maxPastedCharacters);
    std::vector<WallNote> notes = this->notes();
    notes.push_back(std::move(note));
    return setNotes(std::move(notes));
}

// --- Changing a note ---

void NoteStore::moveNote(QUuid note, double x, double y) {
    if (!hasNote(notes(), note)) return;
    // Each coordinate is its own assignment, so observers see the new x with the old y in between.
    // A move to (1.2, -0.1) first saves posX 1.0, then posY 0.0.
    if (std::isfinite(x)) changeNote(note, [&](WallNote& n) { n.posX = clampUnit(x); });
    if (std::isfinite(y)) changeNote(note, [&](WallNote& n) { n.posY = clampUnit(y); });
}

void NoteStore::setNoteText(QUuid note, const QString& text) {
    std::vector<WallNote> notes = this->notes();
    WallNote* found = findNote(notes, note);
    if (!found) return;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() && !found->isChecklist) {
        // The pointer offset gives the index within the copy. Just this one note goes, even when
        // another has the same id, unlike in deleteNote.
        notes.erase(notes.begin() + (found - notes.data()));
        setNotes(std::move(notes));
        return;
    }
    found->text = trimmed;
    setNotes(std::move(notes));
}

void NoteStore::deleteNote(QUuid note) {
    auto first = std::find_if(notes().begin(), notes().end(), [&](const WallNote& n) { return n.id == note; });
    if (first != notes().end() && first->isSystemKind(noteKind::todaySchedule)) {
        // The planner owns this note: switching its automatic pin off makes it take the note
        // away for good. Whatever it leaves of this very note is removed here.
        if (todayPin_) {
            // The switch has to go off first, since the refresh removes the note only when it
            // finds the switch off. Either call may replace the list, so `first` must not be used
            // after them.
            todayPin_->setAutoPinToday(false);
            todayPin_->refreshTodayPin();
        }
        // When the planner has already removed the note, stopping here spares a further assignment
        // and save.
        if (!hasNote(notes(), note)) return;
    }
    removeNotes(note);
}

// --- Text form and checklist form ---

void NoteStore::setChecklist(QUuid note, bool on) {
    std::vector<WallNote> notes = this->notes();
    WallNote* found = findNote(notes, note);
    if (!found) return;
    if (!on && found->isChecklist) {
        // Lines "milk", "" and "eggs" become the text "milk\neggs", replacing the title. When all
        // lines are empty the title stays as the text. The items themselves are kept for a later
        // switch back.
        QStringList lines;
        for (const auto& item : found->items)
            if (!item.text.isEmpty()) lines << item.text;
        const QString joined = lines.join(QLatin1Char('\n'));
        if (!joined.isEmpty()) changeNote(note, [&](WallNote& n) { n.text = joined; });
    }
    if (on && !found->isChecklist) {
        // Lines kept from an earlier checklist form win over the text, so their done marks, paths
        // and timers survive the round trip; edits made to the text meanwhile do not reach them.
        const bool keptLines =
            std::any_of(found->items.begin(), found->items.end(), [](const ChecklistItem& i) { return !i.text.isEmpty(); });
        if (!keptLines) {
            std::vector<ChecklistItem> items;
            for (const QString& line : nonEmptyLines(found->text)) items.emplace_back(line, false);
            // Text without any line still gives one empty line, so the new checklist has a row to
            // fill in.
            if (items.empty()) items.emplace_back(QString(), false);
            changeNote(note, [&](WallNote& n) { n.items = std::move(items); });
        }
    }
    changeNote(note, [&](WallNote& n) { n.isChecklist = on; });
}

// --- Checklist lines ---

void NoteStore::addChecklistItem(QUuid note) {
    changeNote(note, [](WallNote& n) { n.items.emplace_back(QString(), false); });
}

bool NoteStore::addFileItem(QUuid note, QString title, QString path) {
    std::vector<WallNote> notes = this->notes();
    WallNote* found = findNote(notes, note);
    if (!found) return false;
    // Lines without a path never match, as an empty optional differs from any string.
    if (std::any_of(found->items.begin(), found->items.end(),
                    [&](const ChecklistItem& i) { return i.iconPath == path; }))
        return false;
    if (!found->isChecklist) {
        changeNote(note, [](WallNote& n) { n.isChecklist = true; });
        // Searches the live list again because the assignment just made replaced it; `found` still
        // shows the note as it was before. Only the untouched default text is cleared, so a note
        // reading "Trip" keeps that as its title. Turning a new note into a checklist this way
        // takes three saves, the last one adding the line.
        auto current =
            std::find_if(this->notes().begin(), this->notes().end(), [&](const WallNote& n) { return n.id == note; });
        if (current != this->notes().end() && current->text == WallNote::newNoteText)
            changeNote(note, [](WallNote& n) { n.text.clear(); });
    }
    return changeNote(note, [&](WallNote& n) { n.items.emplace_back(title, false, path); });
}

void NoteStore::toggleChecklistItem(QUuid note, QUuid item) {
    changeItem(note, item, [](ChecklistItem& line) { line.done = !line.done; });
}

void NoteStore::toggleChecklistItemAt(QUuid note, int index) {
    std::vector<WallNote> notes = this->notes();
    WallNote* found = findNote(notes, note);
    if (!found || index < 0 || std::size_t(index) >= found->items.size()) return;
    found->items[std::size_t(index)].done = !found->items[std::size_t(index)].done;
    setNotes(std::move(notes));
}

void NoteStore::removeChecklistItem(QUuid note, QUuid item) {
    changeNote(note, [&](WallNote& n) { std::erase_if(n.items, [&](const ChecklistItem& i) { return i.id == item; }); });
}

void NoteStore::setItemText(QUuid note, QUuid item, const QString& text) {
    // Stored as given, without trimming, and an empty text keeps the line, unlike setNoteText,
    // which may remove the note.
    changeItem(note, item, [&](ChecklistItem& line) { line.text = text; });
}

void NoteStore::setTimerMinutes(QUuid note, QUuid item, std::optional<std::int64_t> minutes) {
    changeItem(note, item, [&](ChecklistItem& line) { line.timerMinutes = minutes; });
}

// --- Reminders ---

void NoteStore::setReminder(QUuid note, std::optional<Date> when) {
    if (when && !std::isfinite(when->sinceReference)) return;
    if (!changeNote(note, [&](WallNote& n) { n.reminder = when; })) return;
    // Clearing a reminder leaves the due mark alone; that is dismissReminder's work.
    if (when) changeNote(note, [](WallNote& n) { n.reminderDue = false; });
}

void NoteStore::dismissReminder(QUuid note) {
    if (!changeNote(note, [](WallNote& n) { n.reminderDue = false; })) return;
    changeNote(note, [](WallNote& n) { n.reminder.reset(); });
}

std::vector<WallNote> NoteStore::fireDueReminders(Date now) {
    std::vector<WallNote> notes = this->notes();
    std::vector<WallNote> fired;
    for (WallNote& n : notes) {
        // A reminder exactly at `now` fires: with now at 100, those at 90 and 100 fire and 110
        // waits. Clearing the date keeps a fired reminder from firing again on the next call.
        if (!n.reminder || !(*n.reminder <= now)) continue;
        n.reminder.reset();
        n.reminderDue = true;
        // Copied after both changes, so the caller gets the note already marked due and without
        // its date.
        fired.push_back(n);
    }
    if (fired.empty()) return {};
    setNotes(std::move(notes));
    return fired;
}

int NoteStore::dueReminderCount() const {
    return int(std::count_if(notes().begin(), notes().end(), [](const WallNote& n) { return n.reminderDue; }));
}

}  // namespace nb
