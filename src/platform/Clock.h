#pragma once
// Instants and the injected clock.

#include <cmath>

namespace nb {

// An instant, stored as seconds since 2001-01-01 00:00:00 UTC (the stored-date epoch).
struct Date {
    double sinceReference = 0;

    static constexpr double unixOffset = 978307200.0;  // 2001-01-01 in seconds since 1970
    static Date fromUnix(double seconds) { return Date{seconds - unixOffset}; }
    double unixSeconds() const { return sinceReference + unixOffset; }
    // False for the infinities and NaN a stored or computed date may hold: no instant at all.
    bool isFinite() const { return std::isfinite(sinceReference); }

    Date operator+(double seconds) const { return Date{sinceReference + seconds}; }
    Date operator-(double seconds) const { return Date{sinceReference - seconds}; }
    double operator-(Date other) const { return sinceReference - other.sinceReference; }
    // Spelled out rather than defaulted with <=>: Qt's moc cannot parse <compare>.
    bool operator==(const Date& o) const { return sinceReference == o.sinceReference; }
    bool operator!=(const Date& o) const { return sinceReference != o.sinceReference; }
    bool operator<(const Date& o) const { return sinceReference < o.sinceReference; }
    bool operator<=(const Date& o) const { return sinceReference <= o.sinceReference; }
    bool operator>(const Date& o) const { return sinceReference > o.sinceReference; }
    bool operator>=(const Date& o) const { return sinceReference >= o.sinceReference; }
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual Date now() const = 0;

    // The system's wall clock.
    static Clock& system();
};

// A clock that stands still until told otherwise (tests).
class FixedClock : public Clock {
public:
    explicit FixedClock(Date at = {}) : at_(at) {}
    Date now() const override { return at_; }
    void set(Date at) { at_ = at; }
    void advance(double seconds) { at_ = at_ + seconds; }

private:
    Date at_;
};

}  // namespace nb
