#pragma once
// The video render command of the command line:
//   --export <out.mp4> [--seconds N --fps N --width N --height N --fade N --scene NAME | --scenes a,b,c]
//            [--with-audio [--beat N --carrier N --amb name --layers a,b]]
// renders wallpaper scenes through the scene exporter. Returns the exit code: 0 written, 1 the export
// failed (its "✗" line printed), 2 a usage error (a missing output path, or an option value that cannot
// be used: the problem, naming the option and the value, then the usage line).

#include "app/commands/CommandLine.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace nb {

int runExport(const QStringList& args = cliArgs());
QString exportUsage();

// The scenes of "--export": "--scene" when it resolves, else the pieces of "--scenes" that resolve (in
// order, repeats kept), else every scene of the catalogue.
std::vector<int> exportScenes(const QStringList& args);

}  // namespace nb
