#pragma once
// The notes' reminders as the desktop shows them: every sweep fires the reminders that are due in
// the notes store and hands each fired note to the desktop's notification service. Permission is
// asked once, with the first reminder; that reminder follows when it is granted. The same way tells
// the user why a note a quick key asked for was not added. Main thread only.

#include "app/controller/ShellServices.h"
#include "platform/Clock.h"

#include <QObject>

namespace nb {

class NoteStore;
struct WallNote;

// A QObject only so that the permission answer can hold it weakly.
class ReminderDelivery : public QObject {
public:
    ReminderDelivery(NoteStore& notes, ReminderNotifier& notifier, QObject* parent = nullptr);

    // Fires what is due at `now` and delivers it.
    void sweep(Date now);
    // A notice of the program's own ("Nimbrelune") with the text.
    void tell(const QString& text);

private:
    void deliver(const WallNote& note);
    void post(const ReminderNotice& notice);

    NoteStore& notes_;
    ReminderNotifier& notifier_;
    bool permissionAsked_ = false;
};

}  // namespace nb
