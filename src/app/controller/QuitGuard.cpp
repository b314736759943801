/*
 * Turns the running exports into a question, and its answer into a yes or no for the caller.
 * confirmDiscard fetches the jobs through a hook, quitQuestion words them or reports that there is
 * nothing to ask, and the reply decides whether the exports are cancelled. The guard holds nothing
 * but its hooks, so each call sees the exports as they stand.
 */
#include "app/controller/QuitGuard.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace nb {

QString runningExportLine(const RunningExport& job) {
    // std::clamp passes NaN through, and casting that to int is undefined, so non-finite progress
    // counts as 0; infinity therefore reads 0%, not 100%.
    const double progress = std::isfinite(job.progress) ? std::clamp(job.progress, 0.0, 1.0) : 0.0;
    // Cutting instead of rounding turns 0.999 into 99, so 100% shows only once progress has
    // reached 1.
    const int percent = int(std::trunc(progress * 100));
    const QString what = job.kind == RunningExport::Kind::video ? QStringLiteral("Video export — ")
                                                                : QStringLiteral("Audio export — ");
    return what + QString::number(percent) + QStringLiteral("% done");
}

std::vector<QString> runningExportLines(const std::vector<RunningExport>& jobs) {
    std::vector<QString> lines;
    // One pass per kind puts video first and leaves jobs of the same kind in their given order.
    for (RunningExport::Kind kind : {RunningExport::Kind::video, RunningExport::Kind::audio})
        for (const RunningExport& job : jobs)
            if (job.kind == kind) lines.push_back(runningExportLine(job));
    return lines;
}

namespace {
QString informativeText(const std::vector<QString>& lines) {
    const QStringList joined(lines.begin(), lines.end());
    return joined.join(QLatin1Char('\n')) +
           QStringLiteral("\n\nStopping now deletes the unfinished file. You can keep exporting and the app will "
                          "stay open until it's done.");
}
}  // namespace

std::optional<QuitQuestion> quitQuestion(const std::vector<RunningExport>& jobs, const QString& actionTitle) {
    const std::vector<QString> lines = runningExportLines(jobs);
    if (lines.empty()) return std::nullopt;
    QuitQuestion q;
    q.message = lines.size() == 1 ? QStringLiteral("Export still in progress")
                                  : QStringLiteral("Exports still in progress");
    q.informative = informativeText(lines);
    q.keepTitle = QStringLiteral("Keep Exporting");
    q.discardTitle = actionTitle;
    return q;
}

bool QuitGuard::confirmDiscard(const QString& actionTitle) const {
    std::optional<QuitQuestion> question =
        quitQuestion(hooks_.running ? hooks_.running() : std::vector<RunningExport>{}, actionTitle);
    if (!question) return true;
    // The exports run on while the question is open: its percentages follow them.
    question->informativeNow = [this] {
        // Reads the guard's hooks on each call, so the question must not be used after the guard
        // is gone.
        const std::vector<QString> lines = runningLines();
        return lines.empty() ? QString() : informativeText(lines);
    };
    // Without an ask hook the action is refused, so running exports are not discarded unasked.
    if (!hooks_.ask || hooks_.ask(*question) == QuitAnswer::keepExporting) return false;
    if (hooks_.cancelExports) hooks_.cancelExports();
    return true;
}

std::vector<QString> QuitGuard::runningLines() const {
    return runningExportLines(hooks_.running ? hooks_.running() : std::vector<RunningExport>{});
}

}  // namespace nb
