#pragma once
// Small value types shared by the planner's stores and screens.

#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "platform/Json.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace nb {

// Where a brain dump entry is filed. There is no horizon for today.
enum class DumpHorizon { Week, Month, Beyond };
inline constexpr std::array<DumpHorizon, 3> allDumpHorizons{DumpHorizon::Week, DumpHorizon::Month, DumpHorizon::Beyond};
QString rawText(DumpHorizon h);   // "week", "month", "beyond"
QString label(DumpHorizon h);     // "This Week", "This Month", "Beyond"
std::optional<DumpHorizon> dumpHorizonFromRaw(const QString& raw);

// The two journal pages.
enum class JournalPeriod { Morning, Night };
QString rawText(JournalPeriod p);  // "morning", "night"

// A calendar event as the planner sees it; never stored.
struct PlannerEvent {
    QString id;
    QString title;  // "(no title)" when the event has none
    Date start;
    Date end;       // the start when the event has no end
    bool isAllDay = false;
    QColor calendarColor;  // the system blue when the calendar has none
    bool isEditable = false;

    // "all-day", or the start as "h:mm a" lower-cased ("9:05 am").
    QString timeLabel(const DateContext& context) const;
    static QColor systemBlue();
    bool operator==(const PlannerEvent&) const = default;
};

// Spaces and tabs trimmed from both ends; line breaks stay (the planner's blank test).
QString trimSpacesAndTabs(const QString& s);
inline bool isBlank(const QString& s) { return trimSpacesAndTabs(s).isEmpty(); }

// White space other than line breaks trimmed from both ends.
QString trimExceptLineBreaks(const QString& s);
// The text split at line breaks (LF, CR, U+2028, U+2029); empty pieces are kept.
QStringList splitLines(const QString& s);
// Lower-cased, then trimmed of white space and line breaks: the key suggestions compare by.
QString normalizedKey(const QString& s);

// The ordinal of the date's local day within its era (the era's first day is 1), the number
// that daily rotations of prompts step by.
long long dayOrdinal(const DateContext& context, Date date);
// The entry of a rotating pool of `size` shown today: (ordinal + offset) mod size; 0 for an empty pool.
int rotationIndex(long long ordinal, long long offset, int size);

}  // namespace nb
