#include <gtest/gtest.h>

#include "engine/platform/DesktopDeviceServices.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/FakeDeviceServices.h"

namespace engine {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

const system_clock::time_point kSystem{sys_days{2026y / 3 / 1} + 8h};
const system_clock::time_point kSet{sys_days{2027y / 1 / 5} + 9h};

// A clock on a system clock and a pace the test moves by hand.
struct ClockRig {
    system_clock::time_point system = kSystem;
    double pace = 100;  // any start: only its growth counts
    double frames = 0;
    DeviceClock clock{[this] { return system; }, [this] { return pace; }};
};

TEST(PlatformDeviceClock, FollowsTheSystemUntilSetThenRunsAtItsPace) {
    ClockRig rig;
    EXPECT_FALSE(rig.clock.IsSet());
    EXPECT_EQ(rig.clock.Now(), kSystem);
    rig.system += 5s;
    rig.pace += 100;  // the pace means nothing to a clock that follows the system
    EXPECT_EQ(rig.clock.Now(), kSystem + 5s);

    rig.clock.Set(kSet);
    EXPECT_TRUE(rig.clock.IsSet());
    EXPECT_EQ(rig.clock.Now(), kSet);
    rig.pace += 90.5;
    rig.system += 1h;  // nor does the system clock to a set one
    EXPECT_EQ(rig.clock.Now(), kSet + 90s + 500ms);
}

TEST(PlatformDeviceClock, ShiftsMoveTheShownTimeSetOrNot) {
    struct Case {
        bool set;
        std::vector<system_clock::duration> shifts;
        system_clock::duration shown;  // from the start (the system or the set moment)
    };
    const Case cases[] = {
        {false, {25h}, 25h},
        {false, {30min, -2h}, -90min},
        {true, {24h, 90s}, 24h + 90s},
        {true, {-48h}, -48h},
    };
    for (const Case& c : cases) {
        ClockRig rig;
        if (c.set) rig.clock.Set(kSet);
        for (auto d : c.shifts) rig.clock.Shift(d);
        EXPECT_EQ(rig.clock.Now(), (c.set ? kSet : kSystem) + c.shown) << c.set;
    }
    // A new set moment replaces what the shifts did.
    ClockRig rig;
    rig.clock.Shift(3h);
    rig.clock.Set(kSet);
    EXPECT_EQ(rig.clock.Now(), kSet);
}

TEST(PlatformDeviceClock, ANewPaceKeepsTheShownMoment) {
    ClockRig rig;
    rig.clock.Shift(1h);
    rig.clock.RunWith([&rig] { return rig.frames; });
    EXPECT_TRUE(rig.clock.IsSet()) << "it no longer follows the system clock";
    EXPECT_EQ(rig.clock.Now(), kSystem + 1h);
    rig.system += 10min;
    rig.pace += 600;
    EXPECT_EQ(rig.clock.Now(), kSystem + 1h) << "only the new pace counts";
    rig.frames += 2.5;
    EXPECT_EQ(rig.clock.Now(), kSystem + 1h + 2500ms);
}

TEST(PlatformDeviceClock, DeviceServicesReadTheirClock) {
    FakeDeviceServices fake;
    const auto start = fake.Now();
    double frames = 0;
    fake.Clock().RunWith([&frames] { return frames; });
    frames = 3;
    EXPECT_EQ(fake.Now(), start + 3s) << "a fake given a pace runs with it";
    fake.Advance(1h);
    EXPECT_EQ(fake.Now(), start + 1h + 3s);

    DesktopDeviceServices desktop("1.0.0");
    desktop.Clock().Set(kSet);
    desktop.Clock().Shift(25h);
    // The steady clock runs on between the two reads, but not by a day.
    EXPECT_GE(desktop.Now(), kSet + 25h);
    EXPECT_LT(desktop.Now(), kSet + 26h);
}

}  // namespace
}  // namespace engine
