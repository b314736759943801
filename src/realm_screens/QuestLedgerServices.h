#pragma once
// What the Quest Ledger, its quest cards and their task rows are built from: the notes store and
// the quest store they read and change, the hub they post on, the clock and calendar, and the two
// hooks through which they reach the banner and the wallpaper.

#include "notes/NoteStore.h"
#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "platform/Notifications.h"
#include "realm/QuestStore.h"

#include <QString>

#include <functional>

namespace nb {

struct QuestLedgerServices {
    NoteStore& notes;
    QuestStore& quests;
    NotificationHub& hub;
    const Clock& clock;
    const DateContext& dates;
    // Speaks a line in the banner as the Zizadoruv, without actions.
    std::function<void(const QString& line)> speak;
    // Shows a realm scene on every wallpaper.
    std::function<void(int scene)> focusMap;
};

}  // namespace nb
