#pragma once
// A cancel flag behind a lock, shared between the code that runs an export (audio or video) and the code
// that may cancel it.

#include <memory>
#include <mutex>

namespace nb {

class ExportCancelToken {
public:
    void cancel() {
        std::lock_guard guard(lock_);
        flag_ = true;
    }
    bool isCancelled() const {
        std::lock_guard guard(lock_);
        return flag_;
    }

private:
    mutable std::mutex lock_;
    bool flag_ = false;
};

using ExportCancelTokenPtr = std::shared_ptr<ExportCancelToken>;

}  // namespace nb
