/*
 * Answers the time in one of two modes: an unset clock adds a shift to the system source, while a
 * set one adds the pace's growth since setAtPace to setPoint. Set enters the second mode, and no
 * method here leaves it.
 */
#include "engine/platform/DeviceClock.h"

namespace engine {

DeviceClock::TimePoint DeviceClock::SystemNow() {
    return std::chrono::system_clock::now();
}

double DeviceClock::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

DeviceClock::DeviceClock(SystemSource s, PaceSource p) : system(std::move(s)), pace(std::move(p)) {}

DeviceClock::TimePoint DeviceClock::Now() const {
    if (!setPoint) return system() + shift;
    auto ran = std::chrono::duration<double>(pace() - setAtPace);
    return *setPoint + std::chrono::duration_cast<Duration>(ran);
}

void DeviceClock::Set(TimePoint t) {
    setPoint = t;
    setAtPace = pace();
    shift = Duration{};
}

void DeviceClock::Shift(Duration d) {
    if (setPoint)
        *setPoint += d;
    else
        shift += d;
}

void DeviceClock::RunWith(PaceSource p) {
    // Read before the pace is replaced, because setAtPace was counted by the old one.
    TimePoint shown = Now();
    pace = std::move(p);
    Set(shown);
}

}  // namespace engine
