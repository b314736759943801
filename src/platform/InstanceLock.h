#pragma once
// One running agent per user: an exclusive advisory lock (flock) on a file in the user's runtime
// folder. The kernel drops the lock when the process that holds it ends, however it ends, so a
// lock file left behind by a dead process is simply taken over by the next start.

#include <QString>

namespace nb {

class InstanceLock {
public:
    enum class State { held, heldElsewhere, failed };

    // Tries once to take the lock on `path` (created, mode 0600, when missing); never waits.
    // While held, the file names this process's id, for people looking.
    explicit InstanceLock(const QString& path);
    ~InstanceLock();  // releases the lock; the file stays
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return state_; }
    // Why the lock could not be taken or refused (State::failed).
    QString error() const { return error_; }

    // The agent's lock: "nimbrelune.lock" in $XDG_RUNTIME_DIR (Qt's runtime folder when unset).
    static QString agentPath();

private:
    int fd_ = -1;
    State state_ = State::failed;
    QString error_;
};

}  // namespace nb
