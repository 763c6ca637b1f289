/*
 * Drives the fake device through its setters and reads it back through the queries game code would
 * use. One test steps the clock by hand across a month end in Tokyo and reads it through ToLocal;
 * the other checks the starting answers, changes them and finds each change reported. Calls with
 * an outside effect, such as opening a URL or quitting, are just recorded.
 */
#include <gtest/gtest.h>

#include "engine/platform/FakeDeviceServices.h"
#include "engine/platform/LocalDateTime.h"

namespace engine {
namespace {

using namespace std::chrono;

TEST(PlatformFake, TimeStandsStillUntilTheTestMovesIt) {
    FakeDeviceServices device;
    device.SetTimeZoneId("Asia/Tokyo");
    // The moment is given in UTC, and Tokyo is nine hours ahead: 14:59:59 there is 23:59:59 on the
    // same date.
    device.SetNow(sys_days{2025y / 3 / 31} + 14h + 59min + 59s);  // 23:59:59 in Tokyo
    EXPECT_EQ(device.Now(), device.Now());
    EXPECT_EQ(ToLocal(device, device.Now()),
              (LocalDateTime{2025, 3, 31, 23, 59, 59, DayOfWeek::Monday}));

    device.Advance(1s);
    EXPECT_EQ(ToLocal(device, device.Now()),
              (LocalDateTime{2025, 4, 1, 0, 0, 0, DayOfWeek::Tuesday}));
    // This lands on 00:00:00.5, so ToLocal has to drop the half second; rounding it up would show
    // 00:00:01.
    device.Advance(days{1} + 500ms);
    EXPECT_EQ(ToLocal(device, device.Now()),
              (LocalDateTime{2025, 4, 2, 0, 0, 0, DayOfWeek::Wednesday}));
}

TEST(PlatformFake, EveryAnswerIsSettable) {
    FakeDeviceServices device;
    EXPECT_EQ(device.Language(), SystemLanguage::English);
    EXPECT_EQ(device.InternetReachability(), Reachability::ViaLocalArea);
    EXPECT_EQ(ToLocal(device, device.Now()),
              (LocalDateTime{2025, 1, 15, 10, 0, 0, DayOfWeek::Wednesday}));

    device.SetLanguage(SystemLanguage::Portuguese);
    device.SetReachability(Reachability::NotReachable);
    device.SetLocaleName("pt_BR");
    device.SetApplicationVersion("3.0.1");
    device.OpenURL("https://example.com/terms");
    device.OpenURL("file:///etc/passwd");  // the fake records what it is asked, unfiltered
    device.SetClipboard("id");
    device.Quit();

    EXPECT_EQ(device.Language(), SystemLanguage::Portuguese);
    EXPECT_EQ(device.InternetReachability(), Reachability::NotReachable);
    EXPECT_EQ(device.LocaleName(), "pt_BR");
    EXPECT_EQ(device.ApplicationVersion(), "3.0.1");
    EXPECT_EQ(device.openedUrls,
              (std::vector<std::string>{"https://example.com/terms", "file:///etc/passwd"}));
    EXPECT_EQ(device.Clipboard(), "id");
    // Quit leaves a flag behind and returns, so the checks after it still run.
    EXPECT_TRUE(device.QuitRequested());
}

}  // namespace
}  // namespace engine
