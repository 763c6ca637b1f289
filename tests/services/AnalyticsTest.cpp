// The analytics reports: what reaches each service, when, and how often (the once-only
// markers), the services' starts, and the event files: one JSON line per event, written
// at the end of a frame, rotated at their size cap, and a folder that cannot be
// written costing one warning and no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/core/JsonReader.h"
#include "engine/platform/AnalyticsLocalServices.h"
#include "playerdata/DataInventory.h"
#include "profile/TouchEffectManager.h"
#include "rewards/AchievementManager.h"
#include "services/AnalyticsBackendManager.h"
#include "services/AnalyticsManager.h"
#include "services/SocialSdkManager.h"
#include "tests/services/ServicesTestWorld.h"
#include "tests/store/StoreTestWorld.h"

namespace {

using engine::LogLevel;
using servicestest::ServicesTestWorld;

// One event of a file: its name and parameters (numbers as written).
struct Event {
    std::string service, name;
    // Text values keep their quotes and numbers have none, so the number 5 and the text "05"
    // compare as different. The map sorts by key, which makes the order of parameters in the line
    // irrelevant.
    std::map<std::string, std::string> parameters;
    // Compares service, name and parameters. The time is no member, so expected events need not
    // say when they were sent.
    bool operator==(const Event&) const = default;
};

// GoogleTest prints events with this when a comparison fails; without it the message would show
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Event& e) {
    out << e.service << ":" << e.name << "{";
    for (const auto& [k, v] : e.parameters) out << k << "=" << v << ";";
    return out << "}";
}

// Turns one line of a log into an Event. A line that does not parse, or has no time, fails the
// test but does not stop it; a missing service or name becomes an empty string.
Event Parse(const std::string& line) {
    engine::JsonDocument document;
    Event e;
    EXPECT_TRUE(document.ParseObject(line)) << line << ": " << document.Error();
    const engine::JsonValue doc = document.Root();
    EXPECT_TRUE(doc["time"].Text()) << line;
    e.service = std::string(doc["service"].Text().value_or(""));
    e.name = std::string(doc["event"].Text().value_or(""));
    const std::optional<engine::JsonObject> parameters = doc["parameters"].Object();
    // An event without a parameters object is returned with an empty map.
    if (!parameters) return e;
    for (const engine::JsonMember& m : *parameters) {
        // The order of the tries matters: text first, then whole numbers, then any number. So 15
        // stays "15", while 4.99 is no whole number and falls through to the last branch. A value
        // of another kind reads as 0.
        if (auto text = m.value.Text())
            e.parameters[std::string(m.key)] = "\"" + std::string(*text) + "\"";
        else if (auto whole = m.value.Int64())
            e.parameters[std::string(m.key)] = std::to_string(*whole);
        else
            e.parameters[std::string(m.key)] = fmt::format("{}", m.value.Number().value_or(0));
    }
    return e;
}

// Keeps the order of the log, so tests can compare whole lists or take the last event with back().
std::vector<Event> EventsOf(const engine::AnalyticsEventLog& log) {
    std::vector<Event> events;
    for (const std::string& line : log.Lines()) events.push_back(Parse(line));
    return events;
}

// The log of whatever service the first manager holds now, be it its own or one put in by
// StartWith. The cast is to a reference, so a service of another class throws std::bad_cast
// instead of giving null.
engine::AnalyticsEventLog& FirstLog() {
    return dynamic_cast<engine::CustomEventsAnalyticsLocal&>(
               *AnalyticsManager::instance->analyticsService)
        .Log();
}
// The same for the second manager, whose service is of a different class and keeps its own log.
engine::AnalyticsEventLog& SecondLog() {
    return dynamic_cast<engine::ParameterEventsAnalyticsLocal&>(
               *AnalyticsBackendManager::instance->backendService)
        .Log();
}

// A started game with both analytics services at work. The frame run in the constructor is needed
// before the second service counts as ready.
class AnalyticsTest : public ::testing::Test {
  protected:
    AnalyticsTest() {
        game.Start();
        W().Step();  // the second service's dependency check answers
    }
    engine::HeadlessWorld& W() { return *game.headless; }
    AnalyticsManager& Analytics() { return *AnalyticsManager::instance; }
    // Long enough for the first service to start and the waiting report to go.
    void Settle() { W().StepSeconds(1.5); }

    ServicesTestWorld game;
};

TEST_F(AnalyticsTest, ReadingAChapterTwiceSendsTheFirstServiceOneEventAndTheSecondTwo) {
    // The counts below rest on this: a second service that is not ready would get nothing, and the
    // test would fail for another reason than the one it is about.
    ASSERT_TRUE(AnalyticsBackendManager::Ready());
    for (int i = 0; i < 2; ++i) {
        Analytics().AnalyticsReadBook(3, 12);
        // Waiting inside the loop lets the first report go out and leave its marker, so the second
        // reading meets a marker already set.
        Settle();
    }
    EXPECT_TRUE(Analytics().initializedCompleted);
    EXPECT_EQ(EventsOf(FirstLog()),
              (std::vector<Event>{
                  {"analytics", "Read_Book", {{"BookID", "\"03\""}, {"ChapterID", "\"12\""}}}}));
    // The second service looks at no marker for chapters, so the same event is expected twice. Its
    // parameter names differ from the first service's as well.
    const Event second{"backend", "Read_Book", {{"book_id", "\"03\""}, {"chapter_id", "\"12\""}}};
    EXPECT_EQ(EventsOf(SecondLog()), (std::vector<Event>{second, second}));
    EXPECT_EQ(game.prefs.GetInt("Read_Book03_Ch12", 0), 1);
    EXPECT_EQ(W().Logs().Count("[Read_Book03_Ch12] analytics sent"), 1);
    // A marker from an earlier run holds too: three digits stay three.
    game.prefs.SetInt("Read_Book123_Ch07", 1);
    // The marker's key has to be built just as the test wrote it: 123 stays as it is and 7 becomes
    // "07". The first log then stays at one line, and the second goes from two to three.
    Analytics().AnalyticsReadBook(123, 7);
    Settle();
    EXPECT_EQ(FirstLog().Lines().size(), 1u);
    EXPECT_EQ(SecondLog().Lines().size(), 3u);
}

TEST_F(AnalyticsTest, APremiumChoiceBeforeAnyChapterOfTheRunSendsNothingAtAll) {
    // No chapter has been read since the start, and that alone holds these three reports back from
    // both services.
    Analytics().AnalyticsPremiumChoice(3, "rose", 15);
    Analytics().AnalyticsAchievement("501_1");
    Analytics().AnalyticsTouchEffect(5);
    W().Step();
    EXPECT_TRUE(FirstLog().Lines().empty());
    EXPECT_TRUE(SecondLog().Lines().empty());
    EXPECT_FALSE(game.prefs.HasKey("PC_Book03_rose")) << "no marker either: it may go later";
}

TEST_F(AnalyticsTest, EachReportReachesItsServicesWithItsParameters) {
    // A chapter has to be read first, or the reports below would send nothing, as the test before
    // this one shows.
    Analytics().AnalyticsReadBook(3, 1);
    Settle();
    Analytics().AnalyticsPremiumChoice(3, "rose", 15);
    Analytics().AnalyticsPremiumChoice(3, "rose", 15);  // once per book and tag
    Analytics().AnalyticsPremiumChoice(3, "free", 0);   // a free pick of a paid group
    Analytics().AnalyticsPremiumOutfit(3, "rose", 40);  // the choice's tag: nothing
    Analytics().AnalyticsPremiumOutfit(3, "gown", 40);
    Analytics().AnalyticsPremiumOutfit(3, "gown", 40);
    Analytics().AnalyticsAchievement("07");
    Analytics().AnalyticsTouchEffect(5);
    Analytics().AnalyticsCompleteBook(3);
    Analytics().AnalyticsIAPPurchase("gems_small");
    W().Step();
    // Five events reach the first service: outfits, a finished book and the shop purchase are not
    // among them. The repeated "rose" choice is missing too, since its marker was set by the first
    // call.
    EXPECT_EQ(EventsOf(FirstLog()),
              (std::vector<Event>{
                  {"analytics", "Read_Book", {{"BookID", "\"03\""}, {"ChapterID", "\"01\""}}},
                  {"analytics", "PC_Book", {{"BookID", "\"03\""}, {"ItemTag", "\"rose\""}}},
                  {"analytics", "PC_Book", {{"BookID", "\"03\""}, {"ItemTag", "\"free\""}}},
                  {"analytics", "Achievement", {{"AchievementCode", "\"07\""}}},
                  {"analytics", "TouchEffect", {{"TouchEffectID", "5"}}},
              }));
    // Seven events reach the second service, which also gets the price as `value`, the outfit and
    // the finished book. Touch effect 5 is a number in the first log and the text "05" here. The
    // shop purchase is in neither list.
    EXPECT_EQ(EventsOf(SecondLog()),
              (std::vector<Event>{
                  {"backend", "Read_Book", {{"book_id", "\"03\""}, {"chapter_id", "\"01\""}}},
                  {"backend",
                   "PremiumChoice_Book",
                   {{"book_id", "\"03\""}, {"item_tag", "\"rose\""}, {"value", "15"}}},
                  {"backend",
                   "PremiumChoice_Book",
                   {{"book_id", "\"03\""}, {"item_tag", "\"free\""}, {"value", "0"}}},
                  {"backend",
                   "PremiumOutfit_Book",
                   {{"book_id", "\"03\""}, {"item_tag", "\"gown\""}, {"value", "40"}}},
                  {"backend", "Achievement", {{"AchievementCode", "\"07\""}}},
                  {"backend", "TouchEffect", {{"TouchEffectID", "\"05\""}}},
                  {"backend", "Complete_Book", {{"book_id", "\"03\""}}},
              }));
    // Choices and outfits share one form of marker, PC_Book plus the book and the tag. That is why
    // the outfit tagged "rose" was dropped after the choice tagged "rose", while "gown" went
    // through.
    for (const char* marker : {"PC_Book03_rose", "PC_Book03_free", "PC_Book03_gown"})
        EXPECT_EQ(game.prefs.GetInt(marker, 0), 1) << marker;
}

using Clock = std::chrono::system_clock;

// A game whose services are the test's own (they outlive the world: declare them first).
engine::HeadlessWorld& StartWith(ServicesTestWorld& game, engine::CustomEventsAnalytics* first,
                                 engine::ParameterEventsAnalytics* second,
                                 engine::SocialSdk* social) {
    // The lambda copies the three pointers, and a null one leaves that manager with its own
    // service. The services go in while the scene is being built, so the managers find them there
    // when they start.
    game.World().RegisterScene("Own", [=](engine::GameObject& root) {
        // Has to come first: the lookups below use what they find without a check, so the managers
        // must exist by then.
        scenes::AddMissingCoreManagers(root);
        if (first)
            root.Find("AnalyticsManager")->GetComponent<AnalyticsManager>()->analyticsService =
                first;
        if (second)
            root.Find("AnalyticsBackendManager")
                ->GetComponent<AnalyticsBackendManager>()
                ->backendService = second;
        if (social)
            root.Find("SocialSdkManager")->GetComponent<SocialSdkManager>()->socialSdk = social;
    });
    game.World().LoadScene("Own");
    // One frame carries the managers through their start, so callers can read right away whether a
    // service came up.
    game.World().Step();
    return game.World();
}

// A clock for services that a test builds itself. It gives the same instant each time, which is
// enough because Parse asks only that a time is there.
Clock::time_point Never() {
    return Clock::time_point{};
}

TEST_F(AnalyticsTest, AClaimedAchievementReachesBothServicesWithItsCode) {
    // Opens the way for the achievement report, which is held back until a chapter has been read
    // in this run.
    Analytics().AnalyticsReadBook(7, 1);
    Settle();
    AchievementManager& achievements = *AchievementManager::instance;
    // One reward of 10 gems, put in by hand so that the claim does not depend on the list the
    // scene came with.
    achievements.completeBookRewardItem = {{DefinitionManager::ItemType::Gem, 10, 0, ""}};
    // The book has to be marked as completed before its reward can be claimed; the claim is what
    // sends the report.
    achievements.Achievement_Set_CompleteBook(7);
    ASSERT_TRUE(achievements.RewardPlayer_CompleteBook(7));
    W().Step();
    const Event first{"analytics", "Achievement", {{"AchievementCode", "\"07\""}}};
    const Event second{"backend", "Achievement", {{"AchievementCode", "\"07\""}}};
    // The chapter's event comes earlier in each log, so only the last one is compared. Book 7
    // gives the code "07" to both services.
    EXPECT_EQ(EventsOf(FirstLog()).back(), first);
    EXPECT_EQ(EventsOf(SecondLog()).back(), second);
}

TEST_F(AnalyticsTest, ABoughtTouchEffectGoesAsANumberAndAsTwoDigits) {
    Analytics().AnalyticsReadBook(1, 1);
    Settle();
    // Fills the wallet first, so that the purchase is not turned down for want of gems.
    DataInventory::instance->AddGem(100);
    TouchEffectManager::instance->PurchaseTouchEffect(4);
    W().Step();
    EXPECT_EQ(EventsOf(FirstLog()).back(),
              (Event{"analytics", "TouchEffect", {{"TouchEffectID", "4"}}}));
    EXPECT_EQ(EventsOf(SecondLog()).back(),
              (Event{"backend", "TouchEffect", {{"TouchEffectID", "\"04\""}}}));
}

TEST(AnalyticsServicesTest, ASecondServiceThatIsNotAvailableGetsNothingAndSaysWhy) {
    // Declared before `game` on purpose. Locals are destroyed in reverse order and the manager
    // holds a bare pointer, so the service must still exist while the world is taken down.
    engine::ParameterEventsAnalyticsLocal backend(nullptr, Never);
    // Set before the start, because the manager asks for the status while starting and repeats
    // this text in its error.
    backend.status = "the online services are missing";
    ServicesTestWorld game;
    engine::HeadlessWorld& w = StartWith(game, nullptr, &backend, nullptr);
    EXPECT_FALSE(AnalyticsBackendManager::Ready());
    EXPECT_TRUE(w.Logs().ContainsAt(
        LogLevel::Error,
        "AnalyticsBackendManager: could not resolve all dependencies: the online services are "
        "missing"));
    AnalyticsManager::instance->AnalyticsReadBook(1, 1);
    // Gives the first service time to start and send, so the one line expected from it below is
    // not missed for being early.
    w.StepSeconds(1.5);
    EXPECT_TRUE(backend.Log().Lines().empty());
    EXPECT_EQ(FirstLog().Lines().size(), 1u) << "the first service does not need the second";
}

TEST(AnalyticsServicesTest, AFailedFirstStartDropsNothingForGoodAndIsTriedAgain) {
    engine::CustomEventsAnalyticsLocal first(nullptr, Never);
    // The start fails for as long as this is set; the test clears it later to let the next try
    // succeed.
    first.failStart = true;
    ServicesTestWorld game;
    engine::HeadlessWorld& w = StartWith(game, &first, nullptr, nullptr);
    AnalyticsManager& analytics = *AnalyticsManager::instance;
    analytics.AnalyticsReadBook(1, 1);
    // Twice as long as a working start is given elsewhere in these tests, so an empty log means a
    // failed start and not a slow one.
    w.StepSeconds(3);
    EXPECT_FALSE(analytics.initializedCompleted);
    EXPECT_TRUE(first.Log().Lines().empty());
    EXPECT_EQ(SecondLog().Lines().size(), 1u) << "the second service goes its own way";
    // The next chapter start tries again; the chapter that waited goes too.
    first.failStart = false;
    // Chapter 1 has left no marker, since it was never sent. This call starts the service again,
    // and both chapters go out.
    analytics.AnalyticsReadBook(1, 2);
    w.StepSeconds(1.5);
    EXPECT_TRUE(analytics.initializedCompleted);
    std::vector<std::string> chapters;
    for (const Event& e : EventsOf(first.Log())) chapters.push_back(e.parameters.at("ChapterID"));
    // Sorted because the test makes no claim about which goes first, the chapter that waited or
    // the new one.
    std::sort(chapters.begin(), chapters.end());
    EXPECT_EQ(chapters, (std::vector<std::string>{"\"01\"", "\"02\""}));
}

TEST(AnalyticsServicesTest, TheSocialSdkReportsActivationAndPurchasesOnceItIsUp) {
    struct Case {
        const char* name;
        bool fails;
    } cases[] = {{"an SDK that starts", false}, {"an SDK that does not", true}};
    // Each pass builds a new service and a new world, so nothing of the first case reaches the
    // second. The service again comes before the world that points to it.
    for (const Case& c : cases) {
        engine::SocialSdkLocal sdk(nullptr, Never);
        sdk.failInit = c.fails;
        ServicesTestWorld game;
        engine::HeadlessWorld& w = StartWith(game, nullptr, nullptr, &sdk);
        SocialSdkManager& social = *SocialSdkManager::instance;
        EXPECT_EQ(social.isSocialSdkInitialized, !c.fails) << c.name;
        // Called in both cases. With an SDK that did not start, the call has to be harmless and
        // leave no event.
        social.LogIAP(4.99, "EUR", "gems_small");
        w.Step();
        std::vector<Event> expected;
        // Otherwise `expected` stays empty: a failed start reports neither the activation nor the
        // purchase.
        if (!c.fails)
            expected = {{"social", "ActivateApp", {}},
                        {"social",
                         "Purchase",
                         {{"amount", "4.99"},
                          {"currency", "\"EUR\""},
                          {"content_id", "\"gems_small\""},
                          {"num_items", "1"}}}};
        EXPECT_EQ(EventsOf(sdk.Log()), expected) << c.name;
        EXPECT_EQ(w.Logs().ContainsAt(LogLevel::Error,
                                      "SocialSdkManager: the social SDK failed to initialize"),
                  c.fails)
            << c.name;
        // While the SDK covers the game, the game stands still.
        social.OnHideGame(false);
        // The argument tells whether the game is in view: false sets the time scale to 0, true
        // brings it back to 1. This holds even when the SDK did not start.
        EXPECT_EQ(w.world().clock.timeScale, 0) << c.name;
        social.OnHideGame(true);
        EXPECT_EQ(w.world().clock.timeScale, 1) << c.name;
    }
}

// The files of a player's data folder.
class AnalyticsFilesTest : public ::testing::Test {
  protected:
    // Only chooses the folder. The tests start the game themselves, since one of them has to put
    // something into the folder beforehand.
    AnalyticsFilesTest() { game.UseDataFolder(); }
    // Reads a log file from the disk and not through the service. A file that does not exist gives
    // an empty list, the same as an empty file, so it can be asked for before the first write.
    std::vector<std::string> FileLines(const std::string& name) {
        std::ifstream in(game.dataFolder.Path() / "analytics" / name);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    ServicesTestWorld game;
};

TEST_F(AnalyticsFilesTest, EachServiceWritesOneLinePerEventAtTheEndOfTheFrame) {
    engine::HeadlessWorld& w = game.Start();
    w.Step();
    AnalyticsManager::instance->AnalyticsReadBook(2, 4);
    EXPECT_TRUE(FileLines("backend.jsonl").empty()) << "kept until the frame's write";
    w.StepSeconds(1.5);
    const std::vector<std::string> backend = FileLines("backend.jsonl");
    ASSERT_EQ(backend.size(), 1u);
    // The whole line is compared as text, so the order of the fields, the spacing and the
    // two-digit ids all belong to the format. A change to any of them shows up here.
    EXPECT_EQ(backend[0],
              R"({"time": "2025-01-15T10:00:00Z", "service": "backend", "event": "Read_Book", )"
              R"("parameters": {"book_id": "02", "chapter_id": "04"}})");
    // The size is asserted before the first line is used, since indexing an empty vector is
    // undefined.
    ASSERT_EQ(FileLines("analytics.jsonl").size(), 1u);
    EXPECT_EQ(Parse(FileLines("analytics.jsonl")[0]).name, "Read_Book");
    ASSERT_EQ(FileLines("social.jsonl").size(), 1u);
    EXPECT_EQ(Parse(FileLines("social.jsonl")[0]).name, "ActivateApp");
}

TEST_F(AnalyticsFilesTest, AFullFileMakesWayForANewOne) {
    engine::HeadlessWorld& w = game.Start();
    w.Step();
    // A line of this event takes about 130 bytes, so a file of 1000 holds seven of them, and
    // thirty chapters force several changes of file.
    SecondLog().maxBytes = 1000;
    for (int chapter = 1; chapter <= 30; ++chapter) {
        AnalyticsManager::instance->AnalyticsReadBook(1, chapter);
        // Writing happens at the end of a frame, so one frame per chapter makes thirty small
        // writes and not a single large one.
        w.Step();
    }
    const auto current = FileLines("backend.jsonl"), older = FileLines("backend.1.jsonl");
    EXPECT_FALSE(older.empty());
    EXPECT_LE(std::filesystem::file_size(game.dataFolder.Path() / "analytics/backend.jsonl"),
              1000u);
    // The newest event is at the end of the current file, and the older ones are in
    // backend.1.jsonl.
    EXPECT_EQ(Parse(current.back()).parameters.at("chapter_id"), "\"30\"");
    // Only one older file is looked at. At seven lines a file, the two together hold fourteen at
    // most, so the early chapters must be gone.
    EXPECT_LT(current.size() + older.size(), 30u) << "the oldest went";
}

TEST_F(AnalyticsFilesTest, AFolderThatCannotBeWrittenCostsOneWarningAndTheGameGoesOn) {
    // A file where the folder should be: nothing can be written under it.
    game.dataFolder.Write("analytics", "in the way");
    engine::HeadlessWorld& w = game.Start();
    w.Step();
    for (int chapter = 1; chapter <= 20; ++chapter) {
        AnalyticsManager::instance->AnalyticsReadBook(1, chapter);
        // Each frame would write again, which gives a repeated warning twenty chances to appear.
        w.Step();
    }
    // Lets the first service start and try its own write too, so that the warnings of all three
    // services are in before they are counted.
    w.StepSeconds(2);
    int backendWarnings = 0, warnings = 0;
    for (const std::string& m : w.Logs().Messages(LogLevel::Warning)) {
        if (!m.starts_with("AnalyticsEventLog: cannot write")) continue;
        ++warnings;
        if (m.find("analytics/backend.jsonl") != std::string::npos) ++backendWarnings;
    }
    EXPECT_EQ(backendWarnings, 1) << "one, not one per event";
    EXPECT_EQ(warnings, 3) << "one for each service that had something to write";
    // After the failed write the log gives up its events and stays that way, which is what keeps
    // the warnings at one.
    EXPECT_TRUE(SecondLog().Dropping());
    EXPECT_TRUE(AnalyticsManager::instance->initializedCompleted) << "the game went on";
}

TEST(AnalyticsPurchaseTest, AGrantedPurchaseGoesToTheSocialSdkOnceWithItsPrice) {
    storetest::StoreTestWorld store;
    ASSERT_TRUE(store.Start());
    ASSERT_TRUE(store.Buy("gems_small"));
    // The assertion holds for a declined payment as well, so a true result from Buy does not mean
    // that the item was granted. That no second purchase is reported shows it.
    ASSERT_TRUE(store.Buy("gems_small", false)) << "a declined payment";
    store.W().Step();
    // The store's world uses the manager's own service here. The reference cast throws if that is
    // not the local one.
    auto& sdk = dynamic_cast<engine::SocialSdkLocal&>(*SocialSdkManager::instance->socialSdk);
    std::vector<Event> purchases;
    // The log may hold the activation as well, so only purchases are picked out before comparing.
    for (const Event& e : EventsOf(sdk.Log()))
        if (e.name == "Purchase") purchases.push_back(e);
    EXPECT_EQ(purchases, (std::vector<Event>{{"social",
                                              "Purchase",
                                              {{"amount", "0.99"},
                                               {"currency", "\"USD\""},
                                               {"content_id", "\"gems_small\""},
                                               {"num_items", "1"}}}}));
    EXPECT_TRUE(store.W().Logs().ContainsAt(
        LogLevel::Info, "SocialSdkManager: purchase logged: gems_small USD 0.99"));
}

}  // namespace
