/*
 * Sends each line to the installed sink when there is one, otherwise to syslog and standard error.
 */
#include "platform/Log.h"

#include <syslog.h>

#include <cstdio>
#include <mutex>

namespace nb {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

std::function<void(const QString&)>& sink() {
    static std::function<void(const QString&)> s;
    return s;
}

}  // namespace

void logLine(const QString& line) {
    {
        // Held while the sink runs, so a sink must not call logLine or setLogSink: the mutex is
        // not recursive.
        std::lock_guard lock(sinkMutex());
        if (sink()) {
            sink()(line);
            return;
        }
    }
    static std::once_flag opened;
    std::call_once(opened, [] { openlog("nimbrelune", LOG_PID, LOG_USER); });
    QByteArray utf8 = line.toUtf8();
    // The fixed format keeps percent signs in the line literal.
    syslog(LOG_NOTICE, "%s", utf8.constData());
    std::fprintf(stderr, "%s\n", utf8.constData());
}

void setLogSink(std::function<void(const QString&)> s) {
    std::lock_guard lock(sinkMutex());
    sink() = std::move(s);
}

}  // namespace nb
