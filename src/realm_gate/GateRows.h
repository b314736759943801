#pragma once
// Most gate screens are one column of a few kinds of rows: the Zizadoruv's lines, doors, section
// labels and dividers. Their models compute the rows; one view draws any column of them.

#include <QString>

#include <functional>
#include <vector>

namespace nb {

struct GateRow {
    enum class Kind {
        wiz,       // a line the Zizadoruv speaks
        door,      // a button with a title and a subtitle
        label,     // a section label
        divider,   // the ornament divider; `emphasis` adds space above it
        picker,    // the character picker
        closing,   // a closing line, italic and centred
        privacy,   // a caption with a lock before it
        caption,   // a short explanation
        card,      // a block of text in a bordered card
        shelf,     // a list's title with a "Shelve" button
    };
    Kind kind = Kind::wiz;
    QString text;      // the line, the door's title, the label
    QString subtitle;  // a door's subtitle
    bool emphasis = false;  // a primary door, a prominent label, a divider with space above
    QString key;       // identifies a row among its kind (a saved game's or a note's id)
    std::function<void()> act;  // a door's or a shelf row's action
    QString symbol;    // a symbol before a label

    bool operator==(const GateRow& o) const {
        return kind == o.kind && text == o.text && subtitle == o.subtitle && emphasis == o.emphasis && key == o.key &&
               symbol == o.symbol;
    }
};

using GateRows = std::vector<GateRow>;

inline GateRow wizRow(QString text) { return {GateRow::Kind::wiz, std::move(text)}; }
inline GateRow doorRow(QString title, QString subtitle, bool primary, std::function<void()> act, QString key = {}) {
    return {GateRow::Kind::door, std::move(title), std::move(subtitle), primary, std::move(key), std::move(act)};
}
inline GateRow labelRow(QString text, bool prominent, QString symbol = {}) {
    return {GateRow::Kind::label, std::move(text), {}, prominent, {}, {}, std::move(symbol)};
}
inline GateRow dividerRow(bool spaced = false) { return {GateRow::Kind::divider, {}, {}, spaced}; }

}  // namespace nb
