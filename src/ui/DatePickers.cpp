/*
 * Converts an instant to wall time in the context's zone for Qt's own editors, and converts what
 * they hold back to an instant after an edit. Qt's change signals fire for programmatic changes
 * too, so setValue() raises setting_ around its writes and the signal handlers return while it is
 * up. Past that check, they recompute value_ and emit edited(). The context is kept by reference,
 * so it must outlive the pickers.
 */
#include "ui/DatePickers.h"

#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLocale>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QToolButton>
#include <QTimeZone>
#include <QVBoxLayout>

namespace nb::ui {
namespace {

// Local wall time of an instant in the context's zone, and back (to the minute, as the pickers show).
QDateTime wallTime(const DateContext& dates, Date date) {
    // Only the hour and the minute go into the QTime, so 14:05:37 appears in an editor as
    // 14:05:00.
    const DateParts p = dates.parts(date);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute));
}
Date instant(const DateContext& dates, const QDate& day, const QTime& time) {
    return dates.date(DateParts{day.year(), day.month(), day.day(), time.hour(), time.minute()});
}

Qt::DayOfWeek firstDay(const DateContext& dates) {
    // DateContext counts 1 = Sunday … 7 = Saturday; Qt counts 1 = Monday … 7 = Sunday.
    const int w = dates.firstWeekday();
    // Sunday moves from 1 to 7 and the other days move down by one: Monday 2 becomes 1, Saturday 7
    // becomes 6.
    return Qt::DayOfWeek(w == 1 ? 7 : w - 1);
}

QLocale localeOf(const DateContext& dates) { return QLocale(dates.locale()); }

// The month bar in the dark scheme: quiet background, the kit's chevrons for the month arrows.
void styleNavigation(QCalendarWidget* calendar) {
    // The bar and its arrows are reachable only by the object names Qt gives them internally. The
    // null checks leave the stock look in place where a name is not found.
    if (auto* bar = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
        QPalette p = bar->palette();
        p.setColor(QPalette::Highlight, palette::raised);
        p.setColor(QPalette::HighlightedText, palette::primary);
        bar->setPalette(p);
    }
    const std::pair<const char*, const char*> arrows[] = {{"qt_calendar_prevmonth", "chevron.left"},
                                                          {"qt_calendar_nextmonth", "chevron.right"}};
    for (const auto& [objectName, symbol] : arrows)
        if (auto* button = calendar->findChild<QToolButton*>(QString::fromLatin1(objectName))) {
            button->setIcon(symbols::icon(QString::fromLatin1(symbol), palette::primary));
            button->setProperty(symbolProperty, QString::fromLatin1(symbol));
        }
}

}  // namespace

CompactDatePicker::CompactDatePicker(const DateContext& dates, QWidget* parent)
    : QWidget(parent), dates_(dates), edit_(new QDateTimeEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit_);
    setMaximumWidth(200);
    edit_->setFont(text::body.font());
    edit_->setLocale(localeOf(dates));
    edit_->setDisplayFormat(localeOf(dates).dateFormat(QLocale::ShortFormat) + QStringLiteral("  ") +
                            localeOf(dates).timeFormat(QLocale::ShortFormat));
    edit_->setPalette(darkPalette());
    // Filling the field before the connection below gives value_ and the field the same start
    // without a signal handler running.
    setValue(Date{});
    connect(edit_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& t) {
        if (setting_) return;
        // The instant is rebuilt from the whole field, so after an edit value_ is only as precise
        // as the minute.
        value_ = instant(dates_, t.date(), t.time());
        emit edited(value_);
    });
}

void CompactDatePicker::setValue(Date date) {
    // The instant is stored as given, not read back from the field, so value() does not lose what
    // the field can't show.
    value_ = date;
    setting_ = true;
    // dateTimeChanged is emitted inside this call, which is why raising the flag just around it is
    // enough.
    edit_->setDateTime(wallTime(dates_, date));
    setting_ = false;
}

GraphicalDatePicker::GraphicalDatePicker(const DateContext& dates, QWidget* parent)
    : QWidget(parent), dates_(dates), calendar_(new QCalendarWidget(this)), time_(new QTimeEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(calendar_);
    layout->addWidget(time_, 0, Qt::AlignLeft);
    setPalette(darkPalette());
    calendar_->setLocale(localeOf(dates));
    calendar_->setFirstDayOfWeek(firstDay(dates));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    calendar_->setGridVisible(false);
    calendar_->setFont(text::callout.font());
    styleNavigation(calendar_);
    // Weekend days in the same colour as the others: the dark scheme has no red days.
    QTextCharFormat weekday;
    weekday.setForeground(palette::primary);
    for (Qt::DayOfWeek d : {Qt::Saturday, Qt::Sunday}) calendar_->setWeekdayTextFormat(d, weekday);
    time_->setLocale(localeOf(dates));
    time_->setDisplayFormat(localeOf(dates).timeFormat(QLocale::ShortFormat));
    time_->setFont(text::body.font());
    setValue(Date{});
    connect(calendar_, &QCalendarWidget::selectionChanged, this, [this] { userChanged(); });
    connect(time_, &QTimeEdit::timeChanged, this, [this] { userChanged(); });
}

void GraphicalDatePicker::setValue(Date date) {
    value_ = date;
    const QDateTime wall = wallTime(dates_, date);
    // The two editors change one after the other. Without the flag, going from 3 May 09:00 to 7
    // June 18:30 would first report 7 June 09:00, the new day with the old time.
    setting_ = true;
    calendar_->setSelectedDate(wall.date());
    time_->setTime(wall.time());
    setting_ = false;
}

// Both editors' signals end here. The instant joins the calendar's day with the field's time, so
// picking another day keeps the time, and changing the time keeps the day.
void GraphicalDatePicker::userChanged() {
    if (setting_) return;
    value_ = instant(dates_, calendar_->selectedDate(), time_->time());
    emit edited(value_);
}

}  // namespace nb::ui
