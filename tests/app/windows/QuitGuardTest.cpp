// The quit guard: the lines and the question it asks from the running exports, its answers, and
// the alert, where Escape and closing keep exporting.
#include "app/controller/QuitGuard.h"
#include "app/windows/QuitGuardAlert.h"
#include "support/MainLoop.h"
#include "support/ScreenRig.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace nb {
namespace {

using Kind = RunningExport::Kind;

// Each row goes through both functions, so the lines and the question built from the same exports
// are held to agree, down to having no question when there are no lines.
TEST(QuitGuard, QuestionFromTheRunningExports) {
    struct Case {
        std::vector<RunningExport> jobs;
        std::vector<QString> lines;
        // Left null in the row without exports, where it is never compared because no question
        // exists.
        QString message;
    };
    // Percentages are cut down, not rounded: 0.427 reads 42% and 0.999 reads 99%, so an export
    // just short of its end does not read 100%.
    const Case cases[] = {
        {{}, {}, {}},
        {{{Kind::video, 0.427}}, {"Video export — 42% done"}, "Export still in progress"},
        {{{Kind::audio, 0.999}}, {"Audio export — 99% done"}, "Export still in progress"},
        // Video first, whatever the order they come in; progress beyond the range or not finite is clamped.
        {{{Kind::audio, 1.7}, {Kind::video, -0.2}}, {"Video export — 0% done", "Audio export — 100% done"},
         "Exports still in progress"},
        {{{Kind::video, std::nan("")}}, {"Video export — 0% done"}, "Export still in progress"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runningExportLines(c.jobs), c.lines);
        const std::optional<QuitQuestion> q = quitQuestion(c.jobs, "Discard & Quit");
        // Stops the test on a mismatch, since the checks below dereference the question.
        ASSERT_EQ(q.has_value(), !c.lines.empty());
        if (!q) continue;
        EXPECT_EQ(q->message, c.message);
        EXPECT_EQ(q->keepTitle, "Keep Exporting");
        EXPECT_EQ(q->discardTitle, "Discard & Quit");
        // Two exports give "Video export — 0% done\nAudio export — 100% done", then a blank line
        // and the fixed sentences, which stay the same for one export or several.
        QStringList expected(c.lines.begin(), c.lines.end());
        EXPECT_EQ(q->informative, expected.join('\n') +
                                      "\n\nStopping now deletes the unfinished file. You can keep exporting and the "
                                      "app will stay open until it's done.");
    }
}

TEST(QuitGuard, OnlyTheDestructiveButtonDiscards) {
    struct Case {
        std::vector<RunningExport> jobs;
        std::optional<QuitAnswer> answer;  // none: the user is not asked
        bool goesAhead;
        // Expected together with goesAhead only when exports run; with none the guard goes ahead
        // and has nothing to cancel.
        bool cancels;
    };
    const Case cases[] = {
        {{}, std::nullopt, true, false},
        {{{Kind::video, 0.5}}, QuitAnswer::keepExporting, false, false},
        {{{Kind::video, 0.5}, {Kind::audio, 0.1}}, QuitAnswer::discard, true, true},
    };
    for (const Case& c : cases) {
        int asked = 0, cancels = 0;
        QString askedTitle;
        // The guard gets three callables: one reads the running exports, one cancels them, one
        // puts the question. Counting calls shows not just the result but that nothing is asked or
        // cancelled needlessly.
        QuitGuard guard({[&] { return c.jobs; }, [&] { ++cancels; },
                         [&](const QuitQuestion& q) {
                             ++asked;
                             askedTitle = q.discardTitle;
                             // Valid only in rows that expect a question; the row without exports
                             // holds no answer to dereference.
                             return *c.answer;
                         }});
        EXPECT_EQ(guard.confirmDiscard("Discard & Close"), c.goesAhead);
        EXPECT_EQ(asked, c.answer ? 1 : 0);
        EXPECT_EQ(cancels, c.cancels ? 1 : 0);
        if (c.answer) EXPECT_EQ(askedTitle, "Discard & Close");
    }
}

TEST(QuitGuard, TheOpenQuestionFollowsTheExportsProgress) {
    // The export runs on while the alert waits for an answer.
    std::vector<RunningExport> jobs{{Kind::video, 0.0}};
    QString before, after, finished;
    QuitGuard guard({[&] { return jobs; }, [] {},
                     [&](const QuitQuestion& q) {
                         before = q.informative;
                         jobs[0].progress = 0.427;
                         // The fallbacks are chosen to fail the checks below if no live text is
                         // supplied: an empty string here cannot start with the 42% line, and
                         // "unchanged" further down is not empty.
                         after = q.informativeNow ? q.informativeNow() : QString();
                         jobs.clear();
                         finished = q.informativeNow ? q.informativeNow() : QString("unchanged");
                         return QuitAnswer::keepExporting;
                     }});
    EXPECT_FALSE(guard.confirmDiscard("Discard & Quit"));
    EXPECT_TRUE(before.startsWith("Video export — 0% done\n\n"));
    EXPECT_TRUE(after.startsWith("Video export — 42% done\n\n")) << after.toStdString();
    EXPECT_TRUE(finished.isEmpty());
}

TEST(QuitGuardAlert, ShowsTheProgressAsItStandsWhileOpen) {
    QuitQuestion q = *quitQuestion({{Kind::video, 0.0}}, "Discard & Quit");
    QString now = q.informative;
    // Captures the local by reference; it is declared before the alert and so outlives it.
    q.informativeNow = [&] { return now; };
    std::unique_ptr<QMessageBox> alert = makeQuitAlert(q);
    // open() returns at once, unlike exec(), which leaves the test free to change the text and
    // turn the event loop.
    alert->open();
    now = quitQuestion({{Kind::video, 0.427}}, "Discard & Quit")->informative;
    EXPECT_TRUE(turnLoopUntil([&] { return alert->informativeText() == now; }, 2000));
    now.clear();  // the export ended: the last figures stay
    // Gives the alert time to read the empty text; checked straight away, the old figures would
    // still stand whatever it did with it.
    turnLoopFor(400);
    EXPECT_TRUE(alert->informativeText().startsWith("Video export — 42% done"));
}

// Every way of ending the alert gets a fresh one, so no clicked button carries over from the case
// before.
TEST(QuitGuardAlert, EscapeAndClosingKeepExporting) {
    const QuitQuestion q = *quitQuestion({{Kind::audio, 0.3}}, "Discard & Quit");
    {
        std::unique_ptr<QMessageBox> alert = makeQuitAlert(q);
        auto* keep = alert->findChild<QPushButton*>("keepExporting");
        auto* discard = alert->findChild<QPushButton*>("discard");
        ASSERT_TRUE(keep && discard);
        EXPECT_EQ(keep->text(), "Keep Exporting");
        EXPECT_EQ(discard->text(), "Discard && Quit");  // shown as written, not as a shortcut mark
        // Return presses the default button, so a hasty key press keeps the export too.
        EXPECT_EQ(alert->defaultButton(), keep);
        EXPECT_EQ(alert->buttonRole(discard), QMessageBox::DestructiveRole);
        EXPECT_EQ(alert->text(), "Export still in progress");

        alert->open();
        test::pressKey(alert.get(), Qt::Key_Escape);
        EXPECT_FALSE(alert->isVisible());
        EXPECT_EQ(quitAnswer(alert->clickedButton()), QuitAnswer::keepExporting);
    }
    {
        std::unique_ptr<QMessageBox> alert = makeQuitAlert(q);
        alert->open();
        alert->close();  // the window's close button
        EXPECT_EQ(quitAnswer(alert->clickedButton()), QuitAnswer::keepExporting);
    }
    {
        std::unique_ptr<QMessageBox> alert = makeQuitAlert(q);
        alert->open();
        // The counterpart to the cases above: it shows that quitAnswer tells the buttons apart
        // instead of answering keepExporting to everything.
        test::click(alert->findChild<QPushButton*>("discard"));
        EXPECT_EQ(quitAnswer(alert->clickedButton()), QuitAnswer::discard);
    }
}

}  // namespace
}  // namespace nb
