#pragma once
// The guide's areas of life: the question the Zizadoruv asks about each and the suggestions he
// offers for every later answer of the interview. A fixed table; every text reaches the user as
// written.

#include <QString>
#include <QStringList>

#include <vector>

namespace nb {

struct GuideDomain {
    QString id;        // lower-case key; the area's identity in lists
    QString title;     // the name on its tile
    QString icon;      // symbol drawn beside the title
    QString probe;     // asked at the goal phase
    QStringList goals; // three suggested aims
    QStringList steps; // three suggested steps, copied into an empty step list
    QString practice;  // the suggested Keep Doing habit, copied into an empty practice
    int practiceDays = 3;  // suggested days per week, always copied
    QStringList stops; // two suggested things to stop

    bool operator==(const GuideDomain&) const = default;

    // The seven areas in the order of the area grid.
    static const std::vector<GuideDomain>& all();
};

}  // namespace nb
