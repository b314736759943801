#pragma once
// The two diagnostic launch options of the agent. "--live-diag" checks that the pause rule follows
// the studio window's screen and that settings and portal blips reach the renderers live;
// "--pause-diag" checks that the light-network edit mode keeps the wallpaper animating while the
// program is in front. Each drives the running wallpapers and the studio through a few timed steps,
// records one line per step, judges them, writes the lines under /tmp/nbverify and quits.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace nb {

class DesktopModes;
class SceneSettingsStore;
class MainQueue;
class StudioService;
class WallpaperSet;

namespace diag {
inline const QString folder = QStringLiteral("/tmp/nbverify");
inline const QString liveFile = QStringLiteral("live_diag.txt");
inline const QString pauseFile = QStringLiteral("pause_diag.txt");

// Makes the folder (mode 0700, with missing parents), or checks the one that is there: a symbolic
// link, something other than a folder, or a folder of another user is refused. The reason, or
// nothing when the folder may be written.
std::optional<QString> prepareFolder(const QString& path);
// Writes the lines, joined with line feeds (none after the last), as UTF-8 to folder/name: into a
// through OutputFile, named only when complete. The reason of a failure, or nothing.
std::optional<QString> writeLines(const QString& folder, const QString& name, const QStringList& lines);

// The verdicts, from the recorded status lines.
QString liveVerdict(const QStringList& lines, int designBefore, int designAfter, int portals);
QString pauseVerdict(const QStringList& lines, const QString& ownIdentifier);

// The identifier of the application in front on X11: this program's own name when the active
// window is one of its own, else the window's class; "nil" without an active window.
QString x11FrontApplication();
}  // namespace diag

class Diagnostics : public QObject {
    Q_OBJECT
public:
    // `studio` may be none; `quit` ends the program once the lines are written; `frontApplication`
    // names the application in front (the X11 answer when empty); results go to `folder`.
    Diagnostics(WallpaperSet& wallpapers, StudioService* studio, std::function<void()> quit, MainQueue& queue,
                SceneSettingsStore& settings, DesktopModes& modes, std::function<QString()> frontApplication,
                QString folder = diag::folder);

    // Each schedules its steps on the main queue (the first 4.0 s later) and returns at once.
    void startLive();
    void startPause();

private:
    // Brings the program to the front (3.0 s), then runs the first step 1.0 s later.
    void begin(std::function<void()> firstStep);
    QString snap(const QString& label, const QString& middle);
    QString liveSnap(const QString& label);
    QString pauseSnap(const QString& label);
    int firstDesign() const;
    void liveSecondStep(int designBefore);
    void finish(const QString& file, QStringList lines);

    WallpaperSet& wallpapers_;
    StudioService* studio_;
    std::function<void()> quit_;
    MainQueue& queue_;
    SceneSettingsStore& settings_;
    DesktopModes& modes_;
    std::function<QString()> frontApplication_;
    QString folder_;
    QStringList live_, pause_;
};

}  // namespace nb
