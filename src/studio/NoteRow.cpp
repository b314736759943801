/*
 * Turns a note into the values its editor row shows, and turns the row's edits into store writes.
 * Reading is a plain function of the note, the quest store and the realm hooks, so it keeps no
 * state between calls. Edits go by note id: look and text changes pass through one helper that
 * replaces the note in a copy of the list, while checklist and reminder edits call the note store
 * directly. Quest edits bind through the quest store, then reach the realm through optional hooks
 * or a posted scene number.
 */
#include "studio/NoteRow.h"

#include "realm/QuestDirector.h"

#include <algorithm>

namespace nb {
namespace {

// The pointer leads into the given list, so use it before that list changes; null means no note
// has the id.
const WallNote* findNote(const std::vector<WallNote>& notes, QUuid id) {
    auto it = std::find_if(notes.begin(), notes.end(), [&](const WallNote& n) { return n.id == id; });
    return it == notes.end() ? nullptr : &*it;
}

// The hook's map may be null and callers must allow for that; the fallback takes the address of
// the director's spec for the journey's scene.
std::pair<const WakeMapSpec*, int> placeOf(const Quest& quest, const QuestStore& quests, const NoteQuestLinks& links) {
    if (links.place) return links.place(quest);
    const int scene = quests.journey(quest).scene;
    return {&QuestDirector::specForScene(scene), scene};
}

NoteQuestLine questLine(const WallNote& note, const QuestStore& quests, const NoteQuestLinks& links) {
    // Tested before the quest store is asked, so an automated note reads as on the shelf whether
    // or not a quest is bound to it.
    if (note.isSystemKind(noteKind::automated)) return {NoteQuestLine::Kind::OnShelf};
    const std::optional<Quest> quest = quests.questForNote(note.id);
    if (!quest) return {NoteQuestLine::Kind::NotBound};
    const auto [map, scene] = placeOf(*quest, quests, links);
    // Without a map the line is still Bound and keeps its scene, with an empty place name.
    return {NoteQuestLine::Kind::Bound, map ? map->name : QString(), scene};
}

ReminderState reminderState(const WallNote& note) {
    // A set reminder wins over the due flag, so a note with both shows as pending.
    if (note.reminder) return ReminderState::Pending;
    return note.reminderDue ? ReminderState::Due : ReminderState::None;
}

}  // namespace

NoteRowState noteRowState(const WallNote& note, const QuestStore& quests, const NoteQuestLinks& links) {
    NoteRowState s;
    s.id = note.id;
    s.text = note.text;
    s.isChecklist = note.isChecklist;
    s.placeholder = note.isChecklist ? QStringLiteral("List title (optional)") : QStringLiteral("Note text");
    s.due = note.reminderDue;
    for (const ChecklistItem& item : note.items) s.items.push_back({item.id, item.text, item.done, item.iconPath});
    const auto [done, total] = note.checkProgress();
    if (total >= 1) s.progress = QStringLiteral("%1/%2 done").arg(done).arg(total);
    // The total is tested too, because with nothing to count 0 == 0 would pass as complete. With 2
    // of 5 done the text is "2/5 done" and this is false; at 5 of 5 it is true.
    s.progressComplete = total >= 1 && done == total;
    if (note.isChecklist) s.quest = questLine(note, quests, links);
    // The horizontal coordinate alone decides whether the note has a free position; the slot it
    // still stores is then hidden behind -1.
    s.customSpot = note.posX.has_value();
    s.litSlot = s.customSpot ? -1 : int(note.slot);
    s.size = int(note.size);
    s.colorIndex = int(note.colorIndex);
    s.fontIndex = int(note.fontIndex);
    s.textColorIndex = int(note.textColorIndex);
    s.outline = note.outline;
    s.reminder = reminderState(note);
    s.reminderDate = note.reminder;
    return s;
}

// The stores, hub and clock are held by reference and must outlive this object; the hooks are
// moved in and owned.
NoteRowActions::NoteRowActions(NoteStore& notes, QuestStore& quests, NotificationHub& hub,
                               const Clock& clock, NoteQuestLinks links)
    : notes_(notes), quests_(quests), hub_(hub), clock_(clock), links_(std::move(links)) {}

// A write through the binding of one element: that note replaced, the whole list assigned.
template <class Change>
void NoteRowActions::write(QUuid note, Change change) {
    // Works on a copy so the store sees the edit only through setNotes(). The list is read afresh
    // on each call, so successive writes build on one another.
    std::vector<WallNote> notes = notes_.notes();
    auto it = std::find_if(notes.begin(), notes.end(), [&](const WallNote& n) { return n.id == note; });
    // A missing note ends here, before setNotes(), so nothing is written for it.
    if (it == notes.end()) return;
    change(*it);
    notes_.setNotes(std::move(notes));
}

void NoteRowActions::setText(QUuid note, const QString& text) {
    write(note, [&](WallNote& n) { n.text = text; });
}
void NoteRowActions::setChecklist(QUuid note, bool on) { notes_.setChecklist(note, on); }
void NoteRowActions::deleteNote(QUuid note) { notes_.deleteNote(note); }
void NoteRowActions::toggleItem(QUuid note, QUuid item) { notes_.toggleChecklistItem(note, item); }
void NoteRowActions::removeItem(QUuid note, QUuid item) { notes_.removeChecklistItem(note, item); }
void NoteRowActions::addItem(QUuid note) { notes_.addChecklistItem(note); }
void NoteRowActions::setItemText(QUuid note, QUuid item, const QString& text) { notes_.setItemText(note, item, text); }

QString NoteRowActions::itemText(QUuid note, QUuid item) const {
    // Looks the note up at each call, so the answer is the store's present text rather than what
    // the row last showed.
    const WallNote* n = findNote(notes_.notes(), note);
    if (!n) return {};
    for (const ChecklistItem& i : n->items)
        if (i.id == item) return i.text;
    return {};
}

void NoteRowActions::makeQuest(QUuid note) {
    const std::optional<Quest> quest = quests_.bind(note);
    // When binding yields no quest, neither the greeting nor the ledger follows.
    if (!quest) return;
    const std::vector<WakeMapSpec>& maps = Wakelands::maps();
    // The index is checked at both ends before the cast to an unsigned size: with 4 maps, 0 to 3
    // pass, while -1 and 4 skip the greeting. The ledger opens in either case.
    if (links_.speak && quest->mapIndex >= 0 && quest->mapIndex < std::int64_t(maps.size()))
        links_.speak(maps[std::size_t(quest->mapIndex)].prompts.start);
    if (links_.showLedger) links_.showLedger();
}

void NoteRowActions::next(QUuid note) {
    const std::optional<Quest> quest = quests_.questForNote(note);
    if (!quest) return;
    // Uses the same place lookup as the row's quest line, so the scene posted is worked out the
    // way the row's is.
    hub_.post(notify::focusScene, placeOf(*quest, quests_, links_).second);
}

// Each cell click is three writes, as three writes through the binding: the slot, then each coordinate.
void NoteRowActions::pickSlot(QUuid note, int slot) {
    // After this first write a note with a free position still counts as custom; its new cell
    // lights only once the next write clears posX.
    write(note, [&](WallNote& n) { n.slot = slot; });
    write(note, [](WallNote& n) { n.posX.reset(); });
    write(note, [](WallNote& n) { n.posY.reset(); });
}
void NoteRowActions::setSize(QUuid note, int size) {
    write(note, [&](WallNote& n) { n.size = size; });
}
void NoteRowActions::setColor(QUuid note, int index) {
    write(note, [&](WallNote& n) { n.colorIndex = index; });
}
void NoteRowActions::setFont(QUuid note, int index) {
    write(note, [&](WallNote& n) { n.fontIndex = index; });
}
void NoteRowActions::setTextColor(QUuid note, int index) {
    write(note, [&](WallNote& n) { n.textColorIndex = index; });
}
void NoteRowActions::setOutline(QUuid note, bool on) {
    write(note, [&](WallNote& n) { n.outline = on; });
}

void NoteRowActions::setReminderOn(QUuid note, bool on) {
    // The lead is in seconds, so 3600 puts the reminder one hour after the clock's present time.
    if (on) notes_.setReminder(note, clock_.now() + reminderLeadSeconds);
    else notes_.dismissReminder(note);
}
void NoteRowActions::setReminderDate(QUuid note, Date when) { notes_.setReminder(note, when); }
void NoteRowActions::dismissReminder(QUuid note) { notes_.dismissReminder(note); }

}  // namespace nb
