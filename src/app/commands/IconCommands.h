#pragma once
// The desktop-icon and light-network commands of the command line. The reports change nothing: no
// setting is saved and no link is stored.
//   --inspect-desktop-ax
//       prints what the desktop's file manager shows over the accessibility bus, the icons its icon
//       source reads and the screen frames; exit code 0.
//   --inspect-light-network
//       prints whether the file manager could be read, and each screen's icons and spanning web;
//       exit code 0.
//   --ln-seed-preview
//       prints the manual links that taking over the automatic web would store; exit code 0.
//   --ln-preview <out.png> [--design N] [--time N] [--portals]
//       renders a still of light-network look N (1 when absent or not a whole number) at N seconds
//       (8 when absent or unreadable) and writes it as a PNG; 0 when written, 1 when not, 2 for a usage
//       error (no path, or a time that is not finite).

#include "app/commands/CommandLine.h"
#include "scenes/DesktopIconSource.h"

#include <QStringList>

#include <map>
#include <vector>

namespace nb {

int runInspectDesktopAx(const QStringList& args = cliArgs());
int runInspectLightNetwork(const QStringList& args = cliArgs());
int runLnSeedPreview(const QStringList& args = cliArgs());
int runLnPreview(const QStringList& args = cliArgs());
QString lnPreviewUsage();

// The lines of the two reports for one reading of the desktop (screen index → its local icons).
QStringList lightNetworkReport(bool trusted, const std::map<int, std::vector<DesktopIcon>>& iconsByScreen);
QStringList seedPreviewReport(const std::map<int, std::vector<DesktopIcon>>& iconsByScreen);

}  // namespace nb
