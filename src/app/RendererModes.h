#pragma once
// The cinematic and liquid render modes of the command line. Each returns the process exit code: 0 done,
// 1 the renderer failed (after its "✗ " line), 2 a usage error (no output path, or one that looks like an
// option). Option values that do not parse give their defaults; values the renderers cannot take are
// refused by them ("✗ invalid settings: FIELD").
//   --cinematic <out.mp4> --scene <name> [--seconds N --fps N --width N --height N]
//   --liquid <out.mp4> --scene <name> [--seconds N --fps N --width N --height N]
//   --cinematic-preview <out.png> --scene <name> [--time N --width N --height N]

#include "app/CommandLine.h"
#include "export/FrameSink.h"

#include <QString>
#include <QStringList>

namespace nb {

// The video modes write their frames into `video` (the MP4 writer in the program).
int runCinematic(const QStringList& args, FrameSink& video);
int runLiquid(const QStringList& args, FrameSink& video);
int runCinematicPreview(const QStringList& args = cliArgs());

}  // namespace nb
