#pragma once
// The quit guard: while an audio or video export runs, quitting or closing the studio first asks
// whether to keep exporting or to discard the exports. The question and its answer are decided
// here, without widgets; QuitGuardAlert.h asks the user.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace nb {

// One running export as the quit guard sees it.
struct RunningExport {
    enum class Kind { video, audio };
    Kind kind = Kind::video;
    double progress = 0;  // 0 to 1
};

// "Video export — 42% done": the whole percentage, cut toward zero (clamped into 0 to 100).
QString runningExportLine(const RunningExport& job);
// The lines in the order the guard lists them: video first, then audio.
std::vector<QString> runningExportLines(const std::vector<RunningExport>& jobs);

struct QuitQuestion {
    QString message;      // "Export still in progress" / "Exports still in progress"
    QString informative;  // the lines, a blank line, then what stopping means
    QString keepTitle;    // "Keep Exporting"
    QString discardTitle; // the destructive button: "Discard & Quit", "Discard & Close"
    // The informative text as the exports stand now, for an alert that stays open while they run
    // on; empty once none runs. Set by the guard that asks.
    std::function<QString()> informativeNow;
};

// The question to ask before the action; nothing when no export runs.
std::optional<QuitQuestion> quitQuestion(const std::vector<RunningExport>& jobs, const QString& actionTitle);

// What the user chose. Escape and closing the alert keep exporting: only the destructive button
// discards.
enum class QuitAnswer { keepExporting, discard };

class QuitGuard {
public:
    struct Hooks {
        std::function<std::vector<RunningExport>()> running;
        std::function<void()> cancelExports;  // both exports told to stop; they delete their files
        std::function<QuitAnswer(const QuitQuestion&)> ask;
    };
    explicit QuitGuard(Hooks hooks) : hooks_(std::move(hooks)) {}

    // True when the action may go ahead: nothing runs, or the user chose to discard (the exports
    // are then cancelled).
    bool confirmDiscard(const QString& actionTitle) const;
    std::vector<QString> runningLines() const;

private:
    Hooks hooks_;
};

}  // namespace nb
