/*
 * Runs two scripted self-checks against the live wallpapers and the studio. Each start method
 * empties its list, lets begin do the lead-in, then chains its steps through delayed calls on the
 * queue, adding a status line per step. The verdict functions read those lines back by position
 * and by the exact "front=" and "paused=[" text that snap writes, so step order and wording must
 * change together on both sides. finish then stores the list, logs its last line and asks the
 * program to quit, even when storing failed.
 */
#include "app/controller/Diagnostics.h"

#include "app/controller/ShellServices.h"
#include "app/controller/WallpaperSet.h"
#include "notes/DesktopModes.h"
#include "notes/SceneSettingsStore.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/OutputFile.h"
#include "platform/X11Desktop.h"
#include "scenes/SceneRenderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace diag {
namespace {

// Reads errno, so call it before another system or library call can overwrite the value.
QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Looks at the first surface only: "paused=[10]" matches '1'. With no surfaces the text is
// "paused=[]", which matches neither digit, so such a run ends in a failed verdict.
bool firstDigitIs(const QString& line, char digit) {
    return line.contains(QStringLiteral("paused=[") + QLatin1Char(digit));
}

}  // namespace

std::optional<QString> prepareFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // lstat does not follow a link at the end of the path, so the link test further down sees the
    // link itself and not its target.
    if (::lstat(native.constData(), &st) != 0) {
        // Only a missing entry leads on to creating it; another error, such as a denied search of
        // a parent, is reported as it is.
        if (errno != ENOENT) return QStringLiteral("cannot use ") + path + QStringLiteral(": ") + systemReason();
        const QString parent = QFileInfo(path).absolutePath();
        // Just the last folder gets mode 0700; parents made here have the default permissions.
        // mkpath also succeeds when the parent already exists.
        if (!QDir().mkpath(parent)) return QStringLiteral("cannot create ") + parent;
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("cannot create ") + path + QStringLiteral(": ") + systemReason();
        // Someone may have made it between the two calls: check what is there now.
        if (::lstat(native.constData(), &st) != 0)
            return QStringLiteral("cannot use ") + path + QStringLiteral(": ") + systemReason();
    }
    // A link would also fail the folder test below, as lstat reports it as a link; testing it
    // first gives the more exact reason.
    if (S_ISLNK(st.st_mode)) return path + QStringLiteral(" is a symbolic link; refusing to write through it");
    if (!S_ISDIR(st.st_mode)) return path + QStringLiteral(" is not a folder");
    if (st.st_uid != ::getuid()) return path + QStringLiteral(" belongs to another user; refusing to write into it");
    return std::nullopt;
}

// The reason has two sources: create fills error when it returns no file, while a failed commit
// leaves its text in failure().
std::optional<QString> writeLines(const QString& folder, const QString& name, const QStringList& lines) {
    QString error;
    std::unique_ptr<OutputFile> file = OutputFile::create(folder + QLatin1Char('/') + name, error);
    if (!file) return error;
    file->write(lines.join(QLatin1Char('\n')).toUtf8());
    if (!file->commit()) return file->failure();
    return std::nullopt;
}

QString liveVerdict(const QStringList& lines, int designBefore, int designAfter, int portals) {
    // The lines are steps A to E, at 0 to 4, and the size test comes first so that no index runs
    // past the end. A passing run reads 1, 0, 1 in A, B and E, with for example design 1 turned
    // into 4 and one portal. Without renderers both designs are -1, hence equal, and the verdict
    // is a failure.
    const bool pass = lines.size() >= 5 && firstDigitIs(lines[0], '1') && firstDigitIs(lines[1], '0') &&
                      designAfter != designBefore && portals >= 1 && firstDigitIs(lines[4], '1');
    return pass ? QStringLiteral("LIVE DIAG: ALL PASS") : QStringLiteral("LIVE DIAG: FAIL");
}

QString pauseVerdict(const QStringList& lines, const QString& ownIdentifier) {
    // An empty identifier has to fail here, since every line contains the bare "front=" and the
    // loop would accept them all.
    bool pass = lines.size() == 3 && !ownIdentifier.isEmpty();
    for (const QString& line : lines) pass = pass && line.contains(QStringLiteral("front=") + ownIdentifier);
    // With a wrong number of lines pass is already false, and the short circuit keeps the indexes
    // from being evaluated.
    pass = pass && firstDigitIs(lines[0], '1') && firstDigitIs(lines[1], '0') && firstDigitIs(lines[2], '1');
    return pass ? QStringLiteral("PAUSE DIAG: ALL PASS") : QStringLiteral("PAUSE DIAG: FAIL");
}

QString x11FrontApplication() {
    const std::uint32_t active = x11::activeWindow();
    if (!active) return QStringLiteral("nil");
    const x11::WindowOwner owner = x11::windowOwner(active);
    // Own windows are matched by process, not by class, and answer with the same application name
    // that startPause hands to pauseVerdict.
    if (owner.pid == std::uint32_t(::getpid())) return QCoreApplication::applicationName();
    return owner.className.isEmpty() ? QStringLiteral("nil") : owner.className;
}

}  // namespace diag

namespace {

const char* screenName(StudioScreen screen) {
    switch (screen) {
    case StudioScreen::binaural: return "binaural";
    case StudioScreen::videoExport: return "videoExport";
    case StudioScreen::planner: return "planner";
    case StudioScreen::settings: return "settings";
    case StudioScreen::quickKeys: return "quickKeys";
    }
    // Reached only by a value outside the listed enumerators.
    return "binaural";
}

}  // namespace

// The references and the studio pointer are kept, not owned, so they must stay valid until the
// last delayed step has run. An empty quit is allowed; finish tests it.
Diagnostics::Diagnostics(WallpaperSet& wallpapers, StudioService* studio, std::function<void()> quit, MainQueue& queue,
                         SceneSettingsStore& settings, DesktopModes& modes, std::function<QString()> frontApplication,
                         QString folder)
    : wallpapers_(wallpapers),
      studio_(studio),
      quit_(std::move(quit)),
      queue_(queue),
      settings_(settings),
      modes_(modes),
      frontApplication_(frontApplication ? std::move(frontApplication) : diag::x11FrontApplication),
      folder_(std::move(folder)) {}

void Diagnostics::begin(std::function<void()> firstStep) {
    queue_.after(3.0, this, [this, firstStep = std::move(firstStep)] {
        // A program is in front on X11 through a window of its own: the studio's.
        if (studio_) studio_->show(studio_->current());
        // The first step takes a snapshot of the active window, so it waits after show instead of
        // running in the same call.
        queue_.after(1.0, this, firstStep);
    });
}

QString Diagnostics::snap(const QString& label, const QString& middle) {
    // The pause rule is applied first, so that the digits reflect the step just made and not an
    // earlier state.
    wallpapers_.applyPauseState();
    QString digits;
    // One digit per surface, in list order: the first paused and the second running give
    // "paused=[10]".
    for (const WallpaperSurface* s : wallpapers_.surfaces())
        digits += s->paused() ? QLatin1Char('1') : QLatin1Char('0');
    QString front = frontApplication_();
    if (front.isEmpty()) front = QStringLiteral("nil");
    return label + QStringLiteral(": front=") + front + middle + QStringLiteral(" paused=[") + digits +
           QLatin1Char(']');
}

QString Diagnostics::liveSnap(const QString& label) {
    // Without a studio the line names binaural, though no window shows it.
    const StudioScreen screen = studio_ ? studio_->current() : StudioScreen::binaural;
    return snap(label, QStringLiteral(" screen=") + QLatin1String(screenName(screen)));
}

QString Diagnostics::pauseSnap(const QString& label) {
    return snap(label, QStringLiteral(" editMode=") + (modes_.editModeOn() ? QStringLiteral("true")
                                                                           : QStringLiteral("false")));
}

int Diagnostics::firstDesign() const {
    const std::vector<SceneRenderer*> renderers = wallpapers_.renderers();
    // -1 stands for no renderer; liveVerdict then compares -1 with -1 and fails.
    return renderers.empty() ? -1 : renderers.front()->lightNetworkDesign();
}

void Diagnostics::startLive() {
    // Lines left from an earlier run would shift the positions the verdict relies on.
    live_.clear();
    begin([this] {
        if (studio_) studio_->show(StudioScreen::binaural);
        live_ << liveSnap(QStringLiteral("A studio=binaural"));
        if (studio_) studio_->navigate(StudioScreen::settings);
        live_ << liveSnap(QStringLiteral("B studio=settings"));
        // Has to be read before the setting changes, or the comparison in the second step would
        // have nothing to compare with.
        const int before = firstDesign();
        // Saving announces the change, which hands the design to every renderer; it stays changed.
        settings_.setLightNetworkDesign(settings_.lightNetworkDesign() == 4 ? 1 : 4);
        // The old design travels by value, because this step's locals are gone when the second one
        // runs.
        queue_.after(0.4, this, [this, before] { liveSecondStep(before); });
    });
}

void Diagnostics::liveSecondStep(int designBefore) {
    const int after = firstDesign();
    live_ << QStringLiteral("C design pushed live: ") + QString::number(designBefore) + QStringLiteral(" → ") +
                 QString::number(after);
    const std::vector<SceneRenderer*> renderers = wallpapers_.renderers();
    if (!renderers.empty()) renderers.front()->addPortal(0.5, 0.5);
    // Counted directly after adding, in the same call, so this checks that the portal was queued,
    // not that it was drawn. -1 again means no renderer and fails the verdict.
    const int portals = renderers.empty() ? -1 : int(renderers.front()->portalCount());
    live_ << QStringLiteral("D portal queued: ") + QString::number(portals);
    if (studio_) studio_->navigate(StudioScreen::binaural);
    live_ << liveSnap(QStringLiteral("E studio=binaural again"));
    // The verdict is worked out while the list holds just its five step lines, and is then
    // appended as the sixth.
    live_ << diag::liveVerdict(live_, designBefore, after, portals);
    finish(diag::liveFile, live_);
}

void Diagnostics::startPause() {
    pause_.clear();
    begin([this] {
        pause_ << pauseSnap(QStringLiteral("A self-active, edit OFF"));
        modes_.setEditModeOn(true);  // opens the edit overlays; switches the light network on when off
        // Each wait returns to the queue, so work set off by the edit mode change can run before
        // the next snapshot. The last one comes 4.0 + 0.7 + 0.7 = 5.4 s after the start.
        queue_.after(0.7, this, [this] {
            pause_ << pauseSnap(QStringLiteral("B self-active, edit ON"));
            modes_.setEditModeOn(false);
            queue_.after(0.7, this, [this] {
                pause_ << pauseSnap(QStringLiteral("C self-active, edit OFF again"));
                // pauseVerdict wants exactly three lines, so it must run before its own result is
                // added.
                pause_ << diag::pauseVerdict(pause_, QCoreApplication::applicationName());
                finish(diag::pauseFile, pause_);
            });
        });
    });
}

// The list must not be empty, as back() is read below; both callers append the verdict just
// before.
void Diagnostics::finish(const QString& file, QStringList lines) {
    std::optional<QString> failure = diag::prepareFolder(folder_);
    // Nothing is written unless the folder passed its checks; either way a single reason is left
    // to log.
    if (!failure) failure = diag::writeLines(folder_, file, lines);
    if (failure) logLine(QStringLiteral("Nimbrelune: diagnostics not written: ") + *failure);
    logLine(lines.back());
    if (quit_) quit_();
}

}  // namespace nb
