// The diagnostics: the folder they write into is checked before anything is written, the file is
// replaced whole, and the scripted steps record and judge the controller's answers.
#include "app/AppFakes.h"
#include "app/controller/Diagnostics.h"
#include "platform/Log.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace {

// Returns a marker for a file that cannot be opened, so that a missing file is not mistaken for an
// empty one.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(DiagFolder, MadePrivateWithItsParents) {
    TempDir tmp;
    const QString folder = tmp.file("a/b/nbverify");
    EXPECT_EQ(diag::prepareFolder(folder), std::nullopt);
    struct stat st {};
    // lstat does not follow links, so a symbolic link to a folder would fail the next check.
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask includes the set-id and sticky bits, so the mode must be exactly 0700. Only the
    // last folder is checked here, not the parents made on the way.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(diag::prepareFolder(folder), std::nullopt);  // it is there already
}

TEST(DiagFolder, RefusesALinkAFileAndAForeignFolder) {
    TempDir tmp;
    QDir().mkpath(tmp.file("elsewhere"));
    // The link leads to an ordinary folder of the same user, so the link itself is the only ground
    // for refusal.
    ASSERT_TRUE(QFile::link(tmp.file("elsewhere"), tmp.file("link")));
    const std::optional<QString> link = diag::prepareFolder(tmp.file("link"));
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->contains("symbolic link")) << link->toStdString();

    QFile file(tmp.file("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const std::optional<QString> notFolder = diag::prepareFolder(tmp.file("plain"));
    ASSERT_TRUE(notFolder);
    EXPECT_TRUE(notFolder->contains("not a folder"));

    // Another user's folder: as root one is made for "nobody"; otherwise the root folder is one.
    QString foreign = QStringLiteral("/");
    // Root owns "/", so for root that folder would not be foreign. Giving a folder to another user
    // in turn needs root's rights, so each kind of user gets its own setup.
    if (::getuid() == 0) {
        foreign = tmp.file("theirs");
        QDir().mkpath(foreign);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    }
    const std::optional<QString> theirs = diag::prepareFolder(foreign);
    ASSERT_TRUE(theirs);
    EXPECT_TRUE(theirs->contains("another user"));
}

TEST(DiagFile, ReplacedWholeThroughARename) {
    TempDir tmp;
    const QString path = tmp.file("live_diag.txt");
    // An empty optional means success. The lines are joined by newlines, with none after the last.
    EXPECT_EQ(diag::writeLines(tmp.dir.path(), "live_diag.txt", {"one", "two"}), std::nullopt);
    EXPECT_EQ(read(path), "one\ntwo");
    // A second name for the old file keeps the old text: the new one was renamed over it, not written into it.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(tmp.file("before")).constData()), 0);
    EXPECT_EQ(diag::writeLines(tmp.dir.path(), "live_diag.txt", {"three"}), std::nullopt);
    EXPECT_EQ(read(path), "three");
    EXPECT_EQ(read(tmp.file("before")), "one\ntwo");
    // The two files are live_diag.txt and the second name "before".
    EXPECT_EQ(QDir(tmp.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temporary left

    // A folder already has the target's name, and a file cannot be renamed over a folder, so the
    // write must report an error.
    QDir().mkpath(tmp.file("pause_diag.txt"));
    EXPECT_TRUE(diag::writeLines(tmp.dir.path(), "pause_diag.txt", {"x"}).has_value());
}

TEST(DiagVerdict, LiveJudgesTheFirstDigitsTheDesignAndThePortal) {
    // The first digit in the brackets decides: 1 in A, 0 in B and 1 in E. A and B carry a second
    // digit that differs from the first, which shows that it does not count.
    const QStringList good{"A: paused=[10]", "B: paused=[01]", "C", "D", "E: paused=[1]"};
    EXPECT_EQ(diag::liveVerdict(good, 1, 4, 1), "LIVE DIAG: ALL PASS");
    // Two equal design numbers mean that no change arrived, which fails the run.
    EXPECT_EQ(diag::liveVerdict(good, 4, 4, 1), "LIVE DIAG: FAIL");
    // A portal count of zero fails even when everything else is right.
    EXPECT_EQ(diag::liveVerdict(good, 1, 4, 0), "LIVE DIAG: FAIL");
    EXPECT_EQ(diag::liveVerdict(good, -1, -1, -1), "LIVE DIAG: FAIL");  // no renderer
    QStringList runningFirst = good;
    // A now starts with 0; the 1 in second place must not rescue it.
    runningFirst[0] = "A: paused=[01]";
    EXPECT_EQ(diag::liveVerdict(runningFirst, 1, 4, 1), "LIVE DIAG: FAIL");
}

TEST(DiagVerdict, PauseNeedsThisProgramInFrontThroughout) {
    // The passing pattern is paused, running, paused, with edit mode on only in the middle line.
    const QStringList good{"A: front=nimbrelune editMode=false paused=[1]",
                           "B: front=nimbrelune editMode=true paused=[0]",
                           "C: front=nimbrelune editMode=false paused=[1]"};
    EXPECT_EQ(diag::pauseVerdict(good, "nimbrelune"), "PAUSE DIAG: ALL PASS");
    QStringList otherInFront = good;
    // Only the program in front differs; edit mode and the paused digit are still as expected.
    otherInFront[1] = "B: front=Xterm editMode=true paused=[0]";
    EXPECT_EQ(diag::pauseVerdict(otherInFront, "nimbrelune"), "PAUSE DIAG: FAIL");
    QStringList stillRunning = good;
    stillRunning[2] = "C: front=nimbrelune editMode=false paused=[0]";
    EXPECT_EQ(diag::pauseVerdict(stillRunning, "nimbrelune"), "PAUSE DIAG: FAIL");
}

// A launched controller with a fake studio and diagnostics that write into a temporary folder.
// Member order matters: the studio is built from rig.steps, and diagnostics comes last so that it
// is destroyed before the controller, studio and folder it was given.
struct DiagRig {
    test::ControllerRig rig;
    test::FakeStudio studio{rig.steps};
    std::unique_ptr<AppController> controller;
    TempDir tmp;
    QString front = QCoreApplication::applicationName();
    std::unique_ptr<Diagnostics> diagnostics;

    DiagRig() {
        AppController::Neighbours n;
        n.studio = &studio;
        controller = rig.make(n);
        controller->launch();
        rig.host.desktopFront = false;  // the studio window is in front
        // The front program is asked for through a function that reads the member at each call, so
        // a test can change it between two steps.
        diagnostics = std::make_unique<Diagnostics>(
            controller->wallpapers(), &studio, [this] { controller->quit(); }, rig.queue, rig.store->sceneSettings,
            rig.store->modes, [this] { return front; }, tmp.dir.path());
    }
    QStringList lines(const QString& name) const { return QString::fromUtf8(read(tmp.file(name))).split('\n'); }
};

TEST(Diagnostics, LiveRecordsSixLinesAndQuits) {
    DiagRig d;
    // Starts away from design 1, so that the pushed design is a real change and the record reads
    // "4 → 1".
    d.rig.store->sceneSettings.setLightNetworkDesign(4);
    d.diagnostics->startLive();
    d.rig.queue.advance(3.9);
    EXPECT_EQ(d.rig.terminations, 0);
    d.rig.queue.advance(0.1);  // the first step
    // Line A is recorded with the binaural screen before this same step moves the studio to the
    // settings, as the lines below show.
    EXPECT_EQ(d.studio.screen, StudioScreen::settings);
    // The remaining steps, the verdict and the quit all fit into these 0.4 s.
    d.rig.queue.advance(0.4);
    const QString own = QCoreApplication::applicationName();
    EXPECT_EQ(d.lines(diag::liveFile),
              (QStringList{"A studio=binaural: front=" + own + " screen=binaural paused=[1]",
                           "B studio=settings: front=" + own + " screen=settings paused=[0]",
                           "C design pushed live: 4 → 1", "D portal queued: 1",
                           "E studio=binaural again: front=" + own + " screen=binaural paused=[1]",
                           "LIVE DIAG: ALL PASS"}));
    EXPECT_EQ(d.rig.store->sceneSettings.lightNetworkDesign(), 1);  // stays changed
    EXPECT_EQ(d.rig.terminations, 1);
}

TEST(Diagnostics, PauseFailsWhenAnotherProgramIsInFront) {
    DiagRig d;
    d.diagnostics->startPause();
    d.rig.queue.advance(4.0);
    // The first step, at 4 s, has already switched edit mode on.
    EXPECT_TRUE(d.rig.store->modes.editModeOn());
    EXPECT_TRUE(d.rig.store->sceneSettings.lightNetworkEnabled());  // edit mode switches the network on
    // Changed after line A was recorded, so A still names this program and B is the first to see
    // the other one.
    d.front = QStringLiteral("Xterm");
    d.rig.queue.advance(1.4);
    const QStringList lines = d.lines(diag::pauseFile);
    // Three recorded steps and the verdict; asserted because the lines are indexed below.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith("B self-active, edit ON: front=Xterm editMode=true paused=[0]"));
    EXPECT_EQ(lines[3], "PAUSE DIAG: FAIL");
    // A failed run must still switch edit mode off again and quit.
    EXPECT_FALSE(d.rig.store->modes.editModeOn());
    EXPECT_EQ(d.rig.terminations, 1);
}

TEST(Diagnostics, AnUnsafeFolderIsNotWrittenAndTheProgramStillQuits) {
    DiagRig d;
    QDir().mkpath(d.tmp.file("real"));
    ASSERT_TRUE(QFile::link(d.tmp.file("real"), d.tmp.file("nbverify")));
    // A second object, since the rig's own one writes into the plain temporary folder. This one is
    // given the link as its folder.
    Diagnostics diagnostics(
        d.controller->wallpapers(), &d.studio, [&d] { d.controller->quit(); }, d.rig.queue, d.rig.store->sceneSettings,
        d.rig.store->modes, [] { return QStringLiteral("x"); }, d.tmp.file("nbverify"));
    std::vector<QString> logged;
    setLogSink([&](const QString& line) { logged.push_back(line); });
    diagnostics.startPause();
    // Longer than the 5.4 s in which the pause script finishes in the test above.
    d.rig.queue.advance(6);
    // The sink refers to the local vector, so it is removed before the vector goes away. The
    // assertion that can end the test early comes only after this.
    setLogSink(nullptr);
    // The folder behind the link must stay empty: nothing was written through it.
    EXPECT_TRUE(QDir(d.tmp.file("real")).isEmpty());
    EXPECT_EQ(d.rig.terminations, 1);
    ASSERT_FALSE(logged.empty());
    EXPECT_TRUE(logged.front().contains("symbolic link"));
}

}  // namespace
}  // namespace nb
