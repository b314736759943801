#pragma once
// Notes of three short lines at random places, in eight colours and four sizes, the same every run: what
// the note benches seed (tools/agent-bench/run seeds the same).
#include "notes/NoteRecords.h"

#include <QStringList>

#include <random>
#include <vector>

namespace nb::bench {

inline std::vector<nb::WallNote> seededNotes(int count) {
    std::mt19937 random(34);
    const QStringList words = QStringLiteral("rain lamp garden river tea letter window bicycle market paint seed "
                                             "lantern harbour")
                                  .split(QLatin1Char(' '));
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto line = [&] {
        QStringList out;
        for (int i = pick(3, 6); i > 0; --i) out << words[pick(0, int(words.size()) - 1)];
        return out.join(QLatin1Char(' '));
    };
    std::uniform_real_distribution<double> place(0.05, 0.95);
    std::vector<nb::WallNote> notes;
    notes.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        nb::WallNote& n = notes[std::size_t(i)];
        n.text = QStringLiteral("%1\n%2\n%3 %4").arg(line(), line(), line()).arg(i);
        n.slot = pick(0, 8);
        n.size = pick(0, 3);
        n.colorIndex = pick(0, 7);
        n.posX = place(random);
        n.posY = place(random);
    }
    return notes;
}

}  // namespace nb::bench
