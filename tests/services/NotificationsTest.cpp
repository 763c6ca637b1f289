// The daily reminders: eleven at 18:00 local time from tomorrow on, opening with pairs 1
// and 2, scheduled afresh at every start on a schedule that outlives the game; the
// banner of one that comes due while the game runs; the debug button; texts without a
// translation; and a schedule file that does not read.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/platform/LocalDateTime.h"
#include "engine/platform/NotificationLocalService.h"
#include "engine/ui/Text.h"
#include "playerdata/DateTimeManager.h"
#include "services/DebugManager.h"
#include "services/MobileNotificationManager.h"
#include "story/LanguageManager.h"
#include "tests/services/ServicesTestWorld.h"

namespace {

using engine::LocalDateTime;
using engine::LocalNotification;
using engine::LogLevel;
using servicestest::ServicesTestWorld;

// Starts the game at chosen local times, reads the schedule held by its notification service, and
// moves the device clock to see what falls due. Zone, clock, seed and texts are set before the
// start, because the reminders are planned during it. Scheduled and Text ask the managers of the
// running game, so they can be used only between a start and a quit. Where a test uses a data
// folder, the schedule is also a file there, which stays after the game has quit.
LocalDateTime At(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                 int32_t second = 0) {
    LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

// The reminders still waiting, soonest first. The list is taken at the time of the call, so a test
// asks again after time has passed.
std::vector<LocalNotification> Scheduled() {
    return MobileNotificationManager::instance->Service()->ScheduledNotifications();
}

// Looks a key up in the language in use, so the tests do not have to repeat the wording of the
// reminders.
std::string Text(std::string_view key) {
    return LanguageManager::instance->ReadContent(key);
}

TEST(NotificationsTest, ElevenRemindersAtSixInTheEveningFromTomorrowWhateverTheHour) {
    struct Case {
        const char* zone;
        LocalDateTime now;
        LocalDateTime first, last;
    } cases[] = {
        {"Etc/UTC", At(2025, 1, 15, 17, 59), At(2025, 1, 16, 18, 0), At(2025, 1, 26, 18, 0)},
        {"Etc/UTC", At(2025, 1, 15, 23, 0), At(2025, 1, 16, 18, 0), At(2025, 1, 26, 18, 0)},
        {"Etc/UTC", At(2025, 1, 15, 18, 0, 30), At(2025, 1, 16, 18, 0), At(2025, 1, 26, 18, 0)},
        // Over the end of a month and of a year.
        {"Etc/UTC", At(2025, 12, 28, 9, 0), At(2025, 12, 29, 18, 0), At(2026, 1, 8, 18, 0)},
        // Clocks go forward on 30 March in Paris: still 18:00 on the wall every day.
        {"Europe/Paris", At(2025, 3, 25, 12, 0), At(2025, 3, 26, 18, 0), At(2025, 4, 5, 18, 0)},
    };
    // Each case is a new world with its own zone and clock. `first` and `last` lie ten days apart,
    // which makes eleven evenings counting both ends.
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::FormatLocalDateTime(c.now) + " " + c.zone);
        ServicesTestWorld game;
        // The zone goes first, since a local time names an instant only once the zone is known.
        game.World().Device().SetTimeZoneId(c.zone);
        game.SetClock(c.now);
        engine::HeadlessWorld& w = game.Start();
        // The log line leaves the seconds out, so a start at 18:00:30 is expected to say 18:00:00.
        LocalDateTime minute = c.now;
        minute.second = 0;
        EXPECT_TRUE(w.Logs().Contains(
            "Time now is: " + DateTimeManager::FormatDate(engine::FromLocal(w.Device(), minute))))
            << "the start says when it is, to the minute";
        const std::vector<LocalNotification> reminders = Scheduled();
        // Asserted and not just expected, because the code below takes the last element.
        ASSERT_EQ(reminders.size(), 11u);
        for (size_t i = 0; i < reminders.size(); ++i) {
            LocalDateTime day = c.first;
            // The day may run past the end of the month, and the conversion carries it over: 29
            // December plus 10 is day 39, which is 8 January.
            day.day += static_cast<int32_t>(i);
            EXPECT_EQ(reminders[i].fireTime, engine::FromLocal(w.Device(), day)) << i;
            // Checked on the wall clock as well. Adding 24 hours each time would give 19:00 in
            // Paris once the clocks have gone forward.
            const LocalDateTime local = engine::ToLocal(w.Device(), reminders[i].fireTime);
            EXPECT_EQ(local.hour, 18) << i;
            EXPECT_EQ(local.minute, 0) << i;
            EXPECT_EQ(reminders[i].channelId, "channel_id");
            EXPECT_EQ(reminders[i].smallIcon, "icon_s");
            EXPECT_EQ(reminders[i].largeIcon, "icon_l");
        }
        EXPECT_EQ(reminders.back().fireTime, engine::FromLocal(w.Device(), c.last));
        // All eleven reminders share one channel, so a single entry is expected however many were
        // scheduled.
        const auto channels = MobileNotificationManager::instance->Service()->Channels();
        ASSERT_EQ(channels.size(), 1u);
        EXPECT_EQ(channels[0], (engine::NotificationChannel{
                                   "channel_id", "Notification Channel", "Reminder Notification",
                                   engine::NotificationImportance::Default}));
    }
}

TEST(NotificationsTest, TheShuffledOrderAlwaysOpensWithPairsOneAndTwo) {
    std::set<std::vector<int32_t>> orders;
    // Forty seeds, each with its own world, show that the fixed opening does not come from one
    // lucky order.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        ServicesTestWorld game;
        game.World();
        // The seed is set before the manager wakes.
        game.World().RegisterScene("Seeded", [seed](engine::GameObject& root) {
            // The manager has to be there before its seed can be set, as the lookup below is used
            // without a check.
            scenes::AddMissingCoreManagers(root);
            root.Find("MobileNotificationManager")
                ->GetComponent<MobileNotificationManager>()
                ->shuffleSeed = seed;
        });
        game.World().LoadScene("Seeded");
        // No frame has been run: the reminders are already scheduled once the scene is loaded.
        const std::vector<LocalNotification> reminders = Scheduled();
        ASSERT_EQ(reminders.size(), 11u);
        EXPECT_EQ(reminders[0].title, Text("System_PushHeader_1")) << seed;
        EXPECT_EQ(reminders[0].text, Text("System_PushContent_1")) << seed;
        EXPECT_EQ(reminders[1].title, Text("System_PushHeader_2")) << seed;
        // Every pair once, each title with its own text.
        std::set<std::string> titles;
        // Eleven different titles among eleven reminders means that no pair comes twice and none
        // is left out.
        for (const LocalNotification& r : reminders) titles.insert(r.title);
        EXPECT_EQ(titles.size(), 11u) << seed;
        // The order counts pairs from 0 while the text keys count from 1, so an entry of 4 stands
        // for System_PushContent_5.
        std::vector<int32_t> order = MobileNotificationManager::instance->randomizer;
        for (size_t i = 0; i < reminders.size(); ++i)
            EXPECT_EQ(reminders[i].text, Text("System_PushContent_" + std::to_string(order[i] + 1)))
                << seed;
        orders.insert(order);
    }
    // Nine pairs are free to move, so forty seeds should give almost forty orders. The bound is
    // low to leave room for chance repeats.
    EXPECT_GT(orders.size(), 10u) << "the rest is shuffled";
}

TEST(NotificationsTest, EveryStartReplacesTheScheduleWhichOutlivesTheGame) {
    ServicesTestWorld game;
    // Puts the schedule into a folder that remains when the world quits, which is what lets the
    // next start find it.
    game.UseDataFolder();
    game.SetClock(At(2025, 1, 15, 9, 0));
    game.Start();
    ASSERT_EQ(Scheduled().size(), 11u);
    // The file is read only after the game has quit, so it holds what a closed game leaves behind.
    game.Quit();

    // On the disk, as the phone would keep them while the game is closed.
    std::string error;
    auto kept = engine::NotificationLocalService::ReadFile(*game.data, error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->scheduled.size(), 11u);

    // The same day again, and two days on, after one was shown: still exactly eleven,
    // from the day after the start, and nothing shown left over.
    for (const LocalDateTime& now : {At(2025, 1, 15, 20, 0), At(2025, 1, 17, 19, 0)}) {
        // The clock moves while no game is running, so the next start is the first to see the new
        // time.
        game.SetClock(now);
        game.Start();
        EXPECT_EQ(Scheduled().size(), 11u);
        LocalDateTime tomorrow = now;
        // Adding a day is right for both starts, though both are later than 18:00: 20:00 on the
        // 15th gives the 16th, and 19:00 on the 17th gives the 18th.
        tomorrow.day += 1;
        tomorrow.hour = 18;
        tomorrow.minute = 0;
        EXPECT_EQ(Scheduled().front().fireTime, engine::FromLocal(game.World().Device(), tomorrow));
        // In the second pass the run before had shown one, so an empty list means that the start
        // cleared it away.
        EXPECT_TRUE(
            MobileNotificationManager::instance->Service()->DisplayedNotifications().empty());
        // The first one comes while the game runs.
        game.World().Device().Advance(std::chrono::hours(30));
        // Thirty hours after 20:00 on the 15th is 02:00 on the 17th: past 18:00 on the 16th and
        // well short of the next. Exactly one reminder falls due.
        game.World().Step();
        EXPECT_EQ(MobileNotificationManager::instance->Service()->DisplayedNotifications().size(),
                  1u);
        game.Quit();
    }
}

TEST(NotificationsTest, AReminderDueWhileTheGameRunsShowsItsBannerForAWhile) {
    ServicesTestWorld game;
    game.SetClock(At(2025, 1, 15, 17, 0));
    engine::HeadlessWorld& w = game.Start();
    const std::string banner = "MobileNotificationManager/Banner";
    EXPECT_FALSE(w.Find(banner)->activeSelf());
    w.Device().Advance(std::chrono::hours(25));  // tomorrow 18:00
    // Moving the clock shows nothing by itself; the banner comes up in the next frame.
    w.Step();
    ASSERT_TRUE(w.Find(banner)->activeSelf());
    EXPECT_EQ(w.Widget<engine::Text>(banner + "/Card/Title")->text, Text("System_PushHeader_1"));
    EXPECT_EQ(w.Widget<engine::Text>(banner + "/Card/Text")->text, Text("System_PushContent_1"));
    // A reminder that has been shown leaves the schedule, so ten of the eleven remain.
    EXPECT_EQ(Scheduled().size(), 10u);
    // A little longer than the banner's time, so that the check does not fall on the very edge.
    w.StepSeconds(MobileNotificationManager::instance->bannerSeconds + 0.1);
    EXPECT_FALSE(w.Find(banner)->activeSelf());
}

// A run that leaves out idle frames (the device clock running with the frames) shows
// the banner in the very frame that stepping every frame shows it, and leaves out the
// frames of the wait before it.
TEST(NotificationsTest, AReminderFallsDueInTheSameFrameWhenIdleFramesAreLeftOut) {
    // The frame of the banner for each way of running: stepping every frame first, then leaving
    // idle frames out.
    int64_t shownAt[2] = {};
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "every frame" : "leaving out frames");
        ServicesTestWorld game;
        game.SetClock(At(2025, 1, 15, 17, 0));
        engine::HeadlessWorld& w = game.World();
        // Ties the device clock to the frames, so the reminder comes due through running alone.
        // Unscaled time is used, which a paused game does not stop.
        w.Device().Clock().RunWith([&w] { return w.world().clock.unscaledTime; });
        game.Start();
        // Lands at 17:59:50 on the next day, and the frames have to cover the last ten seconds.
        w.Device().Advance(std::chrono::hours(25) - std::chrono::seconds(10));  // 10 s to go
        const auto shown = [&] { return w.Find("MobileNotificationManager/Banner")->activeSelf(); };
        ASSERT_FALSE(shown());
        // Taken here so that frames left out earlier do not count towards the check below.
        const int64_t before = w.Frames().leftOut;
        // The limit is twice the wait, enough to end the run if the banner never comes.
        ASSERT_TRUE(way == 0 ? w.RunUntil(shown, 20) : w.RunUntilSkipping(shown, 20));
        // The frame counter includes the frames that were left out; otherwise the two ways could
        // not agree.
        shownAt[way] = w.world().clock.frameCount;
        if (way == 1) {
            // Makes sure that the second way really skipped. If it had stepped every frame, the
            // comparison at the end would hold without proving anything.
            EXPECT_GT(w.Frames().leftOut - before, 500);
        }
    }
    EXPECT_EQ(shownAt[1], shownAt[0]);
}

TEST(NotificationsTest, TheDebugButtonSendsThePairsKeysAtOnceInTurn) {
    ServicesTestWorld game;
    engine::HeadlessWorld& w = game.Start();
    MobileNotificationManager& reminders = *MobileNotificationManager::instance;
    // One press more than there are pairs, to see the turn begin again.
    for (int i = 0; i < 12; ++i) {
        reminders.ButtonAddNotification();
        w.Step();
        const auto shown = reminders.Service()->DisplayedNotifications();
        // Nothing is taken away in between, so the list grows by one with each press and the
        // newest is at the back.
        ASSERT_EQ(shown.size(), static_cast<size_t>(i + 1));
        // For the twelfth press i is 11, and 11 % 11 + 1 gives pair 1 again.
        const int pair = i % 11 + 1;
        // The button sends the bare key as the text, not its translation.
        EXPECT_EQ(shown.back().title, "System_PushHeader_" + std::to_string(pair));
        EXPECT_EQ(shown.back().text, "System_PushContent_" + std::to_string(pair));
    }
    // The eleventh press brought the index back to 0, and the twelfth moved it to 1.
    EXPECT_EQ(reminders.debugIndex, 1) << "after the eleventh it starts again";
}

TEST(NotificationsTest, AnUntranslatedTextReadsLanguageZeroAndAMissingOneIsNotSentToAPlayer) {
    struct Case {
        const char* name;
        bool debug;
        size_t sent;
    } cases[] = {{"a player", false, 10}, {"debug mode", true, 11}};
    for (const Case& c : cases) {
        ServicesTestWorld game;
        // Pair 1 has no Spanish text; pair 3's text is not in the table at all.
        std::string table = "Key,English,Spanish,Notes\n";
        for (int i = 1; i <= 11; ++i) {
            const std::string n = std::to_string(i);
            // For pair 1 the Spanish cell is left empty, giving "System_PushHeader_1,Title 1,,",
            // so the key exists but has no text in that language.
            table += "System_PushHeader_" + n + ",Title " + n + "," +
                     (i == 1 ? std::string() : "Titulo " + n) + ",\n";
            // Pair 3 keeps its title and loses its text, so the reminder is only half there.
            if (i != 3) table += "System_PushContent_" + n + ",Text " + n + ",Texto " + n + ",\n";
        }
        game.content.Write("Text/texts.csv", table);
        // Languages count from 0 after the key column, so 1 is Spanish and 0 is English.
        game.prefs.SetInt("LanguageIndex", 1);
        // Needed only while the game starts, and put back right after, so that an assertion cannot
        // carry it into another test.
        DebugManager::debugModeAtStart = c.debug;
        engine::HeadlessWorld& w = game.Start();
        DebugManager::debugModeAtStart = false;
        const std::vector<LocalNotification> reminders = Scheduled();
        // A player gets ten, because pair 3 is left out whole and not sent with only a title.
        EXPECT_EQ(reminders.size(), c.sent) << c.name;
        // The fallback goes text by text: the title of pair 1 comes from English, while its own
        // text stays Spanish.
        EXPECT_EQ(reminders[0].title, "Title 1") << c.name << ": language 0 for the missing one";
        EXPECT_EQ(reminders[0].text, "Texto 1") << c.name;
        const bool keyShown = std::any_of(reminders.begin(), reminders.end(), [](const auto& r) {
            return r.text == "System_PushContent_3";
        });
        EXPECT_EQ(keyShown, c.debug) << c.name << ": a raw key only in debug mode";
        if (!c.debug) {
            EXPECT_TRUE(
                w.Logs().ContainsAt(LogLevel::Warning,
                                    "MobileNotificationManager: System_PushHeader_3 or "
                                    "System_PushContent_3 has no text; that reminder is not sent"));
        }
    }
}

TEST(NotificationsTest, AScheduleFileThatDoesNotReadIsSetAsideAndTheGameSchedulesAnew) {
    // A file cut short, one that is no JSON at all, and one that is valid JSON with a reminder
    // that has no fields. All three have to end the same way.
    for (const char* damaged : {"{\"nextId\": 3, \"scheduled\": [", "not json at all",
                                "{\"nextId\": 1, \"channels\": [], \"scheduled\": [{}]}"}) {
        SCOPED_TRACE(damaged);
        ServicesTestWorld game;
        game.UseDataFolder();
        // Written before the start, since the service reads its file while the game is starting.
        game.dataFolder.Write("notifications.json", damaged);
        engine::HeadlessWorld& w = game.Start();
        EXPECT_EQ(Scheduled().size(), 11u);
        bool warned = false;
        // Other warnings may be in the log as well, so one that begins with the right words is
        // enough.
        for (const auto& m : w.Logs().Messages(LogLevel::Warning))
            warned =
                warned || m.starts_with("NotificationService: notifications.json does not read");
        EXPECT_TRUE(warned);
        int setAside = 0;
        // The end of the name is left open, so only the part up to "damaged-" is compared.
        for (const auto& e : std::filesystem::directory_iterator(game.dataFolder.Path()))
            if (e.path().filename().string().starts_with("notifications.json.damaged-")) ++setAside;
        EXPECT_EQ(setAside, 1) << "kept for a look";
        game.Quit();
        std::string error;
        // The new file must read without an error and hold all eleven, so the next start has a
        // sound schedule to begin from.
        auto fresh = engine::NotificationLocalService::ReadFile(*game.data, error);
        ASSERT_TRUE(fresh) << error;
        EXPECT_EQ(fresh->scheduled.size(), 11u);
    }
}

}  // namespace
