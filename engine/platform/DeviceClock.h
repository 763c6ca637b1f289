#pragma once
// The clock the device shows. It follows the system clock until someone sets it (a
// tester's --clock, an input script's "clock set"); a set clock runs on from the set
// moment as fast as its pace counts: the steady clock in a live session, the game's
// own simulated time in a fast headless run. Either way it can be moved forward or
// back ("clock +25h"), so daily rules can be tried without waiting for tomorrow.
#include <chrono>
#include <functional>
#include <optional>

namespace engine {

class DeviceClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Duration = std::chrono::system_clock::duration;
    // The moment the system clock shows.
    using SystemSource = std::function<TimePoint()>;
    // Seconds of a count that never goes back; only its growth matters.
    using PaceSource = std::function<double()>;

    static TimePoint SystemNow();
    static double SteadySeconds();

    explicit DeviceClock(SystemSource system = SystemNow, PaceSource pace = SteadySeconds);

    TimePoint Now() const;
    // From now on the clock shows `t`, running on at its pace.
    void Set(TimePoint t);
    // Moves the clock by `d` (negative: back), whether it was set or not.
    void Shift(Duration d);
    // Time passes as `pace` grows from now on. The clock keeps the moment it shows
    // now, so one that followed the system clock becomes a set one.
    void RunWith(PaceSource pace);
    bool IsSet() const { return setPoint.has_value(); }

  private:
    SystemSource system;
    PaceSource pace;
    std::optional<TimePoint> setPoint;
    double setAtPace = 0;  // the pace's count when setPoint was shown
    Duration shift{};      // moves of a clock that follows the system clock
};

}  // namespace engine
