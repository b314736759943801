/*
 * Gathers the journal page, the drafted tasks, the goals and the wind-down audio into one state.
 * The two date pickers work alike: opening stores the target's id and a starting date, setting
 * changes that date alone, and applying writes it to the store and closes the picker. day_ is the
 * day both read and written by the page; after construction it moves on through checkDay(), which
 * runs on a repeating timer and on a change of period.
 */
#include "planner_screens/JournalTabModel.h"

#include "platform/Graphemes.h"

#include <algorithm>
#include <utility>

namespace nb {

QString journalStreakText(int days) {
    if (days <= 0) return {};
    return QString::number(days) + (days == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}

QString draftSourceText(const QString& sourceLine) {
    // The length is tested with the same kind of character count as the cut, so the ellipsis
    // appears just when something was left out.
    const bool longer = characterCount(sourceLine) > JournalTabModel::sourceCharacters;
    return QStringLiteral("from: \u201c") + firstCharacters(sourceLine, JournalTabModel::sourceCharacters) +
           (longer ? QStringLiteral("\u2026") : QString()) + QStringLiteral("\u201d");
}

QString draftsHeaderText(int drafts) {
    return QStringLiteral("Found ") + QString::number(drafts) + (drafts == 1 ? QStringLiteral(" task") : QStringLiteral(" tasks")) +
           QStringLiteral(" in tonight's words \u2014 confirm what goes on the calendar:");
}

QString confirmDraftsTitle(int accepted) {
    return QStringLiteral("Add ") + QString::number(accepted) + QStringLiteral(" to Calendar");
}

// today() reads stores_, and goalDate_ copies draftDate_, so these members must be declared in
// that order: C++ initialises them by declaration, not by this list.
JournalTabModel::JournalTabModel(PlannerStores stores, QObject* parent)
    : ScreenModel(parent), stores_(stores), day_(today()), draftDate_(stores.planner.clock().now()),
      goalDate_(draftDate_) {
    recomputeOn(&stores_.journal, &JournalStore::daysChanged);
    recomputeOn(&stores_.journal, &JournalStore::goalsChanged);
    recomputeOn(&stores_.journal, &JournalStore::promptOffsetsChanged);
    recomputeOn(&stores_.drafts, &NightSchedulizer::changed);
    recomputeOn(&stores_.planner, &PlannerStore::uiChanged);
    recomputeOn(&stores_.planner, &PlannerStore::calendarAccessChanged);
    // The chip labels of drafts and goals say "today" and "tomorrow".
    recomputeOn(&stores_.planner, &PlannerStore::calendarChanged);
    recomputeOn(&stores_.windDown, &WindDownModel::changed);
    watchTheDay();
}

Date JournalTabModel::today() const {
    const PlannerStore& planner = stores_.planner;
    return planner.dateContext().startOfDay(planner.clock().now());
}

QString JournalTabModel::tonightsText() const { return stores_.journal.text(JournalPeriod::Night, day_); }

// Each run queues the next, so one call from the constructor keeps the check going. A second call
// from elsewhere would start a second chain.
void JournalTabModel::watchTheDay() {
    stores_.queue.after(dayCheckSeconds, this, [this] {
        checkDay();
        watchTheDay();
    });
}

JournalTabState JournalTabModel::compute() const {
    const JournalStore& journal = stores_.journal;
    const PlannerStore& planner = stores_.planner;
    const DumpDateDetector& detector = planner.detector();
    JournalTabState s;
    s.period = planner.uiJournalPeriod();
    const JournalStore::Written written = journal.wroteToday();
    s.morningWritten = written.morning;
    s.nightWritten = written.night;
    s.streak = journalStreakText(journal.streak());
    s.prompt = journal.currentPrompt(s.period);
    // The spark belongs to the morning page; at night the field keeps its default.
    if (s.period == JournalPeriod::Morning) s.spark = journal.morningSpark();
    s.day = day_;
    s.text = journal.text(s.period, day_);

    // Drafting works on the night text, so this can be true while the morning page is on show.
    s.canDraft = !tonightsText().trimmed().isEmpty();
    for (const TaskProposal& p : stores_.drafts.proposals()) {
        s.drafts.push_back({p.id, p.title, draftSourceText(p.sourceLine), p.whenLabel(detector), p.accepted});
        if (p.accepted) ++s.acceptedDrafts;
    }
    s.draftStatus = stores_.drafts.status();
    s.editingDraft = editingDraft_;
    s.draftDate = draftDate_;

    s.shortGoals = goalRows(GoalHorizon::Short);
    s.longGoals = goalRows(GoalHorizon::Long);
    s.calendarAuthorized = planner.calendarAuthorized();
    s.schedulingGoal = schedulingGoal_;
    s.goalDate = goalDate_;
    s.windDown = windDownBlock(s.period);
    return s;
}

WindDownBlock JournalTabModel::windDownBlock(JournalPeriod period) const {
    const WindDownModel& w = stores_.windDown;
    WindDownBlock b;
    b.status = w.status();
    // The order decides what shows: a running generation hides audio from an earlier one, and
    // finished audio hides the voice line. In the morning, with neither, the block carries just
    // the status.
    if (w.isGenerating()) {
        b.stage = WindDownStage::Generating;
        b.progress = w.progress();
    } else if (w.samples() && !w.samples()->empty()) {
        b.stage = WindDownStage::Ready;
        b.readyLine = QStringLiteral("Your meditation is ready · ") + w.durationText();
        if (!w.visualized().isEmpty())
            b.visualizes = QStringLiteral("Visualizes: ") + w.visualized().join(QStringLiteral(" · "));
        b.saving = saving_;
        b.saveFailed = saveFailed_;
    } else if (period == JournalPeriod::Night) {
        // Asked anew whenever the line is shown: a voice installed meanwhile is found.
        if (std::optional<WindDownSynth::VoiceInfo> voice = w.bestVoice())
            b.voice = VoiceLine{voice->name, voice->suggestsBetterVoice};
    }
    return b;
}

std::vector<GoalRow> JournalTabModel::goalRows(GoalHorizon horizon) const {
    const DumpDateDetector& detector = stores_.planner.detector();
    std::vector<GoalRow> rows;
    for (const JournalGoal& g : stores_.journal.goals(horizon)) {
        GoalRow row{g.id, g.text, g.done, std::nullopt};
        if (g.scheduledAt) row.scheduledLabel = detector.chipLabel(*g.scheduledAt);
        rows.push_back(std::move(row));
    }
    return rows;
}

// --- header, banner, page

void JournalTabModel::setPeriod(JournalPeriod period) {
    // Done first, so the page that opens belongs to the current day even if the timer has not yet
    // noticed midnight.
    checkDay();
    stores_.planner.setUiJournalPeriod(period);
}

void JournalTabModel::shuffle() {
    if (stores_.planner.uiJournalPeriod() == JournalPeriod::Morning) stores_.journal.shuffleMorningSpark();
    else stores_.journal.shufflePrompt(JournalPeriod::Night);
}

void JournalTabModel::setText(const QString& text) {
    // Writes to day_ rather than to the clock's day, so words typed just after midnight stay with
    // the page they were typed on until checkDay() moves it.
    stores_.journal.setText(stores_.planner.uiJournalPeriod(), text, day_);
}

void JournalTabModel::checkDay() {
    const Date now = today();
    // On an unchanged day nothing is recomputed, which keeps the repeated checks cheap.
    if (now == day_) return;
    day_ = now;
    refresh();
}

// --- drafting

void JournalTabModel::draftTasks() {
    const QString text = tonightsText();
    // Blank text is judged by its trimmed form, as canDraft does, but run() gets the text
    // untrimmed.
    if (text.trimmed().isEmpty()) return;
    stores_.drafts.run(text);
}

void JournalTabModel::openDraftDate(QUuid id) {
    const std::vector<TaskProposal>& drafts = stores_.drafts.proposals();
    auto it = std::find_if(drafts.begin(), drafts.end(), [&](const TaskProposal& p) { return p.id == id; });
    // The draft may be gone by the time its chip is pressed; an open picker then stays as it was.
    if (it == drafts.end()) return;
    draftDate_ = it->start;
    editingDraft_ = id;
    refresh();
}

void JournalTabModel::setDraftDate(Date date) {
    draftDate_ = date;
    refresh();
}

void JournalTabModel::applyDraftDate() {
    // The exchange empties editingDraft_ before the store is called, so a recomputation caused by
    // setStart() already finds the picker closed. With no picker open, no date is written.
    if (std::optional<QUuid> id = std::exchange(editingDraft_, std::nullopt)) stores_.drafts.setStart(*id, draftDate_);
    refresh();
}

void JournalTabModel::closeDraftDate() {
    editingDraft_.reset();
    refresh();
}

void JournalTabModel::confirmDrafts() {
    const std::vector<TaskProposal>& drafts = stores_.drafts.proposals();
    // With no accepted draft this does nothing, and an open date picker stays open.
    if (std::none_of(drafts.begin(), drafts.end(), [](const TaskProposal& p) { return p.accepted; })) return;
    editingDraft_.reset();
    stores_.drafts.confirm();
    refresh();
}

void JournalTabModel::dismissDrafts() {
    // The picker closes before the proposals go, so no state shows it for a draft that no longer
    // exists.
    editingDraft_.reset();
    stores_.drafts.setProposals({});
    stores_.drafts.setStatus(std::nullopt);
    refresh();
}

// --- goals

void JournalTabModel::openGoalSchedule(QUuid id) {
    if (!stores_.planner.calendarAuthorized()) return;
    const std::vector<JournalGoal>& goals = stores_.journal.goals();
    auto it = std::find_if(goals.begin(), goals.end(), [&](const JournalGoal& g) { return g.id == id; });
    if (it == goals.end()) return;
    // A goal that already has a date reopens on it; the others start from tomorrow morning.
    goalDate_ = it->scheduledAt ? *it->scheduledAt : defaultGoalDate();
    schedulingGoal_ = id;
    refresh();
}

void JournalTabModel::setGoalDate(Date date) {
    goalDate_ = date;
    refresh();
}

void JournalTabModel::scheduleGoal() {
    if (std::optional<QUuid> id = std::exchange(schedulingGoal_, std::nullopt)) stores_.journal.scheduleGoal(*id, goalDate_);
    refresh();
}

void JournalTabModel::closeGoalSchedule() {
    schedulingGoal_.reset();
    refresh();
}

Date JournalTabModel::defaultGoalDate() const {
    const DateContext& dates = stores_.planner.dateContext();
    // The day is moved first and the time of day replaced afterwards, so 23:30 on March 14 gives
    // 09:00 on March 15.
    DateParts p = dates.parts(dates.addingDays(stores_.planner.clock().now(), 1));
    p.hour = 9;
    p.minute = 0;
    p.second = 0;
    return dates.date(p);
}

// --- the wind-down block

void JournalTabModel::createWindDown() {
    if (stores_.windDown.isGenerating()) return;
    // A failed save concerns the previous audio, so its mark is cleared before generation starts
    // and the wind-down model reports changes.
    saveFailed_ = false;
    stores_.windDown.generate();
}

void JournalTabModel::startOver() {
    saveFailed_ = false;
    stores_.windDown.clear();
}

QString JournalTabModel::suggestedAudioName() const {
    const PlannerStore& planner = stores_.planner;
    return QStringLiteral("Wind-Down ") + planner.dateContext().format(planner.clock().now(), QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".m4a");
}

void JournalTabModel::saveAudio(const AudioDestination& choose) {
    // The stage comes from the state last published, so saving needs audio that was already shown
    // as ready.
    if (saving_ || state().current().windDown.stage != WindDownStage::Ready) return;
    // Raised before choose() runs, so a further call made while the destination is being picked
    // returns at the guard above.
    saving_ = true;
    refresh();
    const std::optional<QString> path = choose(suggestedAudioName());
    saving_ = false;
    // No path means that no file was written, and the outcome of an earlier save stays on show.
    if (path) saveFailed_ = !stores_.windDown.saveToFile(*path);
    refresh();
}

}  // namespace nb
