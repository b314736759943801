/*
 * Turns the user's lists, quests, campaign goals and manna ledger into ranked suggestions and a
 * few spoken lines. Nothing is cached: each call reads the stores afresh, after checking the two
 * reading settings. A suggestion carries the ids of its note and item, and take looks these up
 * again in the current notes, so an offer that has gone stale is refused. Taking an item is the
 * one place where notes are changed.
 */
#include "realm/Oracle.h"

#include "notes/NoteStore.h"
#include "platform/Graphemes.h"
#include "platform/StoredRecord.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/QuestStore.h"
#include "realm/RealmMaps.h"


#include <algorithm>
#include <map>
#include <set>

namespace nb {
namespace {

const QChar space(QLatin1Char(' '));

// A list note: a checklist of the user's own (no system kind).
bool isListNote(const WallNote& note) { return note.isChecklist && !note.systemKind; }

// Items with empty text never count as open, so they are neither offered nor quoted.
bool isOpen(const ChecklistItem& item) { return !item.done && !item.text.isEmpty(); }

// Only exactly 1 stays singular, so 0 gives "0 roads"; the word must form its plural with a plain
// s.
QString plural(qsizetype n, const QString& word) {
    return QString::number(n) + QStringLiteral(" ") + word + (n == 1 ? QString() : QStringLiteral("s"));
}

QString quoted(const QString& text) { return QStringLiteral("“") + text + QStringLiteral("”"); }

}  // namespace

Oracle::Oracle(Defaults& defaults, NoteStore& notes, const QuestStore& quests,
               const CampaignStore& campaigns, const MannaStore& manna, QObject* parent)
    : QObject(parent), defaults_(defaults), notes_(notes), quests_(quests), campaigns_(campaigns), manna_(manna) {}

// With no stored boolean to read, a setting counts as on.
bool Oracle::flag(const QString& key) const {
    return stored::boolean(defaults_, key).value_or(true);
}

bool Oracle::readsNotes() const { return flag(readsNotesKey); }
bool Oracle::readsHistory() const { return flag(readsHistoryKey); }
void Oracle::setReadsNotes(bool on) { defaults_.set(readsNotesKey, on); }
void Oracle::setReadsHistory(bool on) { defaults_.set(readsHistoryKey, on); }

std::vector<Borrowable> Oracle::borrowables(int limit, Date now) const {
    // Refusing limits below 1 also keeps the later cast to size_t from turning a negative limit
    // into a huge one. Only the notes setting is asked here, though deadlines and goals also shape
    // the ranking.
    if (limit < 1 || !readsNotes()) return {};

    std::set<QString> goalWords;
    if (const std::optional<SavedCampaign>& c = campaigns_.current()) {
        // The space between the two goals keeps the last word of one from fusing with the first
        // word of the other.
        const QString goals = (c->goals12mo + space + c->goals5yr).toLower();
        // Words under four characters are dropped, so that "the" or "and" in an item does not
        // count as a shared goal.
        for (const QString& word : goals.split(space, Qt::SkipEmptyParts))
            if (characterCount(word) >= 4) goalWords.insert(word);
    }

    struct Candidate {
        Borrowable offer;
        double score;
    };
    std::vector<Candidate> candidates;
    for (const WallNote& note : notes_.notes()) {
        if (!isListNote(note)) continue;
        // The quest belongs to the note, so its deadline lifts every open item on that list alike.
        const std::optional<Quest> quest = quests_.questForNote(note.id);
        for (std::size_t p = 0; p < note.items.size(); ++p) {
            const ChecklistItem& item = note.items[p];
            if (!isOpen(item)) continue;
            double score = 0;
            QString reason = QStringLiteral("on your own list ") + quoted(note.text);
            if (quest && quest->deadline) {
                const double hours = (*quest->deadline - now) / 3600.0;
                // A deadline already past, or 96 hours or more away, adds nothing and leaves the
                // plain list reason in place.
                if (hours > 0 && hours < 96) {
                    // Falls evenly from just under 3 to just above 1: 24 hours left gives 2.5, 72
                    // hours gives 1.5.
                    score = 3 - hours / 48;
                    reason = QStringLiteral("the nearest deadline you set yourself");
                }
            }
            if (!goalWords.empty()) {
                const QStringList words = item.text.toLower().split(space);
                const bool shares = std::any_of(words.begin(), words.end(),
                                                [&](const QString& w) { return goalWords.count(w) > 0; });
                if (shares) {
                    // The goal adds to the deadline score but replaces its reason: an item due in
                    // 24 hours that shares a word reaches 4.5 and is explained by the goal alone.
                    score += 2;
                    reason = QStringLiteral("matches the goal you named: it shares your own words");
                }
            }
            // Items higher on a list get a small lead: 0.5 for the first, 0.1 for the fifth,
            // nothing from the sixth on. The signed casts keep 5 - p from wrapping around for long
            // lists.
            score += 0.1 * double(std::max<std::ptrdiff_t>(0, 5 - std::ptrdiff_t(p)));
            candidates.push_back({Borrowable{item.text, reason, {note.id, item.id}}, score});
        }
    }
    // Stability matters for ties: equal scores stay in the order of the notes and of the items
    // within them.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });

    std::vector<Borrowable> out;
    for (const Candidate& c : candidates) {
        if (out.size() >= std::size_t(limit)) break;
        out.push_back(c.offer);
    }
    return out;
}

QStringList Oracle::reading(Date) const {
    const bool history = readsHistory();
    const bool notes = readsNotes();
    if (!history && !notes)
        return {QStringLiteral("You've asked me to read with my eyes closed. I respect it. Open a page in the settings "
                               "when you want a truer telling.")};

    // Finished items count here too, since this measures how much there is to read, not what is
    // left to do.
    std::size_t listItems = 0;
    for (const WallNote& note : notes_.notes())
        if (isListNote(note)) listItems += note.items.size();
    // Either two quests or four list items are enough to go on; one quest with three items still
    // gets this reply. Both are counted whichever of the two settings is on.
    if (quests_.quests().size() < 2 && listItems < 4)
        return {QStringLiteral("The ink is still wet. Walk two roads and I'll have something worth telling you.")};

    QStringList lines;
    if (history) {
        const auto& maps = Wakelands::maps();
        std::map<int, int> finishedByMap;
        int folded = 0;
        for (const Quest& q : quests_.quests()) {
            // Quests that carry a stage index are left out of the tally. The map index is clamped
            // because it is used below to pick a name from the maps.
            if (q.completedAt && !q.stageIndex)
                ++finishedByMap[int(std::clamp<std::int64_t>(q.mapIndex, 0, std::int64_t(maps.size()) - 1))];
            if (q.retired && !q.completedAt && q.userFolded) ++folded;
        }
        // The favourite map; of maps with equal counts, the first in map order.
        int favourite = -1, best = 0;
        for (const auto& [map, count] : finishedByMap)
            if (count > best) favourite = map, best = count;
        // Still -1 when no quest was counted, which must not be used as an index.
        if (favourite >= 0) {
            lines << QStringLiteral("Your time has been going to ") + maps[std::size_t(favourite)].name +
                         QStringLiteral(" — ") + plural(best, QStringLiteral("road")) +
                         QStringLiteral(" finished there. That's a shape, not an accident.");
        }
        if (folded > 0) {
            lines << plural(folded, QStringLiteral("map")) +
                         QStringLiteral(" folded away unfinished. Not failures — surveys. They tell me where the ground "
                                        "was softer than it looked.");
        }
        // These are the weeks that paid the bonus, so a week needs at least three deadlines and no
        // miss: two deadlines, both met, do not count.
        const std::size_t clean = manna_.ledger().bonusPaid.size();
        if (clean > 0) {
            lines << plural(qsizetype(clean), QStringLiteral("clean week")) +
                         QStringLiteral(" in the ledger — every deadline met. The realm remembers those.");
        }
    }
    if (notes) {
        for (const WallNote& note : notes_.notes()) {
            if (!isListNote(note)) continue;
            auto open = std::find_if(note.items.begin(), note.items.end(), isOpen);
            if (open == note.items.end()) continue;
            lines << quoted(open->text) + QStringLiteral(" is still open on ") + quoted(note.text) +
                         QStringLiteral(". Worth deciding whether it's real work or not.");
            // One open item is enough: the first one on the first list that has any.
            break;
        }
    }
    // Reached when the sources that may be read had nothing to report, so the reading is never
    // empty.
    if (lines.isEmpty()) lines << QStringLiteral("Steady hands, nothing drifting far. Keep the pace; I'll keep the map.");
    return lines;
}

bool Oracle::take(const Borrowable::Ref& ref) {
    // Works on a copy, so both early returns leave the store untouched.
    std::vector<WallNote> notes = notes_.notes();
    auto note = std::find_if(notes.begin(), notes.end(), [&](const WallNote& n) { return n.id == ref.noteID; });
    if (note == notes.end()) return false;
    auto item = std::find_if(note->items.begin(), note->items.end(),
                             [&](const ChecklistItem& i) { return i.id == ref.itemID; });
    // An item ticked off since it was offered is refused, just like one that has been deleted.
    if (item == note->items.end() || item->done) return false;
    note->items.erase(item);
    notes_.setNotes(std::move(notes));  // saves and announces; the director sees the shorter list
    // True means the item has left its list; only the bool comes back, so a caller that needs the
    // text must keep it from the offer.
    return true;
}

}  // namespace nb
