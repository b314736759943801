#pragma once
// The gate screens that are one column of rows: the intro with its doors and saved games, the
// campaign's status, binding a written list, the reading and the campaign's summary with its shelf.
// Each computes its rows from the stores on every change; the doors act through the route model,
// the stores and the gate's hooks.

#include "realm_gate/GateRows.h"
#include "realm_gate/GateServices.h"
#include "ui/ScreenModel.h"

#include <QUuid>

namespace nb {

// The campaigns put aside, newest first; a click resumes one.
GateRows savedGamesRows(const GateServices& gate);

class GateRowScreen : public ui::ScreenModel<GateRows> {
public:
    explicit GateRowScreen(GateServices gate, QObject* parent = nullptr);

protected:
    // The stores whose changes redraw the screen.
    void watchCampaigns();
    void watchNotesAndQuests();

    GateServices gate_;
};

// Who walks, the four doors and the saved games.
class IntroScreen : public GateRowScreen {
public:
    explicit IntroScreen(GateServices gate, QObject* parent = nullptr);

protected:
    GateRows compute() const override;
};

// Where the running campaign stands and the ways on.
class CampaignStatusScreen : public GateRowScreen {
public:
    static constexpr int awayDays = 2;  // the away line shows from this many days
    explicit CampaignStatusScreen(GateServices gate, QObject* parent = nullptr);

protected:
    GateRows compute() const override;

private:
    void groupNoCampaign(GateRows& rows) const;
    void groupFinished(GateRows& rows) const;
    void groupRunning(GateRows& rows) const;
};

// The checklist notes not walked yet; one click binds one as a quest.
class BindListScreen : public GateRowScreen {
public:
    explicit BindListScreen(GateServices gate, QObject* parent = nullptr);
    void bind(const QUuid& noteID) const;

protected:
    GateRows compute() const override;
};

// The Oracle's reading and the way into the guide.
class ReadingScreen : public GateRowScreen {
public:
    explicit ReadingScreen(GateServices gate, QObject* parent = nullptr);

protected:
    GateRows compute() const override;
};

// The finished campaign's summary, the lists to shelve and the next cycle.
class SummaryScreen : public GateRowScreen {
public:
    explicit SummaryScreen(GateServices gate, QObject* parent = nullptr);
    // Retires the list's active quest (as a shelving) and marks the note as shelved.
    void automate(const QUuid& noteID) const;

protected:
    GateRows compute() const override;
};

}  // namespace nb
