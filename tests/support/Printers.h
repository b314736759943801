#pragma once
// GoogleTest printers for the Qt and platform types tests compare, so a failure shows the value
// ("hello", 2026-03-14T09:30:00Z, 10,20 30x40) rather than raw bytes.

#include "platform/Clock.h"

#include <QColor>
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << p.x() << ',' << p.y(); }
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << 'x' << s.height(); }
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
inline void PrintTo(const QColor& c, std::ostream* os) { *os << c.name(QColor::HexArgb).toStdString(); }

namespace nb {
inline void PrintTo(const Date& d, std::ostream* os) {
    *os << QDateTime::fromMSecsSinceEpoch(qint64(d.unixSeconds() * 1000), QTimeZone::utc())
               .toString(Qt::ISODateWithMs)
               .toStdString();
}
}  // namespace nb
