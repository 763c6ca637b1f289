// The first start of the real game binary, headless, on an empty data folder, with its
// remote content on a web server of the test's own (127.0.0.1): the title, the tap, the
// size prompt, the download on the loading screen (the server pauses in the middle of a
// file, so a screenshot catches it), the update reminder (the content is 1.1, the game
// 1.0.0), the library, and the mailbox with a mail for everybody and one for this
// player's user ID, both claimed. A second start finds everything on the device and no
// mail left. The screenshots are kept in build/e2e-screenshots/remote/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/assets/CatalogueJson.h"
#include "engine/net/StaticHttpServer.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;

constexpr const char* kUserID = "20260301100000000654321";
constexpr const char* kList = "Canvas/Mailbox/List/Viewport/Content";

class RemoteContentEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* buildDir = std::getenv("STORYGAME_BUILD");
        if (!buildDir) GTEST_SKIP() << "run through ctest (STORYGAME_BUILD is not set)";
        build = buildDir;
        source = std::getenv("STORYGAME_SOURCE");
        shots = build / "e2e-screenshots" / "remote";
        fs::remove_all(shots);
        fs::create_directories(shots);
    }
    std::string Tool() const { return Quote((build / "app/storytool/storytool").string()); }

    // The build's remote content with a data object of the test's own, signed again with
    // the development key the game is built with.
    void MakeSite() {
        fs::copy(build / "remote-content", site, fs::copy_options::recursive);
        std::ofstream(site / "remote/data/AssetsPrefab.json") << R"({
  "versionCode": "1.1",
  "mailList": [
    {"mailID": 1, "mailTarget": "ALL", "mailTitle": "Welcome to Moonlit Stories!",
     "mailContent": "Here are a few rubies and keys for your first stories.\\nHappy reading!",
     "mailRewardList": [{"itemType": "Gem", "itemCount": 20}, {"itemType": "Key", "itemCount": 2}],
     "yearLimit": 2030, "monthLimit": 12, "dayLimit": 31},
    {"mailID": 101, "mailTarget": ")" + std::string(kUserID) + R"(",
     "mailTitle": "Sorry about the lost chapter",
     "mailContent": "Our support team put back what you lost, with a thank-you.",
     "mailRewardList": [{"itemType": "Gem", "itemCount": 50}, {"itemType": "Membership", "itemCount": 7}],
     "yearLimit": 2030, "monthLimit": 6, "dayLimit": 30},
    {"mailID": 102, "mailTarget": "20990101000000000111111", "mailTitle": "Not for you",
     "mailContent": "", "mailRewardList": [], "yearLimit": 2030, "monthLimit": 6, "dayLimit": 30},
    {"mailID": 103, "mailTarget": "all", "mailTitle": "Ended", "mailContent": "",
     "mailRewardList": [], "yearLimit": 2026, "monthLimit": 2, "dayLimit": 1}
  ]
})";
        auto run = testsupport::RunCommand(
            Tool() + " publish " + Quote(site.string()) + " " +
            Quote((source / "content/remote/catalogue.rules.json").string()) + " " +
            Quote((site / "catalogue.json").string()) + " --sign " +
            Quote((source / "dev-keys/catalogue-signing.DEV-ONLY.private.pem").string()) + " 2>&1");
        ASSERT_EQ(run.status, 0) << run.output;
        auto parsed = engine::ParseCatalogue(enginetest::ReadFileBytes(site / "catalogue.json"),
                                             "catalogue.json");
        ASSERT_TRUE(parsed.contents);
        for (const auto& e : parsed.contents->entries) {
            total += e.size;
            if (e.size > biggest.second) biggest = {e.file, e.size};
        }
    }

    testsupport::CommandResult Play(const std::string& name, const std::string& script) {
        const fs::path file = shots / (name + ".input");
        std::ofstream(file) << script;
        return testsupport::RunCommand(Quote((build / "app/storygame/storygame").string()) +
                                       " --headless --clock 2026-03-01T10:00:00 --data " +
                                       Quote(data.Path().string()) + " --content-url " +
                                       server.BaseUrl() + " --input " + Quote(file.string()) +
                                       " --screenshot-dir " + Quote(shots.string()) + " 2>&1");
    }
    std::map<std::string, std::string> Stored() {
        return testsupport::StoredPreferences(Tool(), data.Path().string());
    }

    fs::path build, source, shots;
    enginetest::TempFolder scratch;
    enginetest::TempFolder data;
    fs::path site = scratch.Path() / "site";
    engine::StaticHttpServer server{site};
    int64_t total = 0;
    std::pair<std::string, int64_t> biggest{"", 0};
};

TEST_F(RemoteContentEndToEndTest, TheFirstStartDownloadsTheContentAndTheMailboxGivesItsGifts) {
    MakeSite();
    ASSERT_TRUE(server.Start()) << server.Error();
    // Halfway through the biggest file the server goes quiet for a while: the loading
    // screen shows the download under way (the game waits 10 s for background work
    // before each scripted frame, then draws one).
    server.SetPolicy([this](const engine::StaticHttpServer::Request& r, int) {
        engine::StaticHttpServer::Reply reply;
        if (r.path == "/" + biggest.first && r.range.empty()) {
            reply.pauseAfter = biggest.second / 2;
            reply.pauseMilliseconds = 11'000;
        }
        return reply;
    });
    auto set = testsupport::RunCommand(Tool() + " prefs --data " + Quote(data.Path().string()) +
                                       " --set PlayerUserID text " + kUserID + " 2>&1");
    ASSERT_EQ(set.status, 0) << set.output;

    const std::string megabytes =
        fmt::format("{:.1f}", std::max(0.1, static_cast<double>(total) / 1024 / 1024));
    const std::string first =
        "wait 2.8\n"
        "expect scene Startup\n"
        "tap Canvas/TapToStart\n"
        "wait 0.5\n"
        "expect AddressableManager/Panels/DownloadPrompt active true\n"
        "expect AddressableManager/Panels/DownloadPrompt/Panel/Content/Text text New story "
        "content is ready to download (" +
        megabytes +
        " MB). Download now?\n"
        "screenshot 01-download-prompt\n"
        "tap AddressableManager/Panels/DownloadPrompt/Panel/Download\n"
        "frames 1\n"
        "expect SceneController/LoadingScreen active true\n"
        "screenshot 02-loading-mid-download\n"
        "wait 1\n"
        "expect AddressableManager/Panels/NewVersion active true\n"
        "screenshot 03-version-reminder\n"
        "tap AddressableManager/Panels/NewVersion/Panel/Later\n"
        "wait 4\n"
        "expect scene Library\n"
        "expect SceneController/LoadingScreen active false\n"
        "tap Canvas/DailyLogin/Panel/Claim\n"
        "wait 0.5\n"
        "tap Canvas/TutorialOffer/Panel/Later\n"
        "wait 0.5\n"
        "expect Canvas/TopBar/Mailbox/Dot active true\n"
        "tap Canvas/TopBar/Mailbox\n"
        "wait 0.5\n"
        "expect Canvas/Mailbox active true\n"
        "expect Canvas/Mailbox/UserID/Text text User ID: " +
        kUserID + "\nexpect " + kList + "/Mail1/Limit text <2030-12-31\nexpect " + kList +
        "/Mail101/Title text Sorry about the lost chapter\n"
        "screenshot 04-mailbox\n"
        "tap " +
        kList +
        "/Mail101\n"
        "wait 0.5\n"
        "expect Canvas/Mailbox/Details active true\n"
        "expect Canvas/Mailbox/Details/Rewards/Ruby/Count text 50\n"
        "expect Canvas/Mailbox/Details/Rewards/Membership/Count text 7\n"
        "expect Canvas/Mailbox/Details/Confirm/Label text Claim\n"
        "screenshot 05-mail-details\n"
        "tap Canvas/Mailbox/Details/Confirm\n"
        "wait 2\n"
        "tap " +
        kList +
        "/Mail1\n"
        "wait 0.5\n"
        "screenshot 06-welcome-mail\n"
        "tap Canvas/Mailbox/Details/Confirm\n"
        "wait 2\n"
        "expect Canvas/Mailbox/NoMail active true\n"
        "expect Canvas/TopBar/Mailbox/Dot active false\n"
        "screenshot 07-mailbox-empty\n"
        "quit\n";
    auto run = Play("first-start", first);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    // The only warning: the scripted run's wait for the paused download.
    EXPECT_NE(run.output.find("[warning] Background work still running after 10 s"),
              std::string::npos)
        << run.output;
    std::string rest = run.output;
    rest.erase(rest.find("[warning] Background work still running after 10 s"), 20);
    EXPECT_EQ(rest.find("[warning]"), std::string::npos) << run.output;
    for (const char* line : {"Addressable: Download start", "Addressable: Download completed",
                             "Addressable: Loading completed"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line;

    auto stored = Stored();
    EXPECT_EQ(stored["ClaimMail_1"], "1");
    EXPECT_EQ(stored["ClaimMail_101"], "1");
    EXPECT_EQ(stored.count("ClaimMail_102"), 0u);
    EXPECT_EQ(stored["PlayerUserID"], kUserID);

    // The second start: nothing to download (the data object loads while measuring, so
    // the reminder is up over the title at once), nothing left in the mailbox.
    const std::string second =
        "wait 2.8\n"
        "expect AddressableManager/Panels/NewVersion active true\n"
        "tap AddressableManager/Panels/NewVersion/Panel/Later\n"
        "tap Canvas/TapToStart\n"
        "wait 4.5\n"
        "expect scene Library\n"
        // The welcome mail made the player a member: today's member gift comes first.
        "expect Canvas/MemberReward active true\n"
        "tap Canvas/MemberReward/Panel/Claim\n"
        "wait 0.5\n"
        "tap Canvas/TopBar/Mailbox\n"
        "wait 0.5\n"
        "expect Canvas/Mailbox/NoMail active true\n"
        "quit\n";
    const size_t asked = server.Requests().size();
    auto again = Play("second-start", second);
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(again.output.find("Addressable: Download start"), std::string::npos) << again.output;
    EXPECT_EQ(again.output.find("[error]"), std::string::npos) << again.output;
    EXPECT_EQ(server.Requests().size(), asked + 2) << "the catalogue and its signature only";
    EXPECT_EQ(std::stoi(Stored()["PlayerGem"]), std::stoi(stored["PlayerGem"]) + 10)
        << "no mail is granted twice; the 10 are the member's gift of the day";

    for (const char* name :
         {"01-download-prompt", "02-loading-mid-download", "03-version-reminder", "04-mailbox",
          "05-mail-details", "06-welcome-mail", "07-mailbox-empty"})
        EXPECT_TRUE(fs::exists(shots / (std::string(name) + ".png"))) << name;
}

}  // namespace
