#pragma once
// The screen-shot run: its options and the steps that build, settle, draw and list one state.

#include "platform/Clock.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

struct ShotOptions {
    bool list = false;
    QString screen;  // "name" or "name@state"
    QString configDir;
    nb::Date now;
    QSize size{900, 600};
    double dpr = 1;
    QString out;
    QString tree;
};

// The options from the arguments (without the program name), or nothing with error set.
std::optional<ShotOptions> parseShotOptions(const QStringList& args, QString& error);

// Renders the state the options name; returns the process exit code (0, or 1 with a message).
int runShot(const ShotOptions& options);
