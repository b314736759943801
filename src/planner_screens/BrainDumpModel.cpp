/*
 * Projects the planner's brain dump items into the state the tab shows, and passes the user's
 * actions back to the store as single operations. compute builds the whole state afresh from the
 * store and the model's few fields: notice, open popover, picker date and latest pin. Changes to
 * those fields come with no store signal, so the methods that set them call refresh themselves.
 * Actions that need a line's details look it up in the current state, not in the store.
 */
#include "planner_screens/BrainDumpModel.h"

namespace nb {

QString horizonQuestion(DumpHorizon horizon) {
    switch (horizon) {
    case DumpHorizon::Week: return QStringLiteral("What has to get done this week?");
    case DumpHorizon::Month: return QStringLiteral("What's due this month?");
    case DumpHorizon::Beyond: return QStringLiteral("Everything else on your mind\u2026");
    }
    // Reached only by a value outside the enumerators. Having no default case lets the compiler
    // warn when a horizon is added without a question.
    return {};
}

BrainDumpModel::BrainDumpModel(PlannerStores stores, QObject* parent)
    : ScreenModel(parent), stores_(stores), scheduleDate_(stores.planner.clock().now()) {
    recomputeOn(&stores_.planner, &PlannerStore::itemsChanged);
    recomputeOn(&stores_.planner, &PlannerStore::calendarAccessChanged);
}

BrainDumpState BrainDumpModel::compute() const {
    const PlannerStore& planner = stores_.planner;
    const DumpDateDetector& detector = planner.detector();
    BrainDumpState s;
    for (DumpHorizon h : allDumpHorizons) {
        DumpHorizonBlock block;
        block.horizon = h;
        for (const DumpItem& item : planner.items(h)) {
            // The values follow the field order of DumpLine, so reordering that struct would break
            // this. While nothing is pinned, justPinned_ is empty and equals no id.
            DumpLine line{item.id, item.text, item.done, std::nullopt, item.scheduledAt, {}, justPinned_ == item.id};
            // A calendar date wins over one in the text. Detection is then skipped, so `detected`
            // stays empty and scheduleDetected does nothing for a scheduled line.
            if (item.scheduledAt) {
                line.whenLabel = detector.chipLabel(*item.scheduledAt);
            } else if ((line.detected = detectedDate(item.text))) {
                line.whenLabel = detector.whenLabel(*line.detected, isMidnight(*line.detected));
            }
            // A blank line (the row a new line starts as) is nothing to do yet.
            if (!item.done && !item.text.trimmed().isEmpty()) ++block.openCount;
            block.lines.push_back(std::move(line));
        }
        s.horizons.push_back(std::move(block));
    }
    s.calendarAuthorized = planner.calendarAuthorized();
    s.schedulingItem = schedulingItem_;
    s.scheduleDate = scheduleDate_;
    s.notice = notice_;
    return s;
}

std::optional<DumpLine> BrainDumpModel::line(QUuid id) const {
    for (const DumpHorizonBlock& block : state().current().horizons)
        for (const DumpLine& l : block.lines)
            if (l.id == id) return l;
    return std::nullopt;
}

QUuid BrainDumpModel::addLine(DumpHorizon horizon) {
    const QUuid id = stores_.planner.addItem(horizon, QString());
    // A successful add passes false, which also clears the notice left by an earlier refusal.
    setNotice(id.isNull(), PlannerStore::dumpFullNotice);
    return id;
}

void BrainDumpModel::pin(QUuid id) {
    // Blankness is judged before the store is called, since a blank line is not refused and yet
    // must not show as pinned.
    const std::optional<DumpLine> l = line(id);
    const bool pinnable = l && !isBlank(l->text);  // else the store pins nothing
    const bool refused = !stores_.planner.pinToWallpaper(id);
    setNotice(refused, NoteStore::fullNotice);
    if (refused || !pinnable) return;
    justPinned_ = id;
    refresh();
    // Each timer remembers its own line. If A is pinned at 0 s and B at 1 s, A's timer at 2.2 s
    // finds B and leaves it, and B's clears the mark at 3.2 s.
    stores_.queue.after(pinnedSeconds, this, [this, id] {
        if (justPinned_ != id) return;  // another line was pinned since: its own moment runs
        justPinned_.reset();
        refresh();
    });
}

void BrainDumpModel::setNotice(bool refused, const QString& text) {
    notice_ = refused ? text : QString();
    refresh();
}

void BrainDumpModel::scheduleDetected(QUuid id) {
    std::optional<DumpLine> l = line(id);
    if (!l || !l->detected) return;
    // A day named without a time was moved to its start by detectedDate, so it reads as midnight
    // here and becomes an all-day event.
    stores_.planner.schedule(id, *l->detected, isMidnight(*l->detected));
}

void BrainDumpModel::openSchedule(QUuid id) {
    std::optional<DumpLine> l = line(id);
    if (!l) return;
    // The chained conditions set the precedence: the existing event's date, then the date in the
    // text, then the default.
    scheduleDate_ = l->scheduledAt ? *l->scheduledAt : l->detected ? *l->detected : defaultSchedule();
    schedulingItem_ = id;
    refresh();
}

void BrainDumpModel::setScheduleDate(Date date) {
    scheduleDate_ = date;
    refresh();
}

void BrainDumpModel::confirmSchedule() {
    if (std::optional<QUuid> id = schedulingItem_) {
        // The popover is closed before the store is changed, so a state computed in response to
        // that change already shows it closed. The id was copied out first.
        schedulingItem_.reset();
        // The false keeps the event timed even when the picker stands at 00:00, unlike
        // scheduleDetected.
        stores_.planner.schedule(*id, scheduleDate_, false);
    }
    refresh();
}

void BrainDumpModel::closeSchedule() {
    schedulingItem_.reset();
    refresh();
}

std::optional<Date> BrainDumpModel::detectedDate(const QString& text) const {
    const DumpDateDetector& detector = stores_.planner.detector();
    // Two questions go to the detector: firstDate gives the moment, and firstMatch tells whether
    // the text named a time. Only an untimed match is moved to the start of its day; without a
    // match the date is returned as it came.
    std::optional<Date> date = detector.firstDate(text);
    // A day named without a time is that whole day, as the suggestions and the chip's event have it.
    std::optional<DateMatch> match = detector.firstMatch(text);
    if (date && match && !match->timed) return stores_.planner.dateContext().startOfDay(*date);
    return date;
}

bool BrainDumpModel::isMidnight(Date date) const {
    DateParts p = stores_.planner.dateContext().parts(date);
    return p.hour == 0 && p.minute == 0;
}

Date BrainDumpModel::defaultSchedule() const {
    const DateContext& dates = stores_.planner.dateContext();
    // The day is added first and the time replaced afterwards, in calendar parts. From Tuesday
    // 22:40:15 this gives Wednesday 22:40:15, then Wednesday 09:00:00; the seconds must be cleared
    // too, or the 15 would remain.
    Date tomorrow = dates.addingDays(stores_.planner.clock().now(), 1);
    DateParts p = dates.parts(tomorrow);
    p.hour = 9;
    p.minute = 0;
    p.second = 0;
    return dates.date(p);
}

}  // namespace nb
