#pragma once
// The sound render commands of the command line. Each returns the process exit code: 0 done, 1 the job
// failed (with its message), 2 a usage error (a missing output path, one that looks like an option, or an
// option value that cannot be used: the problem, naming the option and the value, then the usage line).
//   --export-audio <out.m4a|out.wav> [--seconds N --beat N --carrier N --amb name --layers a,b]
//       renders a sound session through the audio export; "✓ wrote PATH" or "✗ MESSAGE" on standard error.
//   --tanpura-wav [out.wav|none] [--seconds N --baseline]
//       renders the plucked drone alone, times the mixer and prints level and self-similarity figures.

#include "app/commands/CommandLine.h"

#include <QString>
#include <QStringList>

namespace nb {

int runExportAudio(const QStringList& args = cliArgs());
int runTanpuraWav(const QStringList& args = cliArgs());

QString exportAudioUsage();
QString tanpuraWavUsage();

// Longest "--seconds" of "--export-audio": ten hours, the generator's own limit.
constexpr double maxExportSeconds = 36000;

}  // namespace nb
