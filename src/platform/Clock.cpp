/*
 * Reads the system's wall clock as seconds since 1970 and turns them into a Date, through one
 * stateless instance shared by all callers.
 */
#include "platform/Clock.h"

#include <chrono>

namespace nb {
namespace {

class SystemClock : public Clock {
public:
    Date now() const override {
        using namespace std::chrono;
        double unix = duration<double>(system_clock::now().time_since_epoch()).count();
        return Date::fromUnix(unix);
    }
};

}  // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

}  // namespace nb
