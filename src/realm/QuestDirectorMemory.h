#pragma once
// The small values the quest director keeps in the defaults domain between launches: the quests
// whose half-way line was spoken, the time-boxes announced as run out, the daily streak, whether a
// celebration may switch the wallpaper, and a few realm settings it reads. Plain defaults values
// (Booleans, integers, arrays of UUID strings), read afresh at every use.

#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <set>

namespace nb {

class DirectorMemory {
public:
    static inline const QString introKey = QStringLiteral("nimbrelune_wk_intro");
    static inline const QString midKey = QStringLiteral("nimbrelune_wk_mid");
    static inline const QString firedKey = QStringLiteral("nimbrelune_wk_fired");
    static inline const QString celebrateKey = QStringLiteral("nimbrelune_wk_celebrate");
    static inline const QString streakKey = QStringLiteral("nimbrelune_wk_streak");
    static inline const QString streakDayKey = QStringLiteral("nimbrelune_wk_streak_day");
    static inline const QString rainPlaysKey = QStringLiteral("nimbrelune_rain_plays");
    static inline const QString soundsKey = QStringLiteral("nimbrelune_wk_sounds");
    static inline const QString characterKey = QStringLiteral("nimbrelune_character");

    DirectorMemory(Defaults& defaults, const DateContext& dates) : defaults_(defaults), dates_(dates) {}

    // The first introduction has been given (absent: false).
    bool introGiven() const;
    void setIntroGiven();

    // Quests whose half-way line has been spoken.
    std::set<QUuid> promptedMid() const { return uuidSet(midKey); }
    void setPromptedMid(const std::set<QUuid>& ids) { writeUuidSet(midKey, ids); }
    // Checklist items whose time-box has been announced as run out.
    std::set<QUuid> firedTimers() const { return uuidSet(firedKey); }
    void setFiredTimers(const std::set<QUuid>& ids) { writeUuidSet(firedKey, ids); }
    // Items whose time-box was started or stopped: their next run-out is announced again.
    void forgetFired(const std::set<QUuid>& ids);

    // A celebration may switch the wallpaper; true unless a Boolean false is stored.
    bool celebrateOnDesktop() const;

    // Days in a row with a tick (0 when absent).
    std::int64_t streak() const;
    // Counts the first tick of a local day: one more after a ticking yesterday, else 1 (a longer
    // streak is kept after a gap).
    void bumpStreak(Date now);
    // The stored form of a day: ISO 8601 in UTC to the second ("2024-03-30T23:00:00Z") of its start.
    QString dayText(Date now) const;

    std::int64_t rainPlays() const;
    void setRainPlays(std::int64_t plays) { defaults_.set(rainPlaysKey, DefaultsValue(plays)); }
    // The realm's sounds, switched in the realm settings (absent: off).
    bool soundsOn() const;
    void setSoundsOn(bool on) { defaults_.set(soundsKey, on); }
    // The character chosen in the realm gate: 0 Fen, 1 Corva (absent: 0).
    std::int64_t character() const;
    // Written by the gate, which keeps no director memory of its own.
    static void setCharacter(Defaults& defaults, std::int64_t character) {
        defaults.set(characterKey, DefaultsValue(character));
    }

private:
    // Strings that do not parse as UUIDs are skipped; a value that is not an array reads as empty.
    std::set<QUuid> uuidSet(const QString& key) const;
    // Writes the whole set; a stored value that is not an array of strings is first set aside
    // under key + "_corrupt".
    void writeUuidSet(const QString& key, const std::set<QUuid>& ids);

    Defaults& defaults_;
    const DateContext& dates_;
};

}  // namespace nb
