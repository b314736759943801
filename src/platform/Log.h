#pragma once
// The system log: syslog (ident "nimbrelune") and standard error.

#include <QString>

#include <functional>

namespace nb {

void logLine(const QString& line);

// Tests capture log lines instead of writing them; pass nullptr to restore.
void setLogSink(std::function<void(const QString&)> sink);

}  // namespace nb
