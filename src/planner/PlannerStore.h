#pragma once
// The planner's one store: the calendar bridge (access, events, free hours), the brain dump,
// the today-schedule note on the wallpaper, and the view state of the planner screens.
//
// Main thread only. The brain dump and the today-pin switch are saved after every change, each
// save posts nimbrelunePlannerChanged; every change of the brain dump also announces the entries
// it added, changed or removed (itemRowsChanged). Calendar events are read from the calendar
// store each time they are asked for.

#include "notes/NoteServices.h"
#include "notes/NoteStore.h"
#include "planner/CalendarStore.h"
#include "planner/DumpDateDetector.h"
#include "planner/PlannerTypes.h"
#include "platform/Defaults.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "platform/RowChanges.h"
#include "platform/StoredRecord.h"

#include <QObject>
#include <QUuid>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace nb {

// One brain dump entry.
struct DumpItem {
    QUuid id = json::newUuid();
    QString text;
    DumpHorizon horizon = DumpHorizon::Week;
    bool done = false;
    std::optional<QString> scheduledEventID;  // the calendar event made for it
    std::optional<Date> scheduledAt;          // the start asked for when it was last scheduled
    Date createdAt;

    json::Json toJson() const;
    bool operator==(const DumpItem&) const = default;
};

// Asks the user, once, whether the planner may read and write their calendars. The answer may
// come later; `answer` is called exactly once, on the main thread. Implemented by the screens.
class CalendarAccessPrompt {
public:
    virtual ~CalendarAccessPrompt() = default;
    virtual void ask(std::function<void(bool granted)> answer) = 0;
    // Asked for access again while the question is still open: it comes to the front.
    virtual void showPending() {}
};

class PlannerStore : public QObject, public TodayPin {
    Q_OBJECT
public:
    static inline const QString brainDumpKey = QStringLiteral("nimbrelune_brain_dump");
    // More entries than anyone jots down: a stored list past this is damage, kept aside, and the
    // store refuses to grow past it.
    static constexpr stored::Bound dumpBound{10000, "brain-dump items"};
    // What a user is told when an entry would take the brain dump past the bound.
    static inline const QString dumpFullNotice =
        QStringLiteral("The brain dump keeps at most 10,000 items. Remove one to add another.");
    static inline const QString autoPinTodayKey = QStringLiteral("nimbrelune_autopin_today");
    // The user's answer to the calendar access question (absent: not asked yet).
    static inline const QString calendarAccessKey = QStringLiteral("nimbrelune_calendar_access");

    struct Services {
        Defaults& defaults;
        const Clock& clock;
        const DateContext& context;
        NotificationHub& hub;
        MainQueue& queue;
        CalendarStore& calendar;
        NoteStore& notes;
        const DumpDateDetector& detector;
    };

    explicit PlannerStore(Services services, QObject* parent = nullptr);
    ~PlannerStore() override;

    // The asking for calendar access (not owned; nullptr: nobody can be asked).
    void setAccessPrompt(CalendarAccessPrompt* prompt) { prompt_ = prompt; }

    // --- Calendar access ---
    bool calendarAuthorized() const { return calendarAuthorized_; }
    bool calendarDenied() const { return calendarDenied_; }
    // 0 not asked, 1 restricted (the calendar folder cannot be used), 2 denied, 3 granted.
    int authorizationStatus() const;
    void refreshAuthState();
    // Asks once; an answer already given is reused. Answers on the main queue.
    void requestCalendarAccess();
    // There is no system pane for this program's own consent: asks the question again.
    void openCalendarPrivacySettings();

    // --- Events ---
    std::optional<QString> createEvent(const QString& title, Date at, bool allDay, int durationMinutes);
    void updateEvent(QString id, std::optional<QString> title, std::optional<Date> start, std::optional<bool> allDay);
    void deleteEvent(QString id);
    // The calendar still holds an event with this identifier (false without access).
    bool hasEvent(QString id) const;
    std::vector<PlannerEvent> events(Date from, Date to) const;
    // The day's events, the first maxDayEvents of them by start: every reader of a day's events (the
    // day panel, free hours, today's pin) takes this one list, which stays bounded whatever the
    // calendar holds.
    std::vector<PlannerEvent> events(Date onDay) const;
    static constexpr std::size_t maxDayEvents = 200;  // one every seven minutes, all day long
    // Whole free hours between 09:00 and 21:00 of the day.
    int freeHours(Date onDay) const;
    // The calendar database changed outside: calendar views re-read, the today note refreshes.
    void eventStoreChanged();

    // --- Brain dump ---
    const std::vector<DumpItem>& items() const { return items_; }
    // False, and nothing changes, for a list that grows past the bound.
    bool setItems(std::vector<DumpItem> items);
    std::vector<DumpItem> items(DumpHorizon horizon) const;
    // Every add is refused.
    bool isDumpFull() const { return items_.size() >= dumpBound.items; }
    // The new entry's id; a null id (nothing added) when full.
    QUuid addItem(DumpHorizon horizon, const QString& text);
    void setText(QUuid id, const QString& text);
    void toggleDone(QUuid id);
    void move(QUuid id, DumpHorizon horizon);
    void remove(QUuid id);
    void pruneEmpty();
    void schedule(QUuid id, Date at, bool allDay);
    // An event made elsewhere for the item (a confirmed suggestion): the item is scheduled with it.
    void markScheduled(QUuid id, const QString& eventId, Date at);
    void unschedule(QUuid id);
    // False when the wall is full (NoteStore::addNote); true also when there is nothing to pin.
    bool pinToWallpaper(QUuid id);

    // --- Today-schedule note ---
    bool autoPinToday() const { return autoPinToday_; }
    void setAutoPinToday(bool on) override;
    void refreshTodayPin() override;

    // --- View state of the planner screens (not saved) ---
    int uiTab() const { return uiTab_; }
    void setUiTab(int tab);
    Date uiMonthAnchor() const { return uiMonthAnchor_; }
    void setUiMonthAnchor(Date day);
    Date uiSelectedDay() const { return uiSelectedDay_; }
    void setUiSelectedDay(Date day);
    QString uiNewEventDraft() const { return uiNewEventDraft_; }
    void setUiNewEventDraft(const QString& text);
    const std::map<QString, QString>& uiCoachAnswers() const { return uiCoachAnswers_; }
    QString uiCoachAnswer(const QString& location) const;
    void setUiCoachAnswer(const QString& location, const QString& text);
    std::optional<QString> uiEditingEvent() const { return uiEditingEvent_; }
    void setUiEditingEvent(std::optional<QString> id);
    QString uiEditText() const { return uiEditText_; }
    void setUiEditText(const QString& text);
    JournalPeriod uiJournalPeriod() const { return uiJournalPeriod_; }
    void setUiJournalPeriod(JournalPeriod period);
    bool uiShowHabitProgress() const { return uiShowHabitProgress_; }
    void setUiShowHabitProgress(bool on);

    const DumpDateDetector& detector() const { return s_.detector; }
    const DateContext& dateContext() const { return s_.context; }
    const Clock& clock() const { return s_.clock; }

signals:
    void itemsChanged();
    // After itemsChanged, before the save: the entries that changed, by id; not sent when none did.
    void itemRowsChanged(const nb::RowChanges<QUuid>& items);
    void calendarAccessChanged();
    // The calendar's events changed: views that list events read them again.
    void calendarChanged();
    void uiChanged();

private:
    void load();
    void save();
    DumpItem* find(QUuid id);
    // Each change of one entry assigns a changed copy of the list (setItems).
    void changeItemAt(std::size_t index, const std::function<void(DumpItem&)>& change);
    template <class Change>
    bool changeItem(QUuid id, Change change);
    void storeAccessAnswer(bool granted);
    void rewriteNote(QUuid id, const std::function<void(WallNote&)>& change);
    void askForAccess();

    Services s_;
    CalendarAccessPrompt* prompt_ = nullptr;
    std::vector<DumpItem> items_;
    bool autoPinToday_ = true;
    bool calendarAuthorized_ = false;
    bool calendarDenied_ = false;
    int uiTab_ = 0;
    Date uiMonthAnchor_;
    Date uiSelectedDay_;
    QString uiNewEventDraft_;
    std::map<QString, QString> uiCoachAnswers_;
    std::optional<QString> uiEditingEvent_;
    QString uiEditText_;
    JournalPeriod uiJournalPeriod_ = JournalPeriod::Morning;
    bool uiShowHabitProgress_ = false;
    bool loading_ = false;
    bool askPending_ = false;
};

}  // namespace nb
