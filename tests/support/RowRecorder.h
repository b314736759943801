#pragma once
// Records a store's row announcements in order, and prints them readably in failures.

#include "platform/RowChanges.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace nb {

inline std::string rowIdText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).left(8).toStdString(); }
inline std::string rowIdText(const QString& id) { return id.toStdString(); }

template <class Id>
void PrintTo(const RowChanges<Id>& changes, std::ostream* os) {
    auto list = [os](const char* name, const std::vector<Id>& ids) {
        *os << name << '[';
        for (std::size_t i = 0; i < ids.size(); ++i) *os << (i ? " " : "") << rowIdText(ids[i]);
        *os << "] ";
    };
    list("added", changes.added);
    list("changed", changes.changed);
    list("removed", changes.removed);
    *os << (changes.reordered ? "reordered" : "same order");
}

namespace test {

template <class Id>
struct RowRecorder {
    QObject receiver;
    std::vector<RowChanges<Id>> seen;

    template <class Sender, class Signal>
    RowRecorder(Sender* sender, Signal signal) {
        QObject::connect(sender, signal, &receiver, [this](const RowChanges<Id>& changes) { seen.push_back(changes); });
    }
    // What was announced since the last take(), and forgets it.
    std::vector<RowChanges<Id>> take() { return std::exchange(seen, {}); }
};

}  // namespace test
}  // namespace nb
