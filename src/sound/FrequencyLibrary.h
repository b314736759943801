#pragma once
// The library of 100 named frequencies the generator offers: beat-range rows (0.5 to 40 Hz) and audible
// tones (108 to 10,000 Hz), each with a one-line description. Constant; rows are identified by id.

#include <QString>

#include <optional>
#include <vector>

namespace nb {

struct LibraryFreq {
    int id;      // 1 … 100, in table order
    double hz;
    QString name;
    QString desc;
    bool operator==(const LibraryFreq&) const = default;
};

struct FrequencyLibrary {
    // Every row, in id order; built once, on first use.
    static const std::vector<LibraryFreq>& all();
    // The row with the id, if there is one.
    static std::optional<LibraryFreq> byId(int id);
};

}  // namespace nb
