#pragma once
// Date pickers over instants (Date) read in a DateContext's time zone and week rule.
//
// CompactDatePicker is a one-line field with the date and the hour with minutes (at most 200
// wide); GraphicalDatePicker is a month calendar with a time field under it. Both follow the
// binder's shape: value(), a quiet setValue(), and edited(Date) for the user's own changes.

#include "platform/DateContext.h"

#include <QWidget>

class QCalendarWidget;
class QDateTimeEdit;
class QTimeEdit;

namespace nb::ui {

class CompactDatePicker : public QWidget {
    Q_OBJECT
public:
    explicit CompactDatePicker(const DateContext& dates, QWidget* parent = nullptr);
    Date value() const { return value_; }
    void setValue(Date date);

signals:
    void edited(Date date);

private:
    const DateContext& dates_;
    QDateTimeEdit* edit_;
    Date value_;
    bool setting_ = false;
};

class GraphicalDatePicker : public QWidget {
    Q_OBJECT
public:
    explicit GraphicalDatePicker(const DateContext& dates, QWidget* parent = nullptr);
    Date value() const { return value_; }
    void setValue(Date date);

signals:
    void edited(Date date);

private:
    void userChanged();

    const DateContext& dates_;
    QCalendarWidget* calendar_;
    QTimeEdit* time_;
    Date value_;
    bool setting_ = false;
};

}  // namespace nb::ui
