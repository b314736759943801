#pragma once
// The command-line render modes: which one the arguments name, and running it.

#include <QStringList>

#include <optional>

namespace nb {

enum class Mode {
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

// The first mode, in recognition order, whose argument is an element of args (exact match).
std::optional<Mode> findMode(const QStringList& args);
QString modeArgument(Mode mode);

// Runs the mode on the filtered arguments and returns its exit code. A mode that writes a file
// and finds no path after its argument prints its usage line and returns 2.
int runMode(Mode mode, const QStringList& args);

// "--help" or "-h" among the arguments; looked at only when they name no mode.
bool asksForHelp(const QStringList& args);
// The modes in recognition order, one line each with its arguments as its usage line gives them.
QString helpText();
// Prints helpText() on standard output; returns 0.
int printHelp();

}  // namespace nb
