#include "engine/platform/FakeDeviceServices.h"

namespace engine {

namespace {
const DeviceClock::TimePoint kStart{std::chrono::sys_days{std::chrono::year{2025} / 1 / 15} +
                                    std::chrono::hours{10}};
}  // namespace

// No pace: the clock stands still, and never looks at the system clock.
FakeDeviceServices::FakeDeviceServices() : clock([] { return kStart; }, [] { return 0.0; }) {
    clock.Set(kStart);
}

}  // namespace engine
