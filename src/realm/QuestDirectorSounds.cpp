// The realm's short sounds. The desktop has no named system sounds to match them, so every one
// rings the window system's bell.

#include "realm/QuestDirector.h"

#include <QApplication>

namespace nb {
namespace {

class BellSounds : public RealmSounds {
public:
    void play(const QString&) override {
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
    }
};

}  // namespace

RealmSounds& RealmSounds::system() {
    static BellSounds sounds;
    return sounds;
}

}  // namespace nb
