// Schedule proposals, wallpaper-note suggestions and the digest drawn from the user's text.
#include "PlannerTestSupport.h"

#include "planner/SuggestEngine.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

using test::PlannerRig;
using test::stamp;

// Fills a brain dump, wallpaper notes and a journal, then checks what the engine draws from them:
// fragments of text, schedule proposals, note suggestions and a digest. The ScheduleSuggest tests
// add the user's side, where refresh() collects proposals, toggles and edits adjust them, and
// confirm() turns the accepted ones into events, or into brain dump items when there is no
// calendar access. The clock stands at 11:00 on Wednesday 4 March 2026, so "tomorrow" in the
// expected values is 5 March.
struct SuggestRig : PlannerRig {
    std::unique_ptr<JournalStore> journal;
    std::unique_ptr<SuggestEngine> engine;
    explicit SuggestRig(bool granted = true) {
        make(granted, test::Backend::Fake);
        planner->setAutoPinToday(false);
        journal = std::make_unique<JournalStore>(*defaults, clock, dates, *planner);
        engine = std::make_unique<SuggestEngine>(*planner, *journal, *notes, *defaults);
    }
    // Worked out anew on each call, so a test can change the data and simply ask again.
    std::vector<SuggestProposal> proposals() { return engine->scheduleProposals(clock.now()); }
    std::vector<WallNoteSuggestion> suggestions() { return engine->wallNoteSuggestions(clock.now()); }
    // The store takes the whole list, so the helper copies the current notes, appends one and sets
    // them all. The new note is therefore the last one.
    void addTextNote(const QString& text) {
        std::vector<WallNote> all = notes->notes();
        WallNote n;
        n.text = text;
        all.push_back(n);
        notes->setNotes(all);
    }
    // Each pair is an item's text and whether it is ticked.
    void addChecklist(const QString& title, std::vector<std::pair<QString, bool>> items) {
        std::vector<WallNote> all = notes->notes();
        WallNote n;
        n.text = title;
        n.isChecklist = true;
        for (auto& [text, done] : items) n.items.emplace_back(text, done);
        all.push_back(n);
        notes->setNotes(all);
    }
};

std::vector<QString> titlesOf(const std::vector<SuggestProposal>& ps) {
    std::vector<QString> out;
    for (const SuggestProposal& p : ps) out.push_back(p.title);
    return out;
}

TEST(SuggestionsTest, FragmentsComeFromTheDumpTheNotesAndRecentNights) {
    SuggestRig r;
    // Entered first but expected second, since This Week comes before Beyond whatever the order of
    // entry. The spaces around the text are trimmed.
    const QUuid piano = r.planner->addItem(DumpHorizon::Beyond, QStringLiteral("  learn piano "));
    const QUuid taxes = r.planner->addItem(DumpHorizon::Week, QStringLiteral("taxes"));
    // Gets an event on the next line, and an item that is already scheduled yields no fragment.
    QUuid scheduled = r.planner->addItem(DumpHorizon::Week, QStringLiteral("scheduled one"));
    r.planner->schedule(scheduled, r.today(15), false);
    // A text note gives one fragment per line, trimmed, with the blank line skipped.
    r.addTextNote(QStringLiteral("line one\n\n  line two  "));
    // Only the open item becomes a fragment; neither the ticked one nor the checklist's title
    // does.
    r.addChecklist(QStringLiteral("list"), {{QStringLiteral("open"), false}, {QStringLiteral("ticked"), true}});
    std::vector<WallNote> all = r.notes->notes();
    all.push_back(WallNote{});
    all.back().text = QStringLiteral("system");
    // A note with a system kind is not the user's own text and is passed over.
    all.back().systemKind = noteKind::todaySchedule;
    r.notes->setNotes(all);
    r.journal->setText(JournalPeriod::Night, QStringLiteral("buy milk"), r.today(22));
    r.journal->setText(JournalPeriod::Night, QStringLiteral("call bob"), r.at(2026, 3, 3, 22));
    // Three days back is beyond the reach of the night pages, while tonight and yesterday both
    // count.
    r.journal->setText(JournalPeriod::Night, QStringLiteral("too old"), r.at(2026, 3, 1, 22));
    r.journal->setText(JournalPeriod::Morning, QStringLiteral("walk early"), r.today(7));

    std::vector<Fragment> f = r.engine->gatherFragments(r.clock.now());
    // Only fragments from the brain dump carry an item id, which leads back to the entry they came
    // from.
    std::vector<Fragment> expected{
        {QStringLiteral("taxes"), QStringLiteral("Brain Dump \u00B7 This Week"), taxes},
        {QStringLiteral("learn piano"), QStringLiteral("Brain Dump \u00B7 Beyond"), piano},
        {QStringLiteral("line one"), QStringLiteral("Wallpaper note")},
        {QStringLiteral("line two"), QStringLiteral("Wallpaper note")},
        {QStringLiteral("open"), QStringLiteral("Wallpaper note")},
        {QStringLiteral("buy milk"), QStringLiteral("Night Goals \u00B7 tonight")},
        {QStringLiteral("call bob"), QStringLiteral("Night Goals \u00B7 1 day ago")},
    };
    EXPECT_EQ(f, expected);

    // The same engine obeys the switch on its next call, and the morning line joins at the end of
    // the list.
    r.defaults->set(SuggestEngine::morningKey, true);
    f = r.engine->gatherFragments(r.clock.now());
    EXPECT_EQ(f.back(), (Fragment{QStringLiteral("walk early"), QStringLiteral("Morning Pages \u00B7 today")}));
}

TEST(SuggestionsTest, UndatedProposalsFillTomorrowAndDatedOnesKeepTheirDay) {
    SuggestRig r;
    r.planner->addItem(DumpHorizon::Week, QStringLiteral("buy printer paper"));
    // The Friday after Wednesday 4 March is the 6th, hence 14:00 on that day below.
    r.planner->addItem(DumpHorizon::Week, QStringLiteral("call the bank friday 2pm"));
    r.planner->addItem(DumpHorizon::Week, QStringLiteral("call the bank 9am"));  // 9:00 has passed today
    std::vector<SuggestProposal> ps = r.proposals();
    ASSERT_EQ(ps.size(), 3u);
    // With no date in the text the proposal gets the first slot of tomorrow, 9:00, for 60 minutes.
    EXPECT_EQ(stamp(r.dates, ps[0].start), QStringLiteral("2026-03-05T09:00"));
    EXPECT_EQ(ps[0].durationMinutes, 60);
    EXPECT_EQ(ps[0].source, QStringLiteral("Brain Dump \u00B7 This Week"));
    EXPECT_EQ(stamp(r.dates, ps[1].start), QStringLiteral("2026-03-06T14:00"));
    EXPECT_FALSE(ps[1].allDay);
    // Shares 9:00 with the first proposal: a time given in the text is kept even when an undated
    // proposal already has that hour.
    EXPECT_EQ(stamp(r.dates, ps[2].start), QStringLiteral("2026-03-05T09:00"));
    EXPECT_EQ(ps[2].whenLabel(*r.detector), QStringLiteral("tomorrow 9am"));
}

TEST(SuggestionsTest, AtMostTenProposalsAndTheTenthAllDay) {
    SuggestRig r;
    // Twelve undated entries compete for ten places. The first nine take the hours from 9:00 to
    // 17:00 tomorrow (9 + 0 to 9 + 8), the tenth becomes all-day, and two are left out.
    for (int i = 0; i < 12; ++i) r.planner->addItem(DumpHorizon::Week, QStringLiteral("call person %1").arg(i));
    std::vector<SuggestProposal> ps = r.proposals();
    ASSERT_EQ(ps.size(), 10u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(stamp(r.dates, ps[i].start), QString::asprintf("2026-03-05T%02d:00", 9 + i));
    EXPECT_TRUE(ps[9].allDay);
    // An all-day proposal starts at midnight of its day.
    EXPECT_EQ(ps[9].start, r.at(2026, 3, 5));
    EXPECT_EQ(ps[9].whenLabel(*r.detector), QStringLiteral("tomorrow \u00B7 all-day"));
}

TEST(SuggestionsTest, ExistingEventsHideProposalsOnlyWithAccess) {
    SuggestRig r;
    r.planner->addItem(DumpHorizon::Week, QStringLiteral("Call Mom "));
    // Matches despite the different case and spaces, and although the event lies more than two
    // weeks ahead.
    r.planner->createEvent(QStringLiteral("  call mom"), r.at(2026, 3, 20, 10), false, 30);
    EXPECT_TRUE(r.proposals().empty());
    // Only changes the stored answer; the planner takes it up with refreshAuthState(). Without
    // access the event no longer counts and the proposal returns.
    r.grantAccess(false);
    r.planner->refreshAuthState();
    EXPECT_EQ(titlesOf(r.proposals()), (std::vector<QString>{QStringLiteral("Call Mom")}));
}

TEST(SuggestionsTest, DeniedTitlesStayDeniedUntilThreeHundredNewerOnes) {
    SuggestRig r;
    r.planner->addItem(DumpHorizon::Week, QStringLiteral("call the plumber"));
    // Titles are compared without regard to case or surrounding spaces.
    r.engine->recordDenied({QStringLiteral("  CALL the plumber ")});
    EXPECT_TRUE(r.proposals().empty());
    QStringList newer;
    // With the plumber that makes exactly 300 denied titles, so the oldest one still holds.
    for (int i = 0; i < 299; ++i) newer << QStringLiteral("title %1").arg(i);
    r.engine->recordDenied(newer);
    EXPECT_TRUE(r.proposals().empty());
    // A new title takes the list past 300, so the oldest, the plumber, drops out and is proposed
    // again. The stored list stays at 300 entries.
    r.engine->recordDenied({QStringLiteral("one more"), QStringLiteral("ONE MORE"), QString()});
    EXPECT_EQ(r.proposals().size(), 1u);
    EXPECT_EQ(r.defaults->value(SuggestEngine::deniedKey)->asArray()->size(), 300u);
}

TEST(SuggestionsTest, RepeatedTitlesGiveOneProposalWithTheFirstSource) {
    SuggestRig r;
    r.planner->addItem(DumpHorizon::Month, QStringLiteral("Email Sam"));
    // The same title in another case. The brain dump is gathered before the notes, so its source
    // is the one that remains.
    r.addTextNote(QStringLiteral("email sam"));
    std::vector<SuggestProposal> ps = r.proposals();
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0].source, QStringLiteral("Brain Dump \u00B7 This Month"));
}

TEST(SuggestionsTest, WallNoteSuggestions) {
    SuggestRig r;
    r.journal->setText(JournalPeriod::Night, QStringLiteral("felt tired today\nI need to book flights"), r.today(22));
    r.planner->addItem(DumpHorizon::Week, QStringLiteral("ab"));
    r.planner->addItem(DumpHorizon::Week, QStringLiteral("abc"));
    r.planner->addItem(DumpHorizon::Week, QStringLiteral("line of a note"));
    r.planner->addItem(DumpHorizon::Week, QStringLiteral("ticked item"));
    // The note as a whole is compared, and its two lines together differ from the entry "line of a
    // note", so that entry is still offered.
    r.addTextNote(QStringLiteral("line of a note\ncall the vet"));
    r.addChecklist(QStringLiteral("list"), {{QStringLiteral("Ticked Item"), true}});
    std::vector<WallNoteSuggestion> s = r.suggestions();
    std::vector<QString> texts;
    for (const WallNoteSuggestion& w : s) texts.push_back(w.text);
    // "ab" is too short; a checklist line counts as existing, a line of a text note does not;
    // the wallpaper's own lines and a journal line that is no task are never offered.
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("abc"), QStringLiteral("line of a note"), QStringLiteral("book flights")}));
    EXPECT_EQ(s[2].source, QStringLiteral("Night Goals \u00B7 tonight"));

    // The pinned text becomes a note at the end of the list and thereby an existing one, which
    // takes the three suggestions down to two.
    r.engine->pinToWallpaper(s[0]);
    const WallNote& pinned = r.notes->notes().back();
    EXPECT_EQ(pinned.text, QStringLiteral("abc"));
    EXPECT_EQ(pinned.slot, 4);
    EXPECT_FALSE(pinned.isChecklist);
    EXPECT_EQ(r.suggestions().size(), 2u);
    // A dismissal also ignores case, so only "book flights" remains.
    r.engine->recordWallDismissed({QStringLiteral("Line Of A Note")});
    EXPECT_EQ(r.suggestions().size(), 1u);
}

TEST(SuggestionsTest, ALongSuggestionIsCutAndNotOfferedAgainOncePinned) {
    SuggestRig r;
    // 130 characters are cut to 120. The note pinned below holds only those 120, so the check for
    // existing notes has to use the cut text, or the full entry would be offered again.
    r.planner->addItem(DumpHorizon::Beyond, QString(130, QLatin1Char('a')));
    std::vector<WallNoteSuggestion> s = r.suggestions();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].text.size(), 120);
    r.engine->pinToWallpaper(s[0]);
    EXPECT_TRUE(r.suggestions().empty());
}

TEST(SuggestionsTest, TheDigest) {
    SuggestRig r;
    // Eight events from 9:00 to 16:00 tomorrow, of which the digest lists the first six.
    for (int i = 0; i < 8; ++i) r.planner->createEvent(QStringLiteral("event %1").arg(i), r.at(2026, 3, 5, 9 + i), false, 30);
    r.planner->createEvent(QStringLiteral("earlier today"), r.today(8), false, 30);  // before now: not listed
    for (int i = 0; i < 8; ++i) r.planner->addItem(DumpHorizon::Week, QStringLiteral("write song %1").arg(i));
    // An untitled checklist without items. It is made due just below and shows up among the
    // reminders under the stand-by name "Note", but not among the checklists.
    r.addChecklist(QString(), {});
    std::vector<WallNote> all = r.notes->notes();
    all.back().reminderDue = true;
    r.notes->setNotes(all);
    // Has no open item left, so the digest leaves it out.
    r.addChecklist(QStringLiteral("done list"), {{QStringLiteral("a"), true}});
    // Counts as one open item: "x" is open, the second has no text and "y" is ticked. The missing
    // title is shown as "Checklist".
    r.addChecklist(QString(), {{QStringLiteral("x"), false}, {QString(), false}, {QStringLiteral("y"), true}});

    Digest d = r.engine->digest(r.clock.now());
    ASSERT_EQ(d.events.size(), 6u);
    EXPECT_EQ(d.events[0], (std::pair<QString, QString>{QStringLiteral("event 0"), QStringLiteral("tomorrow 9am")}));
    EXPECT_EQ(d.reminders, (std::vector<QString>{QStringLiteral("Note")}));
    EXPECT_EQ(d.checklists, (std::vector<std::pair<QString, int>>{{QStringLiteral("Checklist"), 1}}));
    // Eight entries would qualify, but the ideas too stop at six.
    ASSERT_EQ(d.ideas.size(), 6u);
    EXPECT_EQ(d.ideas[0].second, QStringLiteral("Brain Dump \u00B7 This Week"));
}

TEST(ScheduleSuggestTest, RefreshDenyAndConfirm) {
    SuggestRig r;
    ScheduleSuggest store(*r.engine);
    store.refresh();
    // Stays true for an empty result, which lets the status line explain that nothing was found.
    EXPECT_TRUE(store.hasRun());
    EXPECT_EQ(store.status(), QStringLiteral("Nothing new to suggest \u2014 every actionable note is already scheduled or was dismissed."));

    for (const char* t : {"call a", "call b", "call c", "call d"}) r.planner->addItem(DumpHorizon::Week, QString::fromLatin1(t));
    store.refresh();
    ASSERT_EQ(store.proposals().size(), 4u);
    EXPECT_FALSE(store.status());
    // Removes "call d" from the list at once and keeps it from coming back at the refresh near the
    // end.
    store.deny(store.proposals()[3].id);
    EXPECT_EQ(store.proposals().size(), 3u);
    // Proposals start out accepted, so this switches the third one off.
    store.toggle(store.proposals()[2].id);
    store.setTitle(store.proposals()[0].id, QStringLiteral("Call A today"));
    store.setStart(store.proposals()[1].id, r.at(2026, 3, 5, 16));

    // Flips all three: the first two go off and the third comes on. The toggle after the loop
    // turns the third off again, which leaves nothing accepted.
    for (const SuggestProposal& p : store.proposals()) store.toggle(p.id);  // none ticked but the third
    store.toggle(store.proposals()[2].id);
    std::optional<QString> before = store.status();
    store.confirm();  // no accepted proposal: nothing at all
    EXPECT_EQ(store.status(), before);
    EXPECT_EQ(store.proposals().size(), 3u);

    store.toggle(store.proposals()[0].id);
    store.toggle(store.proposals()[1].id);
    store.confirm();
    EXPECT_EQ(store.status(), QStringLiteral("2 events added to your calendar \u2713"));
    ASSERT_EQ(store.proposals().size(), 1u);  // the switched-off one stays
    // One proposal is still waiting, so the run is not over. It ends with the confirm that empties
    // the list.
    EXPECT_TRUE(store.hasRun());
    std::vector<PlannerEvent> tomorrow = r.planner->events(r.at(2026, 3, 5));
    ASSERT_EQ(tomorrow.size(), 2u);
    // Events come ordered by start: the first kept its 9:00 slot under the edited title, the
    // second was moved to 16:00.
    EXPECT_EQ(tomorrow[0].title, QStringLiteral("Call A today"));
    EXPECT_EQ(stamp(r.dates, tomorrow[1].start), QStringLiteral("2026-03-05T16:00"));

    store.toggle(store.proposals()[0].id);
    store.confirm();
    EXPECT_EQ(store.status(), QStringLiteral("1 event added to your calendar \u2713"));
    EXPECT_FALSE(store.hasRun());

    // Each confirmed line is scheduled with its event; "call d" was denied.
    for (const DumpItem& item : r.planner->items(DumpHorizon::Week))
        if (item.text != QStringLiteral("call d")) EXPECT_TRUE(item.scheduledEventID && item.scheduledAt) << item.text.toStdString();
    // Index 1 is "call b", whose item carries the edited start and not the 10:00 slot first
    // proposed.
    EXPECT_EQ(r.planner->items(DumpHorizon::Week)[1].scheduledAt, r.at(2026, 3, 5, 16));
    r.planner->addItem(DumpHorizon::Week, QStringLiteral("call e"));
    // The first three entries are scheduled and the fourth was denied, so only the new one is left
    // to propose.
    store.refresh();
    EXPECT_EQ(titlesOf(store.proposals()), (std::vector<QString>{QStringLiteral("call e")}));
    // Empties the list and also resets the run and its status, as if nothing had been asked yet.
    store.denyAll();
    EXPECT_FALSE(store.hasRun());
    EXPECT_FALSE(store.status());
}

TEST(ScheduleSuggestTest, WithoutAccessConfirmedTitlesGoToThisWeek) {
    SuggestRig r(false);
    // Three lines in one note give three proposals, all accepted from the start.
    r.addTextNote(QStringLiteral("email the school\nfix the bike\nbuy stamps"));
    ScheduleSuggest store(*r.engine);
    store.refresh();
    ASSERT_EQ(store.proposals().size(), 3u);
    store.confirm();
    EXPECT_EQ(store.status(), QStringLiteral("Saved 3 to This Week \u2014 allow Calendar access to schedule directly."));
    // The titles came from a note, so these three items are new and were made by confirm() in
    // place of events.
    EXPECT_EQ(r.planner->items(DumpHorizon::Week).size(), 3u);
    EXPECT_FALSE(store.hasRun());
}

TEST(ScheduleSuggestTest, WhenTheCalendarTakesNothingTheProposalsStayForARetry) {
    SuggestRig r;
    for (const char* t : {"call a", "call b", "call c"}) r.planner->addItem(DumpHorizon::Week, QString::fromLatin1(t));
    ScheduleSuggest store(*r.engine);
    store.refresh();
    // Leaves two accepted, so the retry below must write two events and keep "call c".
    store.toggle(store.proposals()[2].id);
    std::vector<SuggestProposal> before = store.proposals();

    r.fake->failWrites = true;
    store.confirm();
    EXPECT_EQ(store.status(), QStringLiteral("No events could be added to your calendar \u2014 try again."));
    EXPECT_FALSE(store.status()->contains(QChar(0x2713)));
    // The accepted marks are unchanged as well, so the user can confirm again without choosing
    // anew.
    EXPECT_EQ(store.proposals(), before);
    EXPECT_TRUE(store.hasRun());
    EXPECT_EQ(r.planner->items().size(), 3u);  // nothing went to the brain dump instead

    r.fake->failWrites = false;
    store.confirm();
    EXPECT_EQ(store.status(), QStringLiteral("2 events added to your calendar \u2713"));
    ASSERT_EQ(store.proposals().size(), 1u);
    EXPECT_EQ(store.proposals()[0].title, QStringLiteral("call c"));
    EXPECT_EQ(r.planner->events(r.at(2026, 3, 5)).size(), 2u);
}

TEST(ScheduleSuggestTest, APartlyFailedConfirmCountsWhatWasWrittenAndClearsTheRest) {
    SuggestRig r;
    for (const char* t : {"call a", "call b", "call c"}) r.planner->addItem(DumpHorizon::Week, QString::fromLatin1(t));
    ScheduleSuggest store(*r.engine);
    store.refresh();
    // The fake calendar creates one event and fails from the second on, so one of the three
    // proposals is written.
    r.fake->createsAllowed = 1;
    store.confirm();
    EXPECT_EQ(store.status(), QStringLiteral("1 event added to your calendar \u2713"));
    // Unlike a confirm that writes nothing, one success is enough to clear the list, including the
    // two proposals that failed.
    EXPECT_TRUE(store.proposals().empty());
    EXPECT_FALSE(store.hasRun());
}

TEST(SuggestionsTest, AnExistingNoteOfTheFirstCharactersHidesALongSuggestion) {
    SuggestRig r;
    // 5 + 140 = 145 characters, well over the 120 that a suggestion keeps.
    const QString longText = QStringLiteral("Plan ") + QString(140, QLatin1Char('x'));
    r.planner->addItem(DumpHorizon::Month, longText);
    // The first 120 characters in capitals with white space around them still count as the same
    // note.
    r.addTextNote(QStringLiteral("  ") + longText.left(120).toUpper() + QStringLiteral("\t"));
    EXPECT_TRUE(r.suggestions().empty());

    // A note of fewer characters does not count.
    SuggestRig other;
    other.planner->addItem(DumpHorizon::Month, longText);
    // One character short of the cut text, so the two differ and the entry is offered.
    other.addTextNote(longText.left(119));
    std::vector<WallNoteSuggestion> s = other.suggestions();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].text, longText.left(120));
}

TEST(SuggestionsTest, LinesOfWallpaperNotesAreProposedButNeverSuggested) {
    SuggestRig r;
    r.addTextNote(QStringLiteral("call the vet"));
    EXPECT_EQ(titlesOf(r.proposals()), (std::vector<QString>{QStringLiteral("call the vet")}));
    // The line is on the wallpaper already, so offering it as a note would only repeat it, while a
    // time in the calendar is still worth proposing.
    EXPECT_TRUE(r.suggestions().empty());

    r.journal->setText(JournalPeriod::Night, QStringLiteral("felt tired today"), r.today(22));
    EXPECT_EQ(r.proposals().size(), 1u);  // the night line reads as no task
}

TEST(SuggestionsTest, MorningPagesCountOnlyWithTheirSwitch) {
    SuggestRig r;
    r.journal->setText(JournalPeriod::Morning, QStringLiteral("I need to book the venue"), r.today(7));
    EXPECT_TRUE(r.suggestions().empty());
    EXPECT_TRUE(r.proposals().empty());
    // Both calls above came back empty although the page was written. The switch alone makes it
    // count, with no need to build the engine again.
    r.defaults->set(SuggestEngine::morningKey, true);
    std::vector<WallNoteSuggestion> s = r.suggestions();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].text, QStringLiteral("book the venue"));
    EXPECT_EQ(s[0].source, QStringLiteral("Morning Pages \u00B7 today"));
}

}  // namespace
}  // namespace nb
