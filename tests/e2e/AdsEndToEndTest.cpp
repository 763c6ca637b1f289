// Rewarded ads and consent in the real game binary, headless, with the desktop
// stand-ins as they ship: the consent form on a fresh start, what a declined consent
// tells the ad service, the chapter end's bonus ad and the rating prompt. Screenshots
// go to build/e2e-screenshots/ads/ for a person to open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/JsonReader.h"
#include "engine/storage/GameFiles.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CommandResult;
using testsupport::Quote;

// The row of chapter 1 of demo book 1 that completes it (-1 when there is none).
int CompletionRow() {
    // Without STORYGAME_SOURCE the path is taken from the current directory, so the lookup still
    // works when the program is started from the source root.
    const char* source = std::getenv("STORYGAME_SOURCE");
    const fs::path script = fs::path(source ? source : ".") / "content/Books/1/chapter1.json";
    engine::JsonDocument document;
    std::optional<engine::JsonArray> rows;
    // The short circuit matters: the root is read as an array only after the text has parsed. A
    // script that fails to parse and a root that is not an array both end in -1.
    if (!document.Parse(enginetest::ReadFileBytes(script)) || !(rows = document.Root().Array()))
        return -1;
    int index = 0;
    // The index counts rows from 0 and the first match wins, so a script whose third row is
    // "completechapter" gives 2. That number goes into the chapter progress preference as it is.
    for (engine::JsonValue row : *rows) {
        if (row["command"].Text() == "completechapter") return index;
        ++index;
    }
    return -1;
}

// gtest builds a new fixture for each test, so the temporary folder, and the preferences the game
// keeps in it, last through the several runs of one test but do not reach the next test. The
// screenshot folder is shared by the tests here, so screenshot names must differ between scripts.
class AdsEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* build = std::getenv("STORYGAME_BUILD");
        // Skipping in SetUp also keeps the test body from running, so the bodies can rely on the
        // paths set below.
        if (!build) GTEST_SKIP() << "run through ctest (STORYGAME_BUILD is not set)";
        game = fs::path(build) / "app/storygame/storygame";
        shots = fs::path(build) / "e2e-screenshots/ads";
        fs::create_directories(shots);
        // A fatal failure here stops the test before its body, which gives one clear message with
        // the path instead of a series of failed runs.
        ASSERT_TRUE(fs::exists(game)) << game;
    }
    // This names the folder without creating it. A test that puts something there before the first
    // run has to create it, as Store and the control file test do.
    fs::path Data() const { return folder.Path() / "data"; }
    // The game on its own data folder as a player meets it the first time (no earlier
    // consent), with a script; what it logged and printed.
    CommandResult Play(const std::string& args, const std::string& script) {
        // The script lies beside the data folder, not in it, so the game's own folder holds
        // nothing foreign. A second Play in the same test overwrites it.
        fs::path file = folder.Path() / "run.input";
        // The stream is a temporary that closes at the end of this statement, so the whole script
        // is on disk before the game opens it. A named stream still open at the next line could
        // leave the text in its buffer.
        std::ofstream(file) << script;
        // The variable is set in front of the command, so it applies to this run alone. The args
        // go in unquoted so that the shell splits "--book 1 --chapter 1" into separate words,
        // while the paths are quoted because they may hold spaces. The closing redirection puts
        // stderr into the same output that the checks search.
        return testsupport::RunCommand("STORYGAME_CONSENT=ask " + Quote(game.string()) +
                                       " --headless --data " + Quote(Data().string()) + " " + args +
                                       " --input " + Quote(file.string()) + " --screenshot-dir " +
                                       Quote(shots.string()) + " 2>&1");
    }
    void Store(const std::string& key, int32_t value) {
        // Store is called before the game has ever run on this folder, so the folder has to be
        // made before the preference file can be opened in it.
        fs::create_directories(Data());
        engine::SqlitePreferenceStore::Open(engine::PreferencesFile(Data()))->SetInt(key, value);
    }
    // Callers pass a fallback that differs from the value they expect, so a key that was never
    // written fails the check instead of passing by chance.
    int32_t Stored(const std::string& key, int32_t fallback) {
        return engine::SqlitePreferenceStore::Open(engine::PreferencesFile(Data()))
            ->GetInt(key, fallback);
    }
    // A plain, case-sensitive substring search over the whole output. The text may start in the
    // middle of a line, which lets callers leave out any prefix of the log line.
    static bool Has(const CommandResult& r, const std::string& text) {
        return r.output.find(text) != std::string::npos;
    }
    void ExpectShot(const std::string& name) {
        EXPECT_TRUE(fs::exists(shots / (name + ".png"))) << name;
    }

    enginetest::TempFolder folder;
    fs::path game, shots;
};

// The gem count stays at 40 while the ad is up and becomes 43 after Close, so the payout is tied
// to closing the ad. The cooldown starts earlier, when the reward is earned: half a second into 30
// minutes the label reads 29:59. Moving the clock by 31 minutes passes that limit without waiting
// for it. The key ad staying ready shows that the two gifts cool down separately.
TEST_F(AdsEndToEndTest, TheGemGiftFromConsentOnTheTitleToItsCooldownAndBack) {
    auto run = Play("",
                    "wait 1\n"
                    "expect scene Startup\n"
                    "expect AdStandInScreens/Consent/Card active true\n"
                    "screenshot consent-form-title\n"
                    "tap AdStandInScreens/Consent/Card/Accept\n"
                    "wait 2\n"
                    "tap Canvas/TapToStart\n"
                    "wait 0.5\n"
                    // The first start downloads the remote content.
                    "tap AddressableManager/Panels/DownloadPrompt/Panel/Download\n"
                    "wait 4.5\n"
                    "expect scene Library\n"
                    "tap Canvas/DailyLogin/Panel/Claim\n"
                    "wait 0.5\n"
                    "tap Canvas/TutorialOffer/Panel/Later\n"
                    "wait 0.5\n"
                    "tap Canvas/NavBar/Gifts\n"
                    "wait 0.5\n"
                    "expect Canvas/Pages/Gifts/GemAd/Ready active true\n"
                    "expect Canvas/Pages/Gifts/GemAd interactable true\n"
                    "screenshot gift-page-ready\n"
                    "tap Canvas/Pages/Gifts/GemAd\n"
                    "wait 1\n"
                    "expect AdStandInScreens/Ad active true\n"
                    "expect Canvas/TopBar/Gems/Count text 40\n"
                    // The countdown ends 5 s after the tap; half a second into the cooldown.
                    "wait 4.5\n"
                    "expect AdStandInScreens/Ad/Countdown text Reward earned!\n"
                    "expect Canvas/Pages/Gifts/GemAd/CoolDown active true\n"
                    "expect Canvas/Pages/Gifts/GemAd/CoolDown/Time text 29:59\n"
                    "tap AdStandInScreens/Ad/Close\n"
                    "wait 1\n"
                    "expect AdStandInScreens/Ad active false\n"
                    "expect Canvas/TopBar/Gems/Count text 43\n"
                    "expect Canvas/Pages/Gifts/GemAd interactable false\n"
                    "expect Canvas/Pages/Gifts/KeyAd/Ready active true\n"
                    "screenshot gift-page-cooldown\n"
                    "clock +31m\n"
                    "wait 0.2\n"
                    "expect Canvas/Pages/Gifts/GemAd/Ready active true\n"
                    "expect Canvas/Pages/Gifts/GemAd/CoolDown active false\n"
                    "expect Canvas/Pages/Gifts/GemAd interactable true\n"
                    "quit\n");
    // The exit status comes first and is fatal, because the checks below mean little after a run
    // that broke off. The output is printed so the failing script line can be read.
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[warning]"), std::string::npos) << run.output;
    // Read from the preference file after the game has exited, this shows that the new balance was
    // saved and not just drawn in the top bar.
    EXPECT_EQ(Stored("PlayerGem", 0), 43);
    for (const char* name : {"consent-form-title", "gift-page-ready", "gift-page-cooldown"})
        ExpectShot(name);
}

TEST_F(AdsEndToEndTest, ADeclinedConsentMeansLimitedAdsAndIsKeptForTheNextStart) {
    auto first = Play("",
                      "wait 0.5\n"
                      "expect AdStandInScreens/Consent/Card active true\n"
                      "tap AdStandInScreens/Consent/Card/Decline\n"
                      "wait 3\n"
                      "expect AdStandInScreens/Consent active false\n"
                      "quit\n");
    ASSERT_EQ(first.status, 0) << first.output;
    for (const char* line : {"Consent status: Required",
                             "Consent service: personalised ads refused, ad measurement refused",
                             "Consent declined or unavailable. Initializing for Limited Ads.",
                             "Ad service: mediation consent gdpr.consent = false",
                             "Ad service: mediation consent privacy.consent = false",
                             "Ad service: loading a rewarded ad for moonlit-stories-rewarded-main "
                             "(limited ads)"})
        EXPECT_TRUE(Has(first, line)) << line << "\n" << first.output;
    // The shared ending "consent = true" covers both the gdpr and the privacy key with one search.
    EXPECT_FALSE(Has(first, "consent = true")) << first.output;
    // The fallback of -1 tells a stored refusal (0) apart from an answer that was never saved.
    EXPECT_EQ(Stored("ConsentPersonalisedAds", -1), 0);

    // The second run uses the same data folder, and its script never touches the form. The status
    // is now Obtained, which means that an answer exists, not that it was yes: the mediation flag
    // is still false.
    auto second = Play("",
                       "wait 0.5\n"
                       "expect AdStandInScreens/Consent active false\n"
                       "wait 3\n"
                       "quit\n");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_TRUE(Has(second, "Consent status: Obtained")) << second.output;
    EXPECT_TRUE(Has(second, "Ad service: mediation consent gdpr.consent = false"));
}

TEST_F(AdsEndToEndTest, TheChapterEndBonusAdPaysFiveRubiesAfterTheRatingPrompt) {
    // Chapter 1 resumes at its completion row: the chapter end comes at once.
    const int completion = CompletionRow();
    // The -1 for "no such row" must stop the test here, before it is stored as a progress value.
    ASSERT_GE(completion, 0);
    Store("chapterProgress_Book1Ch1", completion);
    // The ad's countdown lasts 5 s. At 2.5 s after the tap on Watch, 2.5 s remain and the label
    // rounds them up to 3; another 3 s brings it to 5.5 s, past the end. Changing a wait before
    // either check can move the label to another number.
    auto run = Play("--book 1 --chapter 1",
                    "wait 0.5\n"
                    "screenshot consent-form\n"
                    "tap AdStandInScreens/Consent/Card/Accept\n"
                    "wait 3\n"
                    "expect Canvas/RateUs/Modal active true\n"
                    "tap Canvas/RateUs/Modal/Panel/Stars\n"
                    "wait 0.3\n"
                    "screenshot rating-popup\n"
                    "tap Canvas/RateUs/Modal/Panel/NotNow\n"
                    "wait 0.5\n"
                    "expect Canvas/TopBar/Gems/Count text 40\n"
                    "tap Canvas/ChapterEnd/Panel/Bonus/Watch\n"
                    "wait 2.5\n"
                    "expect AdStandInScreens/Ad/Countdown text Reward in 3 s\n"
                    "screenshot ad\n"
                    "wait 3\n"
                    "expect AdStandInScreens/Ad/Countdown text Reward earned!\n"
                    "screenshot ad-rewarded\n"
                    "tap AdStandInScreens/Ad/Close\n"
                    "wait 2\n"
                    "expect AdStandInScreens/Ad active false\n"
                    "expect Canvas/TopBar/Gems/Count text 45\n"
                    "quit\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    // A resume in the middle of the chapter may warn about its own rows; nothing else.
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("[warning]") == std::string::npos) continue;
        EXPECT_NE(line.find("[warning] Restore progress"), std::string::npos) << line;
    }
    EXPECT_EQ(Stored("PlayerGem", 0), 45);
    // The bonus also leaves a mark under this chapter's own key, separate from the balance.
    EXPECT_EQ(Stored("completeChapterADReward_Book1Ch1", 0), 1);
    for (const char* name : {"consent-form", "rating-popup", "ad", "ad-rewarded"}) ExpectShot(name);
}

TEST_F(AdsEndToEndTest, TheControlFileMakesLoadsFailAndItsMistakesAreReported) {
    fs::create_directories(Data());
    std::ofstream(Data() / "ads-control.txt") << "# the next two loads find nothing\n"
                                                 "fail_loads = 2 no-fill\n"
                                                 "load_seconds = 0.5\n"
                                                 "fail_shows = many\n";
    // The wait has to outlast the retries: delays of 8 s and 16 s plus three loads of 0.5 s come
    // to 25.5 s, within the 30 s.
    auto run = Play("--book 1 --chapter 1",
                    "wait 0.5\n"
                    "tap AdStandInScreens/Consent/Card/Accept\n"
                    "wait 30\n"
                    "quit\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, "No Fill. Retrying in 8 seconds (Attempt #3)")) << run.output;
    EXPECT_TRUE(Has(run, "No Fill. Retrying in 16 seconds (Attempt #4)"));
    // The third load succeeds because the count of two failures is used up.
    EXPECT_TRUE(Has(run, "Rewarded ad loaded with response : "));
    // The bad value costs just its own setting: the retries above show that the valid lines of the
    // same file still took effect. A warning is expected here, so this test does not demand an
    // output free of them.
    EXPECT_TRUE(Has(run,
                    "[warning] Ad stand-ins: ads-control.txt line 4: fail_shows takes a "
                    "count from 0 to 1000000, not \"many\"; that setting is left out"))
        << run.output;
}

}  // namespace
