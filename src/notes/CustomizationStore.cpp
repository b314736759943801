/*
 * Holds the user's notes, scene settings, light-network choices and exclusions in memory and
 * mirrors them in Defaults. The constructor fills the fields from storage. After that a change
 * copies the current value, edits the copy and hands it to a whole-value setter, which assigns it,
 * emits its signal and calls save(). save() writes the saved fields together and then posts one
 * notice to the hub. The edit modes and the studio request live only in memory.
 */
#include "notes/CustomizationStore.h"

#include "platform/Graphemes.h"
#include "platform/StoredRecord.h"
#include "scenes/catalogue/SceneNumbers.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace nb {

namespace {

// The stored list of notes, remembering whether any note or line was stored without an id
// (it gets a new one, which must be written back so that whatever refers to it keeps it).
struct StoredNotes {
    std::vector<WallNote> notes;
    bool assignedIds = false;

    static StoredNotes fromJson(const json::Json& j) {
        if (!j.is_array()) throw json::DecodeError("expected an array of notes");
        StoredNotes stored;
        stored.notes.reserve(j.size());
        // The same flag goes to every element, so one write-back covers the list however many ids
        // were assigned.
        for (const auto& e : j) stored.notes.push_back(WallNote::fromJson(e, &stored.assignedIds));
        return stored;
    }
    json::Json toJson() const { return json::encode(notes); }
};

// A non-finite position or reminder never enters the store: it reads as nothing.
void dropNonFinite(WallNote& note) {
    if (note.posX && !std::isfinite(*note.posX)) note.posX.reset();
    if (note.posY && !std::isfinite(*note.posY)) note.posY.reset();
    if (note.reminder && !std::isfinite(note.reminder->sinceReference)) note.reminder.reset();
}

// Limits a value to 0 through 1: -0.2 gives 0, 0.4 stays, 1.7 gives 1. NaN fails both comparisons
// and would come back unchanged, so moveNote tests for finite values first.
double clampUnit(double v) { return v <= 0 ? 0.0 : v > 1 ? 1.0 : v; }

std::optional<double> finiteOrNothing(std::optional<double> v) {
    return v && std::isfinite(*v) ? v : std::nullopt;
}

// An array of integers (each within int range) as a set; anything else is nothing.
std::optional<std::set<int>> intSet(const DefaultsValue& value) {
    const DefaultsValue::Array* array = value.asArray();
    if (!array) return std::nullopt;
    std::set<int> out;
    for (const DefaultsValue& e : *array) {
        const std::int64_t* v = e.asInt();
        // One unusable element rejects the whole array instead of being skipped, and load() then
        // starts from an empty set. Repeated numbers merge: 3, 3, 5 reads as {3, 5}.
        if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
        out.insert(int(*v));
    }
    return out;
}

// Accepts designs 1 to 6. A stored 0 or 7 reads as nothing, for which load() uses design 1.
std::optional<int> designInRange(const DefaultsValue& value) {
    const std::int64_t* design = value.asInt();
    if (!design || *design < 1 || *design > 6) return std::nullopt;
    return int(*design);
}

// A set iterates in ascending order without repeats, so equal sets are written as equal arrays.
DefaultsValue intArray(const std::set<int>& values) {
    DefaultsValue::Array array;
    for (int v : values) array.emplace_back(v);
    return array;
}

// Lines of a text; a CR LF pair and a lone CR end a line as a LF does.
QStringList nonEmptyLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Blank lines vanish, but a line holding only spaces is not empty and is kept.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The pointer leads into note.items and is good only until that vector changes.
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

}  // namespace

CustomizationStore::CustomizationStore(Defaults& defaults, Clock& clock, NotificationHub& hub, QObject* parent)
    : QObject(parent), defaults_(defaults), clock_(clock), hub_(hub) {
    load();
}

CustomizationStore::~CustomizationStore() = default;

void CustomizationStore::load() {
    editModeOn_ = false;
    noteEditModeOn_ = false;
    hiddenPacks_.clear();
    excludedScenes_.clear();
    openNotesStudioRequest_ = 0;
    loading_ = true;

    // A value that cannot be taken as it stands is set aside before the first save replaces it.
    bool assignedIds = false;
    // When no list can be read, notes_ stays as it was, whereas the fields below are replaced by
    // their defaults.
    if (auto saved = stored::record<StoredNotes>(defaults_, notesKey, stored::Bound{maxNotes, "notes"})) {
        notes_ = std::move(saved->notes);
        assignedIds = saved->assignedIds;
    }
    // Each field falls back by itself, so one unreadable value does not cost the others. Audio
    // reaction is the one switch that defaults to on.
    sceneParams_ = stored::record<std::map<int, SceneParams>>(defaults_, sceneParamsKey).value_or(std::map<int, SceneParams>{});
    lightNetworkEnabled_ = stored::lenientBoolean(defaults_, lightNetworkKey).value_or(false);
    lightNetworkDesign_ = stored::read(defaults_, lightNetworkDesignKey, {DefaultsValue::Kind::Int}, designInRange).value_or(1);
    cornerLightningEnabled_ = stored::lenientBoolean(defaults_, cornerLightningKey).value_or(false);
    audioReactEnabled_ = stored::boolean(defaults_, audioReactKey).value_or(true);
    audioReactDepth_ = stored::number(defaults_, audioReactDepthKey).value_or(1.0);
    manualNetworkEdges_ = stored::record<std::vector<ManualEdge>>(defaults_, manualEdgesKey).value_or(std::vector<ManualEdge>{});
    excludedScenes_ = stored::read(defaults_, excludedScenesKey, {DefaultsValue::Kind::Array}, intSet).value_or(std::set<int>{});
    hiddenPacks_ = stored::read(defaults_, hiddenPacksKey, {DefaultsValue::Kind::Array}, intSet).value_or(std::set<int>{});
    loading_ = false;

    // New ids must reach storage before anything binds to them; nothing else is written and
    // nothing is announced, since nothing changed for the user.
    if (assignedIds)
        if (auto bytes = encodeNotes(notes_)) defaults_.set(notesKey, *bytes);
}

// Gives an empty list while no quest source is set.
std::vector<ActiveQuestNote> CustomizationStore::activeQuests() const {
    return questNotes_ ? questNotes_->activeQuests() : std::vector<ActiveQuestNote>{};
}

// --- Saved fields ---

void CustomizationStore::setNotes(std::vector<WallNote> notes) {
    // Changes to the list after loading pass through here, so this one loop covers all the note
    // methods below.
    for (WallNote& note : notes) dropNonFinite(note);
    // The old list is kept for announceRows to compare. Observers of notesChanged already see the
    // new one.
    const std::vector<WallNote> before = std::exchange(notes_, std::move(notes));
    emit notesChanged();
    announceRows(before);
    save();
}

void CustomizationStore::announceRows(const std::vector<WallNote>& before) {
    const RowChanges<QUuid> rows = rowChanges(before, notes_, &WallNote::id);
    if (rows.empty()) return;
    // Worked out before anything is announced: an observer may assign the notes again.
    std::vector<std::pair<QUuid, RowChanges<QUuid>>> lines;
    // Both lookups are dereferenced, so this relies on rows.changed naming only ids present in
    // both the old and the new list.
    for (const QUuid& id : rows.changed) {
        RowChanges<QUuid> items =
            rowChanges(firstNote(before, id)->items, firstNote(notes_, id)->items, &ChecklistItem::id);
        if (!items.empty()) lines.emplace_back(id, std::move(items));
    }
    emit noteRowsChanged(rows);
    for (const auto& [id, items] : lines) emit checklistRowsChanged(id, items);
}

void CustomizationStore::setSceneParams(std::map<int, SceneParams> params) {
    for (auto& [scene, p] : params) p = p.finite();
    sceneParams_ = std::move(params);
    emit sceneParamsChanged();
    save();
}

// Like the other setters of saved fields, this does not compare with the old value: assigning the
// same value again still emits and saves.
void CustomizationStore::setLightNetworkEnabled(bool on) {
    lightNetworkEnabled_ = on;
    emit lightNetworkEnabledChanged();
    save();
}

void CustomizationStore::setLightNetworkDesign(int design) {
    lightNetworkDesign_ = design;
    emit lightNetworkDesignChanged();
    save();
}

void CustomizationStore::setCornerLightningEnabled(bool on) {
    cornerLightningEnabled_ = on;
    emit cornerLightningEnabledChanged();
    save();
}

void CustomizationStore::setAudioReactEnabled(bool on) {
    audioReactEnabled_ = on;
    emit audioReactEnabledChanged();
    save();
}

void CustomizationStore::setAudioReactDepth(double depth) {
    // A non-finite depth becomes 1.0, the same value load() uses when none is stored.
    audioReactDepth_ = std::isfinite(depth) ? depth : 1.0;
    emit audioReactDepthChanged();
    save();
}

void CustomizationStore::setManualNetworkEdges(std::vector<ManualEdge> edges) {
    manualNetworkEdges_ = std::move(edges);
    emit manualNetworkEdgesChanged();
    save();
}

void CustomizationStore::setHiddenPacks(std::set<int> packs) {
    hiddenPacks_ = std::move(packs);
    emit hiddenPacksChanged();
    save();
}

void CustomizationStore::setExcludedScenes(std::set<int> scenes) {
    excludedScenes_ = std::move(scenes);
    emit excludedScenesChanged();
    save();
}

// --- Run-time fields ---

void CustomizationStore::setEditModeOn(bool on) {
    const bool old = editModeOn_;
    editModeOn_ = on;
    emit editModeOnChanged();
    // The signal above goes out on every call, but the steps below need a real change of state.
    if (loading_ || old == on) return;
    // Entering edit mode switches the light network on, which also saves, so the hub gets
    // customizationChanged before editModeChanged. Leaving edit mode does not switch the network
    // off again.
    if (on && !lightNetworkEnabled_) setLightNetworkEnabled(true);
    hub_.post(notify::editModeChanged);
}

void CustomizationStore::setNoteEditModeOn(bool on) {
    const bool old = noteEditModeOn_;
    noteEditModeOn_ = on;
    emit noteEditModeOnChanged();
    if (!loading_ && old != on) hub_.post(notify::noteEditModeChanged);
}

// Neither saved nor posted to the hub; load() sets the request back to 0.
void CustomizationStore::setOpenNotesStudioRequest(int value) {
    openNotesStudioRequest_ = value;
    emit openNotesStudioRequestChanged();
}

// Writes all saved fields whichever one changed, reading the members rather than a setter's
// argument. If an observer assigned a newer value during the signal, that newer value is what gets
// stored. The loading_ test keeps half-loaded fields from overwriting storage.
void CustomizationStore::save() {
    if (loading_) return;
    // If encoding yields nothing, the bytes stored earlier stay in place.
    if (auto bytes = encodeNotes(notes_)) defaults_.set(notesKey, *bytes);
    if (auto bytes = encodeSceneParams(sceneParams_)) defaults_.set(sceneParamsKey, *bytes);
    defaults_.set(lightNetworkKey, lightNetworkEnabled_);
    defaults_.set(lightNetworkDesignKey, lightNetworkDesign_);
    defaults_.set(cornerLightningKey, cornerLightningEnabled_);
    defaults_.set(audioReactKey, audioReactEnabled_);
    defaults_.set(audioReactDepthKey, audioReactDepth_);
    defaults_.set(manualEdgesKey, encodeManualEdges(manualNetworkEdges_));
    defaults_.set(excludedScenesKey, intArray(excludedScenes_));
    defaults_.set(hiddenPacksKey, intArray(hiddenPacks_));
    // Posted after the last write, so a listener that reads the defaults finds the complete new
    // state.
    hub_.post(notify::customizationChanged);
}

// --- Scene controls ---

SceneParams CustomizationStore::params(int scene) const {
    auto it = sceneParams_.find(scene);
    return it == sceneParams_.end() ? SceneParams{} : it->second;
}

namespace {
// Neutral settings are removed rather than stored, so the map keeps entries only for adjusted
// scenes; params() answers a missing scene with a default SceneParams.
void putParams(std::map<int, SceneParams>& map, const SceneParams& params, int scene) {
    if (params.isNeutral())
        map.erase(scene);
    else
        map[scene] = params;
}
}  // namespace

void CustomizationStore::setParams(const SceneParams& params, int scene) {
    std::map<int, SceneParams> map = sceneParams_;
    // Cleaned before putParams tests for neutral. setSceneParams cleans too, but by then an entry
    // that turns neutral through cleaning would already be in the map.
    putParams(map, params.finite(), scene);
    setSceneParams(std::move(map));
}

// The scenes are gathered in one map and assigned once, so many scenes cost one signal and one
// save. A scene listed twice does no harm.
void CustomizationStore::setParams(const SceneParams& params, const std::vector<int>& scenes) {
    std::map<int, SceneParams> map = sceneParams_;
    for (int scene : scenes) putParams(map, params.finite(), scene);
    setSceneParams(std::move(map));
}

// --- Scene and pack exclusion ---

bool CustomizationStore::isSceneExcluded(int scene) const { return excludedScenes_.contains(scene); }

void CustomizationStore::toggleSceneExcluded(int scene) {
    std::set<int> scenes = excludedScenes_;
    // erase returns how many elements it removed, and 0 means the scene was not excluded yet. With
    // {4, 7}, toggling 7 leaves {4}, and toggling 9 gives {4, 7, 9}.
    if (!scenes.erase(scene)) scenes.insert(scene);
    setExcludedScenes(std::move(scenes));
}

// A pack counts as excluded only when all its scenes are. The upper bound is not part of the
// range: 10 to 13 covers scenes 10, 11 and 12. An unknown pack number is never excluded.
bool CustomizationStore::isPackExcluded(int pack) const {
    if (pack < 0 || pack >= catalogue::packCount) return false;
    const SceneRange range = catalogue::packs[std::size_t(pack)].range;
    for (int scene = range.lower; scene < range.upper; ++scene)
        if (!excludedScenes_.contains(scene)) return false;
    return true;
}

void CustomizationStore::togglePackExcluded(int pack) {
    if (pack < 0 || pack >= catalogue::packCount) return;
    // Decided once, before the loop starts changing the set it depends on. If only one of three
    // scenes is excluded, this is false and the toggle excludes all three; the next toggle
    // includes them all.
    const bool include = isPackExcluded(pack);
    const SceneRange range = catalogue::packs[std::size_t(pack)].range;
    // One assignment per scene, as a single toggle would make.
    for (int scene = range.lower; scene < range.upper; ++scene) {
        // Copied afresh on each pass, so a change an observer made after the previous assignment
        // is kept.
        std::set<int> scenes = excludedScenes_;
        if (include)
            scenes.erase(scene);
        else
            scenes.insert(scene);
        setExcludedScenes(std::move(scenes));
    }
}

// Hiding is separate from exclusion: excludedScenes_ stays as it is.
void CustomizationStore::togglePackHidden(int pack) {
    std::set<int> packs = hiddenPacks_;
    if (!packs.erase(pack)) packs.insert(pack);
    setHiddenPacks(std::move(packs));
}

// --- Note helpers ---

WallNote* CustomizationStore::findNote(std::vector<WallNote>& notes, QUuid id) {
    // The pointer leads into the vector passed in. Callers search a copy of notes_, so their edits
    // take effect only when that copy goes to setNotes.
    auto it = std::find_if(notes.begin(), notes.end(), [&](const WallNote& n) { return n.id == id; });
    return it == notes.end() ? nullptr : &*it;
}

// Applies the change to the first note with the id and runs the full cycle of assignment, signals
// and save. Two calls in a row therefore announce and save twice. An unknown id returns false with
// nothing emitted or written.
template <class Change>
bool CustomizationStore::changeNote(QUuid id, Change change) {
    std::vector<WallNote> notes = notes_;
    WallNote* note = findNote(notes, id);
    if (!note) return false;
    change(*note);
    setNotes(std::move(notes));
    return true;
}

// Removes every note with the id, where changeNote edits only the first. The list is assigned and
// saved even if none matched.
void CustomizationStore::removeNotes(QUuid id) {
    std::vector<WallNote> notes = notes_;
    std::erase_if(notes, [&](const WallNote& n) { return n.id == id; });
    setNotes(std::move(notes));
}

// --- Adding notes ---

void CustomizationStore::addNote(std::optional<double> x, std::optional<double> y) {
    WallNote note;
    note.posX = finiteOrNothing(x);
    note.posY = finiteOrNothing(y);
    std::vector<WallNote> notes = notes_;
    notes.push_back(std::move(note));
    setNotes(std::move(notes));
}

// Returns false and adds nothing when there is no clipboard, no plain text on it, or only white
// space.
bool CustomizationStore::addNoteFromClipboard() {
    std::optional<QString> pasted = clipboard_ ? clipboard_->plainText() : std::nullopt;
    if (!pasted) return false;
    const QString trimmed = pasted->trimmed();
    if (trimmed.isEmpty()) return false;
    WallNote note;
    // The text is trimmed before it is cut, so leading blanks do not use up the character limit.
    note.text = firstCharacters(trimmed, maxPastedCharacters);
    std::vector<WallNote> notes = notes_;
    notes.push_back(std::move(note));
    setNotes(std::move(notes));
    return true;
}

// --- Changing a note ---

void CustomizationStore::moveNote(QUuid note, double x, double y) {
    if (!hasNote(notes_, note)) return;
    // The axes are applied separately, so a non-finite value leaves just its own axis alone: x =
    // 1.4 with y = NaN stores posX 1.0 and keeps posY. Two finite values make two assignments.
    if (std::isfinite(x)) changeNote(note, [&](WallNote& n) { n.posX = clampUnit(x); });
    if (std::isfinite(y)) changeNote(note, [&](WallNote& n) { n.posY = clampUnit(y); });
}

void CustomizationStore::setNoteText(QUuid note, const QString& text) {
    std::vector<WallNote> notes = notes_;
    WallNote* found = findNote(notes, note);
    if (!found) return;
    const QString trimmed = text.trimmed();
    // Clearing the text of a plain note deletes it, while a checklist stays, with an empty text,
    // because its lines still matter.
    if (trimmed.isEmpty() && !found->isChecklist) {
        // The distance from data() is the note's index. Erasing invalidates found, so this branch
        // must return without using it again.
        notes.erase(notes.begin() + (found - notes.data()));
        setNotes(std::move(notes));
        return;
    }
    found->text = trimmed;
    setNotes(std::move(notes));
}

void CustomizationStore::deleteNote(QUuid note) {
    auto first = std::find_if(notes_.begin(), notes_.end(), [&](const WallNote& n) { return n.id == note; });
    if (first != notes_.end() && first->isSystemKind(noteKind::todaySchedule)) {
        // The planner owns this note: switching its automatic pin off makes it take the note
        // away for good. Whatever it leaves of this very note is removed here.
        if (todayPin_) {
            todayPin_->setAutoPinToday(false);
            todayPin_->refreshTodayPin();
        }
        // The planner's calls can replace notes_, which would leave first dangling, so the note is
        // looked up again by id.
        if (!hasNote(notes_, note)) return;
    }
    removeNotes(note);
}

// --- Text form and checklist form ---

void CustomizationStore::setChecklist(QUuid note, bool on) {
    // found points into this local copy, so it stays valid, and keeps showing the state before the
    // call, while changeNote replaces notes_.
    std::vector<WallNote> notes = notes_;
    WallNote* found = findNote(notes, note);
    if (!found) return;
    if (!on && found->isChecklist) {
        QStringList lines;
        // Lines with text become the note's text: "Milk", an empty line and "Eggs" give "Milk" and
        // "Eggs" on two lines. The items themselves stay in the note, so their ids and done marks
        // survive a switch back.
        for (const auto& item : found->items)
            if (!item.text.isEmpty()) lines << item.text;
        const QString joined = lines.join(QLatin1Char('\n'));
        if (!joined.isEmpty()) changeNote(note, [&](WallNote& n) { n.text = joined; });
    }
    if (on && !found->isChecklist) {
        const bool keptLines =
            std::any_of(found->items.begin(), found->items.end(), [](const ChecklistItem& i) { return !i.text.isEmpty(); });
        // Lines kept from an earlier checklist form win over the text; the text is split only when
        // no item has any.
        if (!keptLines) {
            std::vector<ChecklistItem> items;
            for (const QString& line : nonEmptyLines(found->text)) items.emplace_back(line, false);
            // A note without text still gets one blank line, so the new checklist is not empty.
            if (items.empty()) items.emplace_back(QString(), false);
            changeNote(note, [&](WallNote& n) { n.items = std::move(items); });
        }
    }
    // The form changes last, when the text or the lines it will show are already in place.
    changeNote(note, [&](WallNote& n) { n.isChecklist = on; });
}

// --- Checklist lines ---

void CustomizationStore::addChecklistItem(QUuid note) {
    // Adds the line without touching isChecklist, so a plain note stays plain.
    changeNote(note, [](WallNote& n) { n.items.emplace_back(QString(), false); });
}

bool CustomizationStore::addFileItem(QUuid note, QString title, QString path) {
    std::vector<WallNote> notes = notes_;
    WallNote* found = findNote(notes, note);
    if (!found) return false;
    // A path may appear once per note; a second attempt returns false and changes nothing.
    if (std::any_of(found->items.begin(), found->items.end(), [&](const ChecklistItem& i) { return i.iconPath == path; }))
        return false;
    if (!found->isChecklist) {
        // Sets the flag directly rather than through setChecklist, which would also turn the
        // note's text into lines. The text is kept unless it is still the new-note default.
        changeNote(note, [](WallNote& n) { n.isChecklist = true; });
        // Searches notes_ again because the change above has replaced the list.
        auto current = std::find_if(notes_.begin(), notes_.end(), [&](const WallNote& n) { return n.id == note; });
        if (current != notes_.end() && current->text == WallNote::newNoteText)
            changeNote(note, [](WallNote& n) { n.text.clear(); });
    }
    return changeNote(note, [&](WallNote& n) { n.items.emplace_back(title, false, path); });
}

void CustomizationStore::toggleChecklistItem(QUuid note, QUuid item) {
    std::vector<WallNote> notes = notes_;
    WallNote* found = findNote(notes, note);
    // A missing note and a missing line both end as null, so one test covers them.
    ChecklistItem* line = found ? findItem(*found, item) : nullptr;
    if (!line) return;
    line->done = !line->done;
    setNotes(std::move(notes));
}

void CustomizationStore::toggleChecklistItemAt(QUuid note, int index) {
    std::vector<WallNote> notes = notes_;
    WallNote* found = findNote(notes, note);
    // With three lines, indexes 0 to 2 are accepted; others are ignored without a signal or save.
    if (!found || index < 0 || std::size_t(index) >= found->items.size()) return;
    found->items[std::size_t(index)].done = !found->items[std::size_t(index)].done;
    setNotes(std::move(notes));
}

void CustomizationStore::removeChecklistItem(QUuid note, QUuid item) {
    // Removing the last line leaves an empty checklist; the note itself remains.
    changeNote(note, [&](WallNote& n) { std::erase_if(n.items, [&](const ChecklistItem& i) { return i.id == item; }); });
}

void CustomizationStore::setItemText(QUuid note, QUuid item, const QString& text) {
    std::vector<WallNote> notes = notes_;
    WallNote* found = findNote(notes, note);
    ChecklistItem* line = found ? findItem(*found, item) : nullptr;
    if (!line) return;
    // Stored untrimmed, and an empty text keeps its line, unlike the text of a plain note.
    line->text = text;
    setNotes(std::move(notes));
}

void CustomizationStore::setTimerMinutes(QUuid note, QUuid item, std::optional<std::int64_t> minutes) {
    std::vector<WallNote> notes = notes_;
    WallNote* found = findNote(notes, note);
    ChecklistItem* line = found ? findItem(*found, item) : nullptr;
    if (!line) return;
    // An empty optional clears the line's timer.
    line->timerMinutes = minutes;
    setNotes(std::move(notes));
}

// --- Reminders ---

void CustomizationStore::setReminder(QUuid note, std::optional<Date> when) {
    // A non-finite time is refused here, which keeps the reminder already set; passed on, it would
    // be dropped in setNotes and erase that one.
    if (when && !std::isfinite(when->sinceReference)) return;
    if (!changeNote(note, [&](WallNote& n) { n.reminder = when; })) return;
    // A new time also ends the due state of the previous reminder. Clearing the reminder leaves
    // that state alone.
    if (when) changeNote(note, [](WallNote& n) { n.reminderDue = false; });
}

void CustomizationStore::dismissReminder(QUuid note) {
    // Stops here if the note is gone; otherwise the due mark and the reminder are cleared in two
    // separate changes.
    if (!changeNote(note, [](WallNote& n) { n.reminderDue = false; })) return;
    changeNote(note, [](WallNote& n) { n.reminder.reset(); });
}

std::vector<WallNote> CustomizationStore::fireDueReminders(Date now) {
    std::vector<WallNote> notes = notes_;
    std::vector<WallNote> fired;
    for (WallNote& n : notes) {
        // A reminder is due at its exact time as well: with now at 100, those at 90 and 100 fire
        // and one at 101 waits.
        if (!n.reminder || !(*n.reminder <= now)) continue;
        // Clearing the time makes a reminder fire once, since the next call finds none on this
        // note.
        n.reminder.reset();
        n.reminderDue = true;
        // Copied after the edits, so the caller receives the note already marked due and without
        // its reminder time.
        fired.push_back(n);
    }
    // A call with nothing due emits and writes nothing, so repeated checks cost no saves.
    if (fired.empty()) return {};
    setNotes(std::move(notes));
    return fired;
}

int CustomizationStore::dueReminderCount() const {
    // A fired note counts until its reminder is dismissed or a new time is set.
    return int(std::count_if(notes_.begin(), notes_.end(), [](const WallNote& n) { return n.reminderDue; }));
}

// --- Light-network links ---

void CustomizationStore::toggleManualEdge(const QString& a, const QString& b) {
    std::vector<ManualEdge> edges = manualNetworkEdges_;
    const ManualEdge edge{a, b};
    // ManualEdge's own equality decides what counts as the same link; an equal one is removed,
    // otherwise the link is added at the end.
    auto it = std::find(edges.begin(), edges.end(), edge);
    if (it == edges.end())
        edges.push_back(edge);
    else
        edges.erase(it);
    setManualNetworkEdges(std::move(edges));
}

}  // namespace nb
