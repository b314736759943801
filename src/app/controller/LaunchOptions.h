#pragma once
// The agent's launch options, read from the raw process arguments (each a whole argument).

#include <QSize>
#include <QSizeF>
#include <QStringList>

#include <optional>

namespace nb {

struct LaunchOptions {
    bool openExport = false;        // "--open-export"
    bool openAudio = false;         // "--open-audio"
    bool openAudioLibrary = false;  // "--open-audio-library"
    std::optional<QSizeF> win;      // "--win" W H: the first one, both finite and positive
    bool liveDiag = false;          // "--live-diag"
    bool openNotesStudio = false;   // "--open-notes-studio"
    bool openAudioIso = false;      // "--open-audio-iso"
    bool tempo = false;             // "--tempo" (only with "--open-audio-iso")
    bool openSettings = false;      // "--open-settings"
    bool openQuickKeys = false;     // "--open-quickkeys"
    bool openPlanner = false;       // "--open-planner"
    bool pauseDiag = false;         // "--pause-diag"

    static LaunchOptions parse(const QStringList& arguments);

    // Whether any option asks for the studio window.
    bool opensStudio() const;
};

// A window content size from "--win", rounded and clamped into the screen's available size
// (at least 1 × 1).
QSize clampToScreen(const QSizeF& size, const QSize& available);

}  // namespace nb
