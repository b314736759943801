/*
 * Converts notes and checklist items to and from JSON, and compares them at two strengths.
 * Decoding fills missing fields with defaults and reports through assignedId when an id had to be
 * made up, so a caller can tell that the record differs from what was stored. Operator == accepts
 * canonically equal text, while identical wants the same code units and, for positions and
 * reminders, the same bits. Encoding gives nothing at all when a note holds a non-finite number.
 */
#include "notes/NoteRecords.h"

#include "platform/Graphemes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace nb {

namespace {

using json::Json;

// A record's id: missing or null gives a new one (and tells the caller so).
QUuid idField(const Json& object, bool* assignedId) {
    // The flag is set but never cleared, so one bool can gather the answer for a note and all its
    // items. The caller has to start it at false.
    if (auto id = json::optionalField<QUuid>(object, "id")) return *id;
    if (assignedId) *assignedId = true;
    return json::newUuid();
}

// A finite double, or nothing: a non-finite value never enters the store.
std::optional<double> finiteField(const Json& object, const char* key) {
    std::optional<double> value = json::optionalField<double>(object, key);
    // Drops the value instead of failing the decode: a note with a non-finite posX loses that
    // coordinate and keeps its other fields.
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

// Canonical equality lets an accented letter match whether it is stored as one code point or as a
// base letter plus a combining mark.
bool sameText(const QString& x, const QString& y) { return canonicallyEqual(x, y); }

bool sameText(const std::optional<QString>& x, const std::optional<QString>& y) {
    if (x.has_value() != y.has_value()) return false;
    // Presence is already known to match here, so testing x alone covers both being empty and
    // makes reading *y valid.
    return !x || sameText(*x, *y);
}

// An absent value counts as finite, since there is no number to write.
bool finite(const std::optional<double>& v) { return !v || std::isfinite(*v); }

// Differs from == in two cases: 0.0 and -0.0 are equal numbers with different bits, and a NaN is
// unequal to itself but has the same bits as its own copy.
bool sameBits(double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); }

bool sameBits(const std::optional<double>& x, const std::optional<double>& y) {
    return x.has_value() == y.has_value() && (!x || sameBits(*x, *y));
}

bool sameBits(const std::optional<Date>& x, const std::optional<Date>& y) {
    return x.has_value() == y.has_value() && (!x || sameBits(x->sinceReference, y->sinceReference));
}

// Covers the floating-point values a note writes out. Checklist items need no check because their
// only number, timerMinutes, is an integer.
bool finiteNote(const WallNote& n) {
    return finite(n.posX) && finite(n.posY) && (!n.reminder || std::isfinite(n.reminder->sinceReference));
}

}  // namespace

// --- ChecklistItem ---

ChecklistItem::ChecklistItem(QString text, bool done, std::optional<QString> iconPath,
                             std::optional<std::int64_t> timerMinutes)
    : text(std::move(text)), done(done), iconPath(std::move(iconPath)), timerMinutes(timerMinutes) {}

ChecklistItem ChecklistItem::fromJson(const Json& j, bool* assignedId) {
    const Json& o = json::expectObject(j);
    ChecklistItem item;
    item.id = idField(o, assignedId);
    item.text = json::field<QString>(o, "text", QString());
    item.done = json::field<bool>(o, "done", false);
    item.iconPath = json::optionalField<QString>(o, "iconPath");
    item.timerMinutes = json::optionalField<std::int64_t>(o, "timerMinutes");
    return item;
}

Json ChecklistItem::toJson() const {
    Json o = Json::object();
    o["id"] = json::fromUuid(id);
    o["text"] = json::fromString(text);
    o["done"] = done;
    json::putOptional(o, "iconPath", iconPath);
    json::putOptional(o, "timerMinutes", timerMinutes);
    return o;
}

bool operator==(const ChecklistItem& x, const ChecklistItem& y) {
    return x.id == y.id && sameText(x.text, y.text) && x.done == y.done && sameText(x.iconPath, y.iconPath) &&
           x.timerMinutes == y.timerMinutes;
}

// QString's own == compares code units, so a change of Unicode form alone makes two items differ
// here though operator == may call them equal.
bool identical(const ChecklistItem& x, const ChecklistItem& y) {
    return x.id == y.id && x.text == y.text && x.done == y.done && x.iconPath == y.iconPath &&
           x.timerMinutes == y.timerMinutes;
}

// --- WallNote ---

std::pair<int, int> WallNote::checkProgress() const {
    int done = 0, total = 0;
    for (const auto& item : items) {
        // Blank lines are skipped before either count, even when ticked. Items "milk" (done), ""
        // (done) and "eggs" (open) give {1, 2}. With no text in any item the result is {0, 0}, so
        // a caller working out a ratio must handle a zero total.
        if (item.text.isEmpty()) continue;
        ++total;
        if (item.done) ++done;
    }
    return {done, total};
}

bool WallNote::hasVisibleContent() const {
    if (!text.isEmpty()) return true;
    // A plain note may still carry items, and these do not make it visible.
    // NoteEditRules::showsLabel applies the same condition.
    if (!isChecklist) return false;
    return std::any_of(items.begin(), items.end(), [](const ChecklistItem& i) { return !i.text.isEmpty(); });
}

WallNote WallNote::fromJson(const Json& j, bool* assignedId) {
    const Json& o = json::expectObject(j);
    WallNote note;
    note.id = idField(o, assignedId);
    // A note without a text field gets newNoteText, whereas an item without one gets an empty
    // string.
    note.text = json::field<QString>(o, "text", newNoteText);
    // The slot is taken as stored, with no range check. NoteLayout::origins clamps it when placing
    // the label, so 12 is drawn in slot 8 while the record keeps 12.
    note.slot = json::field<std::int64_t>(o, "slot", centreSlot);
    note.size = json::field<std::int64_t>(o, "size", 1);
    note.colorIndex = json::field<std::int64_t>(o, "colorIndex", 0);
    note.fontIndex = json::field<std::int64_t>(o, "fontIndex", 0);
    note.textColorIndex = json::field<std::int64_t>(o, "textColorIndex", 0);
    note.outline = json::field<bool>(o, "outline", false);
    note.posX = finiteField(o, "posX");
    note.posY = finiteField(o, "posY");
    note.isChecklist = json::field<bool>(o, "isChecklist", false);
    // Missing and null both mean no items. Any other value that is not an array throws, and so the
    // whole note fails to decode rather than losing its list silently.
    if (auto it = o.find("items"); it != o.end() && !it->is_null()) {
        if (!it->is_array()) throw json::DecodeError("expected an array of items");
        // Passing the same flag on means a single item without an id also marks the note as
        // changed.
        for (const auto& e : *it) note.items.push_back(ChecklistItem::fromJson(e, assignedId));
    }
    if (auto when = finiteField(o, "reminder")) note.reminder = Date{*when};
    note.reminderDue = json::field<bool>(o, "reminderDue", false);
    note.hiddenOnDesktop = json::field<bool>(o, "hiddenOnDesktop", false);
    note.systemKind = json::optionalField<QString>(o, "systemKind");
    return note;
}

Json WallNote::toJson() const {
    Json o = Json::object();
    o["id"] = json::fromUuid(id);
    o["text"] = json::fromString(text);
    o["slot"] = slot;
    o["size"] = size;
    o["colorIndex"] = colorIndex;
    o["fontIndex"] = fontIndex;
    o["textColorIndex"] = textColorIndex;
    o["outline"] = outline;
    json::putOptional(o, "posX", posX);
    json::putOptional(o, "posY", posY);
    o["isChecklist"] = isChecklist;
    o["items"] = json::encode(items);
    json::putOptional(o, "reminder", reminder);
    o["reminderDue"] = reminderDue;
    o["hiddenOnDesktop"] = hiddenOnDesktop;
    json::putOptional(o, "systemKind", systemKind);
    return o;
}

bool operator==(const WallNote& x, const WallNote& y) {
    // Positions are compared as numbers, so 0.0 matches -0.0, and a note with a NaN position would
    // not even equal itself. Items go through their own operator ==, with its looser text
    // comparison.
    return x.id == y.id && sameText(x.text, y.text) && x.slot == y.slot && x.size == y.size &&
           x.colorIndex == y.colorIndex && x.fontIndex == y.fontIndex && x.textColorIndex == y.textColorIndex &&
           x.outline == y.outline && x.posX == y.posX && x.posY == y.posY && x.isChecklist == y.isChecklist &&
           x.items == y.items && x.reminder == y.reminder && x.reminderDue == y.reminderDue &&
           x.hiddenOnDesktop == y.hiddenOnDesktop && sameText(x.systemKind, y.systemKind);
}

bool identical(const WallNote& x, const WallNote& y) {
    // Comparing the vectors with == would use the looser item comparison. The lambda is needed
    // because identical is overloaded, and its bare name could not be deduced as the predicate's
    // type.
    const auto sameItem = [](const ChecklistItem& a, const ChecklistItem& b) { return identical(a, b); };
    return x.id == y.id && x.text == y.text && x.slot == y.slot && x.size == y.size && x.colorIndex == y.colorIndex &&
           x.fontIndex == y.fontIndex && x.textColorIndex == y.textColorIndex && x.outline == y.outline &&
           sameBits(x.posX, y.posX) && sameBits(x.posY, y.posY) && x.isChecklist == y.isChecklist &&
           std::equal(x.items.begin(), x.items.end(), y.items.begin(), y.items.end(), sameItem) &&
           sameBits(x.reminder, y.reminder) && x.reminderDue == y.reminderDue &&
           x.hiddenOnDesktop == y.hiddenOnDesktop && x.systemKind == y.systemKind;
}

// --- Stored values ---

std::optional<QByteArray> encodeNotes(const std::vector<WallNote>& notes) {
    // One bad note refuses the whole list, so no partial list is returned. JSON has no form for
    // NaN or infinity. An empty list passes the test and is encoded.
    if (!std::all_of(notes.begin(), notes.end(), finiteNote)) return std::nullopt;
    return json::dump(json::encode(notes));
}

std::optional<QByteArray> encodeNote(const WallNote& note) {
    if (!finiteNote(note)) return std::nullopt;
    return json::dump(note.toJson());
}

}  // namespace nb
