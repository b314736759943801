#pragma once
// The realm's own settings: the gate's threshold, rest days, what the Oracle may read, the
// character, the guide and the realm's sounds. Every control writes through at once.

#include "realm/QuestDirectorMemory.h"
#include "realm_gate/GateServices.h"
#include "realm_gate/GateStart.h"
#include "ui/ScreenModel.h"

#include <array>
#include <functional>

namespace nb {

struct RestDayChip {
    int weekday = 1;  // 1 = Sunday … 7 = Saturday
    QString name;
    bool rest = false;
    bool operator==(const RestDayChip&) const = default;
};

struct RealmSettingsState {
    double pct = 0.67;        // the threshold as the slider shows it
    double sliderValue = 0.67;  // pct held inside the slider's range
    QString thresholdLabel;   // "Threshold: 67 manna a day"
    std::array<RestDayChip, 7> days;
    bool readsHistory = true;
    bool readsNotes = true;
    bool wantsGuidance = false;
    bool sounds = false;
    bool operator==(const RealmSettingsState&) const = default;
};

class RealmSettings : public ui::ScreenModel<RealmSettingsState> {
public:
    static constexpr double sliderMin = 0.25;
    static constexpr double sliderMax = 1.0;

    RealmSettings(GateServices gate, const SettingsStart& start, QObject* parent = nullptr);

    static QString thresholdLabel(double pct);

    // The slider moved: the value is stored as it is.
    void setThreshold(double pct);
    void toggleRestDay(int weekday);
    void setReadsHistory(bool on);
    void setReadsNotes(bool on);
    void setWantsGuidance(bool on);
    void setSounds(bool on);
    // "Start a guided quest now".
    void startGuidedQuest();

protected:
    RealmSettingsState compute() const override;

private:
    GateServices gate_;
    double pct_;
    QStringList dayNames_;
    DirectorMemory memory_;  // the realm's sounds switch, kept with the quest director's values
};

}  // namespace nb
