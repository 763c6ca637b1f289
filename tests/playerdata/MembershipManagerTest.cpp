// The membership: extending the expiry, the member test on the local clock, and paid
// days that survive a change of the phone's culture.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "playerdata/DateTimeManager.h"
#include "tests/playerdata/PlayerDataTestWorld.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using namespace std::chrono;

// Moves a fake device's clock, locale and time zone around a stored expiry and checks who counts
// as a member and where the next charge starts. A charge goes through MembershipManager, which has
// the store keep the expiry as a text in the current culture next to a UTC copy. The tests then
// read it back as text, as a time point or straight from the preferences. kDay is a fixed 24
// hours, which differs from a calendar day when daylight saving changes.
constexpr auto kDay = hours(24);

// The members depend on their order of declaration: folder, world, store, then the managers that
// need the store.
class MembershipManagerTest : public ::testing::Test {
  protected:
    // Parses the stored text anew on each call. The result is dereferenced unchecked, so use it
    // only while the text is readable; other cases go through ReadMembershipExpireTime.
    DateTimePoint Expiry() { return *DateTimeManager::ParseDate(store.ReadMembershipExpireDate()); }

    enginetest::TempFolder folder;
    playerdatatest::TestWorld w{folder};
    PlayerPrefManager& store = w.AddStore();
    // The comma expression adds the managers first, because the instance pointer is read right
    // after it.
    MembershipManager& membership = (w.AddEconomy(), *MembershipManager::instance);
};

// The default expiry is formatted for the current locale on each read and never stored, so the
// preferences stay empty even after two reads.
TEST_F(MembershipManagerTest, AFreshPlayerIsNoMemberAndHasTheDefaultExpiry) {
    EXPECT_FALSE(membership.ReadMembershipActive());
    EXPECT_EQ(store.ReadMembershipExpireDate(), "Sunday, January 1, 2023 12:00:00\u202fAM");
    w.device.SetLocaleName("de_DE");
    EXPECT_EQ(store.ReadMembershipExpireDate(), "Sonntag, 1. Januar 2023 00:00:00");
    EXPECT_TRUE(w.prefs.All().empty());
}

TEST_F(MembershipManagerTest, ChargesExtendFromNowWhenLapsedAndFromTheExpiryWhenActive) {
    w.SetLocalNow(2025, 1, 15, 10, 20, 30);
    const DateTimePoint now = w.device.Now();
    membership.AddMembershipCharge(30);
    EXPECT_EQ(Expiry(), now + 30 * kDay) << "lapsed: from now";
    EXPECT_EQ(w.prefs.GetString("MembershipExpireDate"),
              "Friday, February 14, 2025 10:20:30\u202fAM");

    // Five days are left, so 30 more from the old expiry end at day 60; counting from now would
    // give day 55 and lose them.
    w.device.SetNow(now + 25 * kDay);  // five days left
    membership.AddMembershipCharge(30);
    EXPECT_EQ(Expiry(), now + 60 * kDay) << "active: from the expiry (35 days from now)";
}

// The expiry instant itself still belongs to the membership. One second later a charge starts from
// the clock again, so the new expiry is that second plus one day.
TEST_F(MembershipManagerTest, ActiveAtTheExactExpiryInstantAndNotOneSecondLater) {
    membership.AddMembershipCharge(1);
    const DateTimePoint expiry = Expiry();
    w.device.SetNow(expiry);
    EXPECT_TRUE(membership.ReadMembershipActive());
    w.device.SetNow(expiry + seconds(1));
    EXPECT_FALSE(membership.ReadMembershipActive());
    membership.AddMembershipCharge(1);
    EXPECT_EQ(Expiry(), expiry + seconds(1) + kDay) << "lapsed by a second: from now";
}

// 9:00 in Paris is 08:00 UTC on 20 March and 07:00 UTC on 19 April, so the 30 days last 719 hours
// instead of 720.
TEST_F(MembershipManagerTest, DaysAreCalendarDaysThatKeepTheTimeOfDayAcrossDaylightSaving) {
    w.device.SetTimeZoneId("Europe/Paris");  // clocks go forward on 30 March 2025
    w.SetLocalNow(2025, 3, 20, 9, 0);
    membership.AddMembershipCharge(30);
    EXPECT_EQ(Expiry(), w.Local(2025, 4, 19, 9, 0));
    EXPECT_EQ(Expiry() - w.device.Now(), 30 * kDay - hours(1));
}

// The second charge starts from an expiry already at the limit and must stay there rather than
// wrap round or move on.
TEST_F(MembershipManagerTest, HugeChargesAreHeldAtTheYear2200) {
    membership.AddMembershipCharge(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Expiry(), DateTimePoint{sys_days{year{2200} / 1 / 1}});
    membership.AddMembershipCharge(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Expiry(), DateTimePoint{sys_days{year{2200} / 1 / 1}});
    EXPECT_TRUE(membership.ReadMembershipActive());
}

// The expiry is written in one culture and read in others: paid days are kept.
TEST_F(MembershipManagerTest, PaidDaysSurviveAChangeOfCulture) {
    membership.AddMembershipCharge(30);  // written in en_US
    const DateTimePoint expiry = Expiry();
    for (const char* reader : {"ru_RU", "de_DE"}) {
        SCOPED_TRACE(reader);
        w.device.SetLocaleName(reader);
        w.device.SetNow(expiry - kDay);
        EXPECT_TRUE(membership.ReadMembershipActive());
        membership.AddMembershipCharge(10);
        // Checked while the reader's locale is still set, so the text just written in that culture
        // must be readable too.
        EXPECT_EQ(store.ReadMembershipExpireTime(), expiry + 10 * kDay);
        // Puts back the en_US text and the old expiry, so the next locale also starts from a text
        // written in another culture.
        w.device.SetLocaleName("en_US");
        store.UpdateMembershipExpireDate(DateTimeManager::FormatDate(expiry));
    }
}

// An expiry text no culture reads (the save was edited, or written by a culture this
// install no longer remembers) falls back on its UTC copy.
TEST_F(MembershipManagerTest, AnUnreadableExpiryFallsBackOnItsUtcCopyThenCountsAsExpired) {
    membership.AddMembershipCharge(30);
    const DateTimePoint expiry = Expiry();
    // The fixture's clock starts at 10:00 UTC on 15 January 2025, and 30 days later is 14
    // February.
    EXPECT_EQ(w.prefs.GetString("MembershipExpireDateUtc"), "2025-02-14T10:00:00Z");

    // Written straight to the preferences, past the store, so the UTC copy stays behind and can be
    // used.
    w.prefs.SetString("MembershipExpireDate", "Vendredi 14 Février 2025 10h00");
    LogCapture log;
    EXPECT_TRUE(membership.ReadMembershipActive());
    EXPECT_EQ(store.ReadMembershipExpireTime(), expiry);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Warning,
                               "PlayerPrefManager: membership expiry \"Vendredi 14 Février 2025 "
                               "10h00\" read from its UTC copy 2025-02-14T10:00:00Z"));
    membership.AddMembershipCharge(5);
    EXPECT_EQ(Expiry(), expiry + 5 * kDay) << "the new text is whole again";

    // Going through the store with a text it cannot read removes the copy, so no old expiry can
    // stand in for the new text.
    store.UpdateMembershipExpireDate("garbage");
    EXPECT_FALSE(w.prefs.HasKey("MembershipExpireDateUtc")) << "the copy never contradicts";
    // Drops the earlier warnings so that the next check can only match a new one.
    log.Clear();
    EXPECT_FALSE(membership.ReadMembershipActive());
    EXPECT_TRUE(log.ContainsAt(LogLevel::Warning,
                               "PlayerPrefManager: membership expiry \"garbage\" cannot be read, "
                               "the membership counts as expired"));
}

// Both keys are removed, so the next read answers the default date of 2023 and the player is no
// member.
TEST_F(MembershipManagerTest, DebugClearForgetsTheExpiryAndItsCopy) {
    membership.AddMembershipCharge(30);
    store.DebugClearMembershipExpireDate();
    EXPECT_FALSE(membership.ReadMembershipActive());
    EXPECT_FALSE(w.prefs.HasKey("MembershipExpireDate"));
    EXPECT_FALSE(w.prefs.HasKey("MembershipExpireDateUtc"));
}

}  // namespace
