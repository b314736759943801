/*
 * Keeps the studio's screen stack and a one-shot request for the notes sheet. Stack changes end in
 * stackWritten, which drops the request once another screen is on top.
 */
#include "studio/StudioRouter.h"

#include <algorithm>

namespace nb {

StudioRouter::StudioRouter(MainQueue& queue, NotificationHub* hub, std::unique_ptr<AudioOutput> output,
                           QObject* parent)
    : QObject(parent), binaural_(std::move(output), queue, hub), export_(queue) {}

StudioScreen StudioRouter::current() const { return stack_.empty() ? StudioScreen::binaural : stack_.back(); }

void StudioRouter::show(StudioScreen screen) {
    if (current() == screen) return;
    // From the top down: the screen's highest place in the stack is the one cut back to.
    const auto found = std::find(stack_.rbegin(), stack_.rend(), screen);
    // base() points one past the match, so the match stays: showing settings on binaural,
    // settings, quickKeys erases only quickKeys.
    if (found != stack_.rend())
        stack_.erase(found.base(), stack_.end());
    else
        stack_.push_back(screen);
    stackWritten();
}

void StudioRouter::push(StudioScreen screen) {
    if (current() == screen) return;
    stack_.push_back(screen);
    stackWritten();
}

void StudioRouter::pop() {
    if (stack_.size() < 2) return;
    stack_.pop_back();
    stackWritten();
}

void StudioRouter::openNotesStudio() {
    show(StudioScreen::settings);
    // Set before the signal, so a listener that takes the request at once finds it.
    notesStudioRequest_ = true;
    emit notesStudioRequested();
}

void StudioRouter::stackWritten() {
    if (current() != StudioScreen::settings) notesStudioRequest_ = false;
    emit stackChanged();
}

}  // namespace nb
