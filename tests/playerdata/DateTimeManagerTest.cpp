// Calendar-day tests on stored date texts, and date texts that outlive a change of the
// phone's culture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "playerdata/DateText.h"
#include "playerdata/DateTimeManager.h"
#include "tests/playerdata/PlayerDataTestWorld.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using namespace std::chrono;

class DateTimeManagerTest : public ::testing::Test {
  protected:
    DateTimeManagerTest() {
        // A zone away from UTC: local midnight is 05:00 UTC, so a rule that counts
        // UTC days gets these cases wrong.
        w.device.SetTimeZoneId("America/New_York");
    }
    // Formats with the culture and zone the device has at the moment of the call, so a test that
    // switches either must do it before or after this on purpose.
    std::string Text(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s = 0) {
        return DateTimeManager::FormatDate(w.Local(y, mo, d, h, mi, s));
    }

    enginetest::TempFolder folder;
    playerdatatest::TestWorld w{folder};
    PlayerPrefManager& store = w.AddStore();
};

TEST_F(DateTimeManagerTest, DayTestsAroundMidnightAndForFutureDates) {
    struct Case {
        const char* what;
        int32_t y, mo, d, h, mi;  // the stored local time
        // True for days before today and false for days ahead, so a stored date in the future does
        // not count as a new day.
        bool differentDay;
        // The distance in calendar days without its sign: tomorrow gives 1 here and -1 in
        // signedDays.
        int32_t daysSince;
        int32_t signedDays;  // DaysSince: negative ahead of today
    };
    // Now: 15 January 2025, 00:01 local.
    const std::vector<Case> cases{
        {"a minute ago, today", 2025, 1, 15, 0, 0, false, 0, 0},
        {"23:59 yesterday", 2025, 1, 14, 23, 59, true, 1, 1},
        {"later today", 2025, 1, 15, 23, 59, false, 0, 0},
        {"tomorrow", 2025, 1, 16, 0, 0, false, 1, -1},
        {"three days ahead", 2025, 1, 18, 12, 0, false, 3, -3},
        {"across the year", 2024, 12, 31, 23, 0, true, 15, 15},
        {"a leap year ago", 2024, 1, 15, 0, 1, true, 366, 366},
    };
    // 00:01 in New York is 05:01 UTC, and 23:59 the evening before is 04:59 UTC on the same UTC
    // date. Only two minutes separate them, yet the result must be one day, so neither UTC dates
    // nor elapsed hours give the right answer. The leap year row gives 366 because 29 February
    // 2024 lies in between.
    w.SetLocalNow(2025, 1, 15, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = Text(c.y, c.mo, c.d, c.h, c.mi);
        EXPECT_EQ(DateTimeManager::IsDifferentDay(text), c.differentDay) << text;
        EXPECT_EQ(DateTimeManager::NumberOfDaysSince(text), c.daysSince) << text;
        EXPECT_EQ(DateTimeManager::DaysSince(text), c.signedDays) << text;
    }
    // An empty text means no date was stored: it counts as a different day, DaysSince has no
    // value, and NumberOfDaysSince answers 1000 so that a plain number can still stand for "long
    // ago".
    EXPECT_TRUE(DateTimeManager::IsDifferentDay(""));
    EXPECT_EQ(DateTimeManager::DaysSince(""), std::nullopt);
    EXPECT_EQ(DateTimeManager::NumberOfDaysSince(""), 1000);
}

TEST_F(DateTimeManagerTest, StoredDatesAreTheCulturesFullPatternOnTheLocalClock) {
    struct Case {
        const char* locale;
        const char* text;
    };
    const std::vector<Case> cases{
        {"en_US", "Sunday, January 1, 2023 12:00:05\u202fAM"},
        {"de_DE", "Sonntag, 1. Januar 2023 00:00:05"},
        {"ru_RU", "воскресенье, 1 января 2023\u202fг. 00:00:05"},
    };
    w.device.SetTimeZoneId("Europe/Paris");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Both FormatDate and ParseDate follow the device's culture, so it has to be switched
        // before either is called.
        w.device.SetLocaleName(c.locale);
        auto local = w.Local(2023, 1, 1, 0, 0, 5);
        // The 700 ms vanish in the text, which is why parsing it gives back the whole second in
        // local.
        EXPECT_EQ(DateTimeManager::FormatDate(local + milliseconds(700)), c.text)
            << "fractions of a second are dropped";
        EXPECT_EQ(DateTimeManager::ParseDate(c.text), local);
    }
}

// The player writes a date in one culture and changes the phone's language: the text
// still reads as the same moment, with a warning, and nothing is counted twice.
TEST_F(DateTimeManagerTest, ATextWrittenInAnotherCultureStillReads) {
    w.SetLocalNow(2025, 3, 10, 9, 30);
    std::string written = DateTimeManager::NowText();  // en_US
    store.SetDailyLoginLastObtainDateTime(written);
    for (const char* reader : {"ru_RU", "de_DE"}) {
        SCOPED_TRACE(reader);
        w.device.SetLocaleName(reader);
        LogCapture log;
        // Exact equality works because the clock was set to a full minute; a fraction of a second
        // would have been lost when the text was written.
        EXPECT_EQ(DateTimeManager::ParseDate(written), w.device.Now());
        EXPECT_FALSE(DateTimeManager::IsDifferentDay(store.ReadDailyLoginLastObtainDateTime()))
            << "claimed today: no second daily reward";
        const std::string warning =
            "DateTimeManager: \"" + written + "\" is not a " + reader + " date, read it as en_US";
        // One warning for each read: the first from ParseDate, the second from IsDifferentDay. The
        // capture is created inside the loop, so each reader culture starts with an empty log.
        EXPECT_EQ(log.Messages(LogLevel::Warning), (std::vector<std::string>{warning, warning}));
    }
}

TEST_F(DateTimeManagerTest, CulturesOutsideTheGameLanguagesAreRememberedWhenADateIsStored) {
    w.device.SetLocaleName("ja_JP");
    std::string written = DateTimeManager::NowText();
    // Written under ja_JP but never handed to the store. It shows later that the culture is what
    // gets remembered, not the single text.
    std::string unstored = DateTimeManager::FormatDate(w.device.Now() - hours(24 * 3));
    store.SaveDailyMissionLastResetTimer(written);
    EXPECT_EQ(store.ReadDateTextCultures(), std::vector<std::string>{"ja_JP"});
    w.device.SetLocaleName("ko_KR");
    store.SetLastGemADDateTime(DateTimeManager::NowText());
    // The culture stored last comes first, and the earlier one is kept behind it.
    EXPECT_EQ(store.ReadDateTextCultures(), (std::vector<std::string>{"ko_KR", "ja_JP"}));

    w.device.SetLocaleName("en_US");
    // The device is now en_US and the text is Japanese, so it can be read only through the
    // remembered list. If that failed, the mission reset would count as a new day.
    EXPECT_FALSE(DateTimeManager::IsDifferentDay(store.ReadDailyMissionLastResetTimer()));
    EXPECT_EQ(DateTimeManager::NumberOfDaysSince(unstored), 3)
        << "another text of a remembered culture reads too";
}

TEST_F(DateTimeManagerTest, ATextNothingReadsCountsAsNeverWithAWarning) {
    // The three texts fail in different ways: no date at all, an invented month name inside an
    // otherwise proper pattern, and a proper date with words after it. The last shows that the
    // whole text has to match, not just its beginning.
    for (const char* text : {"yesterday-ish", "Sunday, Janvember 1, 2023 12:00:00 AM",
                             "Sunday, January 1, 2023 12:00:00 AM and more"}) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_TRUE(DateTimeManager::IsDifferentDay(text));
        EXPECT_EQ(DateTimeManager::NumberOfDaysSince(text), 1000);
        // Two, because IsDifferentDay and NumberOfDaysSince each read the text and each warn.
        EXPECT_EQ(log.Count(std::string("DateTimeManager: cannot read the date \"") + text + "\""),
                  2);
    }
}

// Where the culture writes a narrow no-break space (before "AM", before "г.") or a
// no-break space, a text with another kind of space is the same date: older ICU wrote
// ordinary spaces there, and a hand-edited save has them too.
TEST_F(DateTimeManagerTest, AnyKindOfSpaceReadsAsTheCulturesOwn) {
    struct Case {
        const char* locale;
        const char* text;
    };
    const std::vector<Case> cases{
        {"en_US", "Sunday, January 1, 2023 12:00:05 AM"},
        {"en_US", "Sunday, January 1, 2023 12:00:05\u00a0AM"},
        {"en_US", "Sunday,\u00a0January\u202f1, 2023\u00a012:00:05 AM"},
        {"ru_RU", "воскресенье, 1 января 2023 г. 00:00:05"},
        {"ru_RU", "воскресенье, 1 января 2023\u00a0г. 00:00:05"},
        {"fr_FR", "dimanche 1 janvier 2023 00:00:05"},
    };
    w.device.SetTimeZoneId("Europe/Paris");
    // The evening of the same day, so a text that is read gives false below, while an unreadable
    // one would count as never and give true.
    w.SetLocalNow(2023, 1, 1, 18, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        w.device.SetLocaleName(c.locale);
        LogCapture log;
        EXPECT_EQ(DateTimeManager::ParseDate(c.text), w.Local(2023, 1, 1, 0, 0, 5));
        EXPECT_FALSE(DateTimeManager::IsDifferentDay(c.text)) << "earlier today, not never";
        // No warning may appear: the text has to be accepted as the device's own culture and not
        // through the fallback to another one.
        EXPECT_TRUE(log.Entries().empty());
    }
    w.device.SetLocaleName("en_US");
    // Spaces may be exchanged for one another but not left out. ParseDateF takes culture and zone
    // as arguments, so no other culture is tried.
    EXPECT_FALSE(ParseDateF("Sunday, January 1, 2023 12:00:05AM", "en_US", "Europe/Paris"))
        << "a missing space is still a text of no culture";
}

TEST(DateTimeText, FormatsAndReadsBackInEveryGameCultureAndIsoUtc) {
    // 2024-02-29 18:45:09 UTC, a moment with every field distinct.
    const DateTimePoint t = sys_days{year{2024} / 2 / 29} + hours{18} + minutes{45} + seconds{9};
    for (const std::string& locale : DateTimeManager::LanguageCultures()) {
        // The same moment falls on different local dates: 18:45 UTC on 29 February is 03:45 on 1
        // March in Tokyo and 10:45 on 29 February in Los Angeles. Reading back with the wrong zone
        // would therefore miss t.
        for (const char* zone : {"Etc/UTC", "Asia/Tokyo", "America/Los_Angeles"}) {
            SCOPED_TRACE(locale + " " + zone);
            std::string text = FormatDateF(t, locale, zone);
            EXPECT_EQ(ParseDateF(text, locale, zone), t) << text;
        }
    }
    EXPECT_EQ(FormatDatePattern(sys_days{year{2025} / 3 / 3}, "MMM dd", "en_US", "Etc/UTC"),
              "Mar 03");
    EXPECT_EQ(FormatIsoUtc(t), "2024-02-29T18:45:09Z");
    EXPECT_EQ(ParseIsoUtc("2024-02-29T18:45:09Z"), t);
    // In order: empty, a 29 February in a year without one, a missing Z, a space in place of the
    // T, and month 13. The last is well formed but too far ahead, like the year 9999 date below.
    for (const char* bad : {"", "2023-02-29T00:00:00Z", "2024-02-29T18:45:09",
                            "2024-02-29 18:45:09Z", "2024-13-01T00:00:00Z", "9999-01-01T00:00:00Z"})
        EXPECT_FALSE(ParseIsoUtc(bad).has_value()) << bad;
    EXPECT_FALSE(ParseDateF("Friday, December 31, 9999 11:59:59 PM", "en_US", "Etc/UTC"))
        << "past what the clock can hold";
}

}  // namespace
