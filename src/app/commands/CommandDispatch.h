#pragma once
// The commands of the command line (each does one job and ends the process): which one the
// arguments name, and running it.

#include <QStringList>

#include <optional>

namespace nb {

enum class Command {
    TanpuraWav,
    InspectDesktopAx,
    InspectLightNetwork,
    LnSeedPreview,
    ExportAudio,
    LnPreview,
    Liquid,
    Cinematic,
    CinematicPreview,
    Export,
};

// The first command, in recognition order, whose argument is an element of args (exact match).
std::optional<Command> findCommand(const QStringList& args);

// Runs the command on the filtered arguments and returns its exit code. A command that writes a file
// and finds no path after its argument prints its usage line and returns 2.
int runCommand(Command command, const QStringList& args);

// "--help" or "-h" among the arguments; looked at only when they name no command.
bool asksForHelp(const QStringList& args);
// The commands in recognition order, one line each with its arguments as its usage line gives them.
QString helpText();
// Prints helpText() on standard output; returns 0.
int printHelp();

}  // namespace nb
