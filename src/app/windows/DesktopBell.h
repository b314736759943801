#pragma once
// The realm's sounds as the desktop plays them: the window system's bell, whatever the name (nothing
// without a widget application).

#include "realm/QuestDirector.h"

namespace nb {

class DesktopBell : public RealmSounds {
public:
    void play(const QString& name) override;
};

}  // namespace nb
