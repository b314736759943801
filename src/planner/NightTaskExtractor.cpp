/*
 * Turns free evening text into task proposals and puts the accepted ones on the calendar. The text
 * is split into sentences, each is reduced to a title or dropped, and those left get a start time,
 * either from a date in the sentence or from hourly slots tomorrow. NightSchedulizer holds the
 * resulting list while the user ticks, moves or removes entries, and signals after each change.
 * Its confirm step creates events, or saves plain week items when there is no calendar access.
 */
#include "planner/NightTaskExtractor.h"

#include "planner/PlannerTypes.h"
#include "platform/Graphemes.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace nb {
namespace {

// Entries here and in the intent list are lower case and end in a space, because they are matched
// against the start of the lower-cased sentence. The space keeps "android" from matching "and".
const QStringList& connectors() {
    static const QStringList words{QStringLiteral("and "), QStringLiteral("also "), QStringLiteral("then "),
                                   QStringLiteral("plus "), QStringLiteral("maybe ")};
    return words;
}

const QStringList& intentPrefixes() {
    static const QStringList words{
        QStringLiteral("i need to "),     QStringLiteral("i want to "),     QStringLiteral("i have to "),
        QStringLiteral("i should "),      QStringLiteral("i will "),        QStringLiteral("i must "),
        QStringLiteral("i'm going to "),  QStringLiteral("i am going to "), QStringLiteral("i plan to "),
        QStringLiteral("i gotta "),       QStringLiteral("gotta "),         QStringLiteral("need to "),
        QStringLiteral("have to "),       QStringLiteral("remember to "),
    };
    return words;
}

// Compared with the whole first word, so "call Sam" matches but "calling Sam" does not.
const QSet<QString>& actionVerbs() {
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char* w : {"call",    "email",   "text",    "message", "finish",   "start",     "write",  "record",
                              "mix",     "master",  "practice", "clean",  "organize", "book",      "schedule", "buy",
                              "order",   "send",    "submit",  "apply",   "fix",      "repair",    "update", "review",
                              "plan",    "prep",    "prepare", "pay",     "cancel",   "renew",     "workout", "run",
                              "walk",    "stretch", "meditate", "read",   "study",    "learn",     "edit",   "upload",
                              "post",    "publish", "ship",    "launch",  "meet",     "visit",     "return", "print",
                              "sign",    "file",    "research", "outline", "draft",   "rehearse",  "tune",   "make",
                              "build",   "test",    "backup",  "declutter", "water"})
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return words;
}

// The caller adds a space to each entry, so something must follow the verb: "pick up parcel"
// counts, "pick up" alone does not.
const QStringList& twoWordVerbs() {
    static const QStringList words{QStringLiteral("pick up"), QStringLiteral("drop off"), QStringLiteral("follow up"),
                                   QStringLiteral("work on"), QStringLiteral("go to"),    QStringLiteral("sign up")};
    return words;
}

// The space belongs to the mark, so a line starting with "-5" is not taken for a bullet.
const QStringList& bulletMarks() {
    static const QStringList marks{QStringLiteral("- "), QStringLiteral("\u2022 "), QStringLiteral("* "), QStringLiteral("\u2013 ")};
    return marks;
}

// Makes the final title, or nothing when fewer than three characters remain. "Call Sam,;" loses
// its marks one by one and becomes "Call Sam", while "go:" shrinks to "go" and is rejected. Length
// is checked after the marks are gone, so they do not count towards either limit.
std::optional<QString> tidy(const QString& text) {
    QString t = trimSpacesAndTabs(text);
    static const QString trailing = QStringLiteral(".,;:!");
    while (!t.isEmpty() && trailing.contains(t.back())) t.chop(1);
    int length = characterCount(t);
    if (length < 3) return std::nullopt;
    if (length <= NightTaskExtractor::maxTitleCharacters) return t;
    // The cut can fall just after a space, hence the second trim.
    return trimSpacesAndTabs(firstCharacters(t, NightTaskExtractor::maxTitleCharacters));
}

// The loop returns on its first pass. Skipping empty parts keeps repeated spaces from yielding an
// empty word; with no word at all the result is empty.
QString firstWord(const QString& lower) {
    for (const QString& piece : lower.split(QLatin1Char(' '), Qt::SkipEmptyParts)) return piece;
    return {};
}

// Line breaks end a sentence as well as the three marks do: "Buy milk. Call Sam?" followed by a
// line "- fix bike" gives "Buy milk", "Call Sam" and "- fix bike". The marks themselves are
// dropped, and a run such as "..." adds no empty sentences.
std::vector<QString> sentencesOf(const QString& text) {
    std::vector<QString> out;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        QString line = trimSpacesAndTabs(rawLine);
        if (line.isEmpty()) continue;
        QString piece;
        auto flush = [&] {
            QString s = trimSpacesAndTabs(piece);
            if (!s.isEmpty()) out.push_back(s);
            piece.clear();
        };
        for (QChar c : line) {
            if (c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?')) flush();
            else piece += c;
        }
        // Takes the rest of a line that does not end in a mark.
        flush();
    }
    return out;
}

}  // namespace

QString TaskProposal::whenLabel(const DumpDateDetector& detector) const {
    return detector.whenLabel(start, allDay);
}

std::optional<QString> NightTaskExtractor::actionable(const QString& sentence) {
    QString t = trimSpacesAndTabs(sentence);
    if (t.isEmpty()) return std::nullopt;
    for (const QString& mark : bulletMarks())
        if (t.startsWith(mark)) return tidy(t.mid(mark.size()));

    // Matching uses the lower-cased copy while cuts are made in t, which keeps the user's capitals
    // for the title. Both must be updated together after a cut.
    QString lower = t.toLower();
    for (const QString& c : connectors()) {
        if (!lower.startsWith(c)) continue;
        t = trimSpacesAndTabs(t.mid(c.size()));
        lower = t.toLower();
        break;  // at most one connector
    }
    // The word is dropped from the title only; extract passes the full sentence to the date
    // detector, which still sees it.
    for (const char* day : {"tomorrow, ", "tomorrow "}) {
        QLatin1String prefix(day);
        if (lower.startsWith(prefix)) return actionable(t.mid(prefix.size()));
    }
    for (const QString& intent : intentPrefixes()) {
        if (!lower.startsWith(intent)) continue;
        QString rest = t.mid(intent.size());
        if (std::optional<QString> title = actionable(rest)) return title;
        return tidy(rest);
    }
    if (actionVerbs().contains(firstWord(lower))) return tidy(t);
    for (const QString& verb : twoWordVerbs())
        if (lower.startsWith(verb + QLatin1Char(' '))) return tidy(t);
    return std::nullopt;
}

std::vector<TaskProposal> NightTaskExtractor::extract(const QString& text, Date now, const DumpDateDetector& detector) {
    const DateContext& context = detector.context();
    // Midnight at the start of tomorrow, which serves as the day for the slots, as the all-day
    // start and as the default day for a time given alone.
    Date base = context.addingDays(context.startOfDay(now), 1);
    std::vector<TaskProposal> out;
    QSet<QString> seen;
    int slot = 0;
    for (const QString& sentence : sentencesOf(text)) {
        std::optional<QString> title = actionable(sentence);
        if (!title) continue;
        QString key = title->toLower();
        if (seen.contains(key)) continue;
        seen.insert(key);

        TaskProposal p;
        p.title = *title;
        p.sourceLine = sentence;
        if (!detector.firstMatch(sentence, now)) {
            // Undated tasks are laid out hourly: slot 0 starts at 9:00 and slot 8 at 17:00. Slot 9
            // would give 18, so that task and later undated ones become all-day entries, and the
            // slot no longer advances.
            int hour = 9 + slot;
            if (hour <= 17) {
                // The hour is set on the date's parts instead of being added to midnight, so 9
                // means nine on the clock even on a day when the clocks change.
                DateParts at = context.parts(base);
                at.hour = hour;
                at.minute = at.second = 0;
                p.start = context.date(at);
                p.allDay = false;
                ++slot;
            } else {
                p.start = base;
                p.allDay = true;
            }
            p.durationMinutes = 60;
        } else {
            // A time without a day lands on tomorrow; dated tasks take no slot.
            QuickAdd q = detector.resolveQuickAdd(sentence, base, now);
            p.start = q.start;
            p.allDay = q.allDay;
            p.durationMinutes = q.durationMinutes;
        }
        out.push_back(std::move(p));
        // The limit counts proposals kept, not sentences read.
        if (int(out.size()) == maxProposals) break;
    }
    return out;
}

// --- NightSchedulizer

NightSchedulizer::NightSchedulizer(PlannerStore& planner, QObject* parent) : QObject(parent), planner_(planner) {}

void NightSchedulizer::setProposals(std::vector<TaskProposal> proposals) {
    proposals_ = std::move(proposals);
    emit changed();
}

void NightSchedulizer::setStatus(std::optional<QString> status) {
    status_ = std::move(status);
    emit changed();
}

// The pointer leads into proposals_ and is good only until that list is changed or replaced. An
// unknown id gives null, which callers treat as nothing to do.
TaskProposal* NightSchedulizer::find(QUuid id) {
    auto it = std::find_if(proposals_.begin(), proposals_.end(), [&](const TaskProposal& p) { return p.id == id; });
    return it == proposals_.end() ? nullptr : &*it;
}

// Replaces the former list outright, including ticks and moved times. The status carries a hint
// when nothing was found and is cleared otherwise.
void NightSchedulizer::run(const QString& text) {
    proposals_ = NightTaskExtractor::extract(text, planner_.clock().now(), planner_.detector());
    if (proposals_.empty())
        status_ = QStringLiteral("No clear tasks found \u2014 phrases like \u201CI need to\u2026\u201D or lines starting with a dash work best.");
    else
        status_.reset();
    emit changed();
}

void NightSchedulizer::toggle(QUuid id) {
    if (TaskProposal* p = find(id)) {
        p->accepted = !p->accepted;
        emit changed();
    }
}

void NightSchedulizer::setStart(QUuid id, Date start) {
    if (!start.isFinite()) return;
    if (TaskProposal* p = find(id)) {
        p->start = start;
        // Choosing a time turns an all-day proposal into a timed one; its duration is kept.
        p->allDay = false;
        emit changed();
    }
}

void NightSchedulizer::remove(QUuid id) {
    // The size before and after tells whether the id was there, so an unknown one sends no signal.
    auto before = proposals_.size();
    std::erase_if(proposals_, [&](const TaskProposal& p) { return p.id == id; });
    if (proposals_.size() != before) emit changed();
}

void NightSchedulizer::confirm() {
    std::vector<TaskProposal> ticked;
    for (const TaskProposal& p : proposals_)
        if (p.accepted) ticked.push_back(p);
    // Confirming with nothing ticked dismisses the whole list without a message.
    if (ticked.empty()) {
        proposals_.clear();
        status_.reset();
        emit changed();
        return;
    }
    if (planner_.calendarAuthorized()) {
        // Counts the events really created, since that number decides between the retry message
        // and the success text.
        int created = 0;
        for (const TaskProposal& p : ticked)
            if (planner_.createEvent(p.title, p.start, p.allDay, p.durationMinutes)) ++created;
        if (created == 0) {
            // Nothing reached the calendar: no success mark, and the proposals stay for another try.
            status_ = QStringLiteral("No tasks could be put on your calendar \u2014 try again.");
            emit changed();
            return;
        }
        status_ = QString::number(created) + QStringLiteral(" task") + (created == 1 ? QString() : QStringLiteral("s")) +
                  QStringLiteral(" on your calendar \u2713 \u2014 sleep on it.");
    } else {
        std::size_t saved = 0;
        // Only the title is passed on here, not the start or length. A null id means the item was
        // not added, so with three ticked and two saved the full notice replaces the success text.
        for (const TaskProposal& p : ticked) saved += !planner_.addItem(DumpHorizon::Week, p.title).isNull();
        status_ = saved < ticked.size() ? PlannerStore::dumpFullNotice
                                        : QStringLiteral("Saved ") + QString::number(saved) +
                                              QStringLiteral(" to This Week \u2014 allow Calendar access to schedule directly.");
    }
    // Unticked proposals go too: once confirmed, the list is finished.
    proposals_.clear();
    emit changed();
}

}  // namespace nb
