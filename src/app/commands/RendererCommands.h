#pragma once
// The cinematic and liquid render commands of the command line. Each returns the process exit code: 0 done,
// 1 the renderer failed (after its "✗ " line), 2 a usage error (no output path, one that looks like an
// option, or an option value the renderer cannot take: the problem, naming the option and the value, then
// the usage line). Option values that do not parse give their defaults.
//   --cinematic <out.mp4> --scene <name> [--seconds N --fps N --width N --height N]
//   --liquid <out.mp4> --scene <name> [--seconds N --fps N --width N --height N]
//   --cinematic-preview <out.png> --scene <name> [--time N --width N --height N]

#include "app/commands/CommandLine.h"
#include "export/FrameSink.h"

#include <QString>
#include <QStringList>

namespace nb {

// The video commands write their frames into `video` (the MP4 writer in the program).
int runCinematic(const QStringList& args, FrameSink& video);
int runLiquid(const QStringList& args, FrameSink& video);
int runCinematicPreview(const QStringList& args = cliArgs());

QString cinematicUsage();
QString liquidUsage();
QString cinematicPreviewUsage();

}  // namespace nb
