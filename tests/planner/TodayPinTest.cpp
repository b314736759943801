// The today-schedule note: created, rewritten and removed by the planner as the calendar, the
// switch and the day change.
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

using test::Backend;
using test::PlannerRig;

// Drives the planner on a fake calendar and a fixed clock, then reads the resulting note back from
// the note store. Events created through the planner show up in the note at once. Changes made
// elsewhere arrive by the fake's changed signal and wait for the main queue, while a new day is
// picked up by refreshTodayPin(). todayNote() returns a pointer into the store's list, so the
// tests fetch it again after each change.
const WallNote* todayNote(const NoteStore& notes) {
    for (const WallNote& n : notes.notes())
        if (n.isSystemKind(noteKind::todaySchedule)) return &n;
    return nullptr;
}

// Reduces a note to its texts and ticks in list order, so one comparison covers content, sorting
// and done state.
std::vector<std::pair<QString, bool>> lines(const WallNote& note) {
    std::vector<std::pair<QString, bool>> out;
    for (const ChecklistItem& i : note.items) out.push_back({i.text, i.done});
    return out;
}

// Counts all posts since the rig was built, so a caller has to compare against an earlier count.
int customizationPosts(const PlannerRig& rig) { return int(rig.posts.names().count(notify::customizationChanged.name)); }

TEST(TodayPinTest, TodaysEventsBecomeANoteInTheTopRight) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    planner.createEvent(QStringLiteral("Standup"), rig.today(9, 30), false, 30);  // over at 10:00
    // Created second but listed first: all-day events go above timed ones and carry no time in
    // their text.
    planner.createEvent(QStringLiteral("Holiday"), rig.today(0), true, 60);
    planner.createEvent(QStringLiteral("Lunch"), rig.today(12, 15), false, 60);
    planner.createEvent(QStringLiteral("Tomorrow"), rig.at(2026, 3, 5, 9), false, 60);

    const WallNote* note = todayNote(*rig.notes);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, QStringLiteral("Today \u00B7 Wed Mar 4"));
    EXPECT_EQ(note->slot, 2);
    EXPECT_EQ(note->size, 1);
    EXPECT_TRUE(note->isChecklist);
    EXPECT_FALSE(note->hasFreePosition());
    EXPECT_FALSE(note->reminder);
    // A line is ticked once its event has ended. At 11:00 Standup is over, while Lunch runs until
    // 13:15.
    EXPECT_EQ(lines(*note), (std::vector<std::pair<QString, bool>>{
                                {QStringLiteral("Holiday"), false},
                                {QStringLiteral("9:30 am  Standup"), true},
                                {QStringLiteral("12:15 pm  Lunch"), false}}));
    EXPECT_EQ(rig.notes->notes().size(), 1u);
}

TEST(TodayPinTest, WithoutAccessTheNoteGoes) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    planner.createEvent(QStringLiteral("Standup"), rig.today(9, 30), false, 30);
    ASSERT_TRUE(todayNote(*rig.notes));
    rig.grantAccess(false);
    // The planner must notice the revoked access first, so that the refresh after it runs without
    // a calendar.
    planner.refreshAuthState();
    planner.refreshTodayPin();
    EXPECT_FALSE(todayNote(*rig.notes));
    EXPECT_TRUE(rig.notes->notes().empty());
}

TEST(TodayPinTest, DeletingTheNoteTurnsThePinOffForGood) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    planner.createEvent(QStringLiteral("Standup"), rig.today(9, 30), false, 30);
    ASSERT_TRUE(todayNote(*rig.notes));
    // Deleting through the store stands for the user's own deletion, which the planner takes as
    // switching the pin off.
    rig.notes->deleteNote(todayNote(*rig.notes)->id);
    EXPECT_FALSE(todayNote(*rig.notes));
    EXPECT_FALSE(planner.autoPinToday());
    EXPECT_EQ(rig.defaults->value(PlannerStore::autoPinTodayKey), DefaultsValue(false));

    // A new event, a calendar change and a direct refresh would each bring the note back if the
    // switch were still on.
    planner.createEvent(QStringLiteral("Later"), rig.today(17), false, 30);
    emit rig.fake->changed();
    rig.queue.runPending();
    planner.refreshTodayPin();
    EXPECT_FALSE(todayNote(*rig.notes));
    // A reopened planner reads the stored switch, so the choice outlasts the session.
    EXPECT_FALSE(rig.reopen()->autoPinToday());
}

TEST(TodayPinTest, TheLastEventDeletedElsewhereTakesTheNoteAway) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    QString id = *planner.createEvent(QStringLiteral("Standup"), rig.today(9, 30), false, 30);
    ASSERT_TRUE(todayNote(*rig.notes));
    // Bypasses the planner, which learns of the deletion through the signal emitted next.
    rig.fake->deleteElsewhere(id);
    emit rig.fake->changed();
    EXPECT_TRUE(todayNote(*rig.notes));  // not before the main queue runs
    rig.queue.runPending();
    EXPECT_FALSE(todayNote(*rig.notes));
}

TEST(TodayPinTest, ARewriteKeepsWhatTheUserChangedAndSavesThreeTimes) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    planner.createEvent(QStringLiteral("Standup"), rig.today(9, 30), false, 30);
    // The id is copied out because it must still be valid for comparison after the note is
    // rewritten.
    QUuid id = todayNote(*rig.notes)->id;
    rig.notes->moveNote(id, 0.2, 0.7);
    std::vector<WallNote> notes = rig.notes->notes();
    notes[0].colorIndex = 3;
    notes[0].hiddenOnDesktop = true;
    notes[0].items[0].done = false;  // a tick by hand lasts until the next refresh
    rig.notes->setNotes(notes);

    // Taken after the edits above, so that their own posts are not counted.
    int before = customizationPosts(rig);
    planner.refreshTodayPin();
    EXPECT_EQ(customizationPosts(rig), before + 3);
    const WallNote* note = todayNote(*rig.notes);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->id, id);
    EXPECT_EQ(note->posX, 0.2);
    EXPECT_EQ(note->posY, 0.7);
    EXPECT_EQ(note->colorIndex, 3);
    EXPECT_TRUE(note->hiddenOnDesktop);
    // The tick is worked out again from the clock: Standup ended at 10:00, so it is done.
    EXPECT_TRUE(note->items[0].done);
}

TEST(TodayPinTest, AnEventFromLastNightComesFirstWithItsOwnStart) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    planner.createEvent(QStringLiteral("Breakfast"), rig.today(8), false, 30);
    // 22:00 plus 750 minutes reaches into today, so the event belongs to today's list. Sorting is
    // by real start, which puts it above Breakfast although it was created later.
    planner.createEvent(QStringLiteral("Night shift"), rig.at(2026, 3, 3, 22), false, 12 * 60 + 30);  // ends 10:30
    EXPECT_EQ(lines(*todayNote(*rig.notes)), (std::vector<std::pair<QString, bool>>{
                                                 {QStringLiteral("10:00 pm  Night shift"), true},
                                                 {QStringLiteral("8:00 am  Breakfast"), true}}));
}

TEST(TodayPinTest, TheNextDayRewritesOrRemovesTheNote) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    planner.createEvent(QStringLiteral("Today"), rig.today(14), false, 30);
    planner.createEvent(QStringLiteral("Thursday"), rig.at(2026, 3, 5, 14), false, 30);
    // Thirty seconds past midnight is enough for the 4th's event to drop out and the 5th's to take
    // its place.
    rig.clock.set(rig.at(2026, 3, 5, 0, 0, 30));
    planner.refreshTodayPin();
    ASSERT_TRUE(todayNote(*rig.notes));
    EXPECT_EQ(todayNote(*rig.notes)->text, QStringLiteral("Today \u00B7 Thu Mar 5"));
    EXPECT_EQ(lines(*todayNote(*rig.notes)).front().first, QStringLiteral("2:00 pm  Thursday"));
    // No event falls on 6 March, so the note is removed rather than left empty.
    rig.clock.set(rig.at(2026, 3, 6, 0, 1));
    planner.refreshTodayPin();
    EXPECT_FALSE(todayNote(*rig.notes));
}

TEST(TodayPinTest, OnlyTheFirstMarkedNoteIsManaged) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    std::vector<WallNote> notes(2);
    notes[0].systemKind = noteKind::todaySchedule;
    notes[1].systemKind = noteKind::todaySchedule;
    rig.notes->setNotes(notes);
    planner.refreshTodayPin();  // nothing today: the first goes, the second stays
    ASSERT_EQ(rig.notes->notes().size(), 1u);
    // The local vector still holds both notes, so the survivor can be identified by its id.
    EXPECT_EQ(rig.notes->notes()[0].id, notes[1].id);
}

}  // namespace
}  // namespace nb
