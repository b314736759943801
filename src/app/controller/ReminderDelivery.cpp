/*
 * Turns due note reminders and plain messages into notices that all leave through post. The first
 * one asks for permission and is sent from the reply if that is granted; later ones go straight to
 * the notifier.
 */
#include "app/controller/ReminderDelivery.h"

#include "notes/NoteStore.h"

#include <QPointer>

namespace nb {

namespace {

// The body of a reminder: the note's text; for a checklist with an empty title its first line.
QString reminderBody(const WallNote& note) {
    QString body = note.text;
    // A checklist whose title and first item are both empty still ends up with the stock sentence
    // below.
    if (body.isEmpty() && note.isChecklist && !note.items.empty()) body = note.items.front().text;
    if (body.isEmpty()) body = QStringLiteral("You have a note reminder.");
    return body;
}

}  // namespace

ReminderDelivery::ReminderDelivery(NoteStore& notes, ReminderNotifier& notifier, QObject* parent)
    : QObject(parent), notes_(notes), notifier_(notifier) {}

void ReminderDelivery::sweep(Date now) {
    for (const WallNote& note : notes_.fireDueReminders(now)) deliver(note);
}

void ReminderDelivery::deliver(const WallNote& note) {
    post({note.id.toString(QUuid::WithoutBraces).toUpper(), QStringLiteral("Nimbrelune reminder"), reminderBody(note)});
}

void ReminderDelivery::tell(const QString& text) { post({QString(), QStringLiteral("Nimbrelune"), text}); }

void ReminderDelivery::post(const ReminderNotice& notice) {
    if (permissionAsked_) {
        notifier_.post(notice);
        return;
    }
    // Set before the request goes out, so a sweep that delivers several notes asks just once.
    permissionAsked_ = true;
    QPointer<ReminderDelivery> self(this);
    notifier_.requestPermission([self, notice](bool granted) {
        if (self && granted) self->notifier_.post(notice);
    });
}

}  // namespace nb
