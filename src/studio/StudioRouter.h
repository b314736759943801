#pragma once
// The studio window's navigation: a stack of screens, bottom first, the last one on display, and the
// two models that must outlive any one screen (the generator's and the export screen's), so a
// configured session and an attached soundtrack survive leaving a screen and closing the window.
//
// One router per application, made by the composition root and kept until the process ends; the
// stack lives in memory only. Its bottom element stays the generator: show() only cuts back to a
// screen it finds, and pop() never removes the last element. Main thread only.

#include "export/ExportModel.h"
#include "sound/BinauralModel.h"
#include "studio/StudioScreen.h"

#include <QObject>

#include <memory>
#include <utility>
#include <vector>

namespace nb {

class StudioRouter : public QObject {
    Q_OBJECT
public:
    // The generator tells the hub when its frequency library opens or closes (none: nobody hears it) and
    // plays through `output` (none: the default device) on `queue`'s timers.
    explicit StudioRouter(MainQueue& queue, NotificationHub* hub = nullptr,
                          std::unique_ptr<AudioOutput> output = nullptr, QObject* parent = nullptr);

    const std::vector<StudioScreen>& stack() const { return stack_; }
    // The screen on display: the top of the stack (the generator for an empty stack).
    StudioScreen current() const;

    // Goes to the screen: cuts the stack back to it when it is stacked, else puts it on top.
    // The screen already on display changes nothing.
    void show(StudioScreen screen);
    // Puts the screen on top unless it is already on display; never cuts back.
    void push(StudioScreen screen);
    // Removes the top screen while two or more are stacked.
    void pop();

    // Shows the settings screen and asks it to open its notes and scene studio. The screen takes the
    // request when it is displayed, at once when it already is; leaving the settings screen first
    // drops the request.
    void openNotesStudio();
    // True once for each request: the settings screen's answer to notesStudioRequested.
    bool takeNotesStudioRequest() { return std::exchange(notesStudioRequest_, false); }

    BinauralModel& binaural() { return binaural_; }
    // The export model (the spelling "export" is taken by the language).
    ExportModel& exportModel() { return export_; }

signals:
    // The stack was written.
    void stackChanged();
    // openNotesStudio was called.
    void notesStudioRequested();

private:
    void stackWritten();

    std::vector<StudioScreen> stack_{StudioScreen::binaural};
    bool notesStudioRequest_ = false;
    BinauralModel binaural_;
    ExportModel export_;
};

}  // namespace nb
