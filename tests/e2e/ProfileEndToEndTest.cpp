// The profile in the real game binary, headless, after book 1 was read with the
// authoring tool on the same data folder: the profile page, a new profile name, the
// collections and their rewards, the viewer zoomed in, the style shop with a frame
// bought and worn, a touch effect bought and applied, and its trail following a drag
// over the library. Screenshots of each are kept in build/e2e-screenshots/profile/.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>

#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/Screenshots.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;

constexpr const char* kShots[] = {"01-profile",
                                  "02-name-panel",
                                  "03-pictures",
                                  "04-pictures-claimed",
                                  "05-viewer",
                                  "06-viewer-zoomed",
                                  "07-keepsakes",
                                  "08-love-interests",
                                  "09-shop-avatars",
                                  "10-shop-confirm",
                                  "11-shop-frame-bought",
                                  "12-shop-banners",
                                  "13-profile-new-frame",
                                  "14-touch-effects",
                                  "15-touch-effect-confirm",
                                  "16-touch-effect-bought",
                                  "17-library-trail"};

class ProfileEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* buildDir = std::getenv("STORYGAME_BUILD");
        if (!buildDir) GTEST_SKIP() << "run through ctest (STORYGAME_BUILD is not set)";
        build = buildDir;
        source = std::getenv("STORYGAME_SOURCE");
        shots = build / "e2e-screenshots" / "profile";
        fs::remove_all(shots);
        fs::create_directories(shots);
    }
    std::string Tool() const { return Quote((build / "app/storytool/storytool").string()); }
    void Run(const std::string& command) {
        auto run = testsupport::RunCommand(command + " 2>&1");
        ASSERT_EQ(run.status, 0) << command << "\n" << run.output;
    }
    std::map<std::string, std::string> Stored(const fs::path& data) {
        return testsupport::StoredPreferences(Tool(), data.string());
    }
    fs::path build, source, shots;
};

TEST_F(ProfileEndToEndTest, AfterBookOneTheProfileCollectsDressesUpAndLeavesATrail) {
    enginetest::TempFolder data;
    const std::string folder = Quote(data.Path().string());
    // Book 1 read to its end by the authoring tool: its picture and keepsake are
    // collected. Then the player's history and wallet as a test sets them.
    for (int chapter = 1; chapter <= 3; ++chapter)
        Run(Tool() + " play --content " + Quote((build / "content").string()) + " --data " +
            folder + " --book 1 --chapter " + std::to_string(chapter) + " >/dev/null");
    Run(Tool() + " prefs --data " + folder +
        " --set PlayerGem int 100 --set BookReadHistory0 int 1 --set BookReadHistory1 int 2"
        " --set highestAffection_Book1Char_ethan int 120 --set FirstPlayTutoralComplete int 1");
    auto before = Stored(data.Path());
    ASSERT_EQ(before["CGUnlock_Book1CGNamerooftop_night"], "1");
    ASSERT_EQ(before["ItemUnlock_Book1ItemNameletter"], "1");

    auto run =
        testsupport::RunCommand(Quote((build / "app/storygame/storygame").string()) +
                                " --headless --clock " + "2027-02-01T10:00:00 --data " + folder +
                                " --input " + Quote((source / "tests/e2e/profile.input").string()) +
                                " --screenshot-dir " + Quote(shots.string()) + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[warning]"), std::string::npos) << run.output;

    auto stored = Stored(data.Path());
    EXPECT_EQ(stored["PlayerProfileName"], "Mary Ann");
    EXPECT_EQ(stored["ProfileCGRewardClaimed1"], "1");
    EXPECT_EQ(stored["ProfileItemRewardClaimed1"], "1");
    EXPECT_EQ(stored["ProfileShopItemUnlocked_frame7"], "1") << "the pictures' reward";
    EXPECT_EQ(stored["ProfileShopItemUnlocked_avatar10"], "1") << "the keepsakes' reward";
    EXPECT_EQ(stored["ProfileShopItemUnlocked_frame2"], "1");
    EXPECT_EQ(stored["ProfileCurrentFrame"], "frame2");
    EXPECT_EQ(stored["Unlocked_TouchEffect_2"], "1");
    EXPECT_EQ(stored["CurrentTouchEffect"], "2");
    EXPECT_EQ(stored["PlayerGem"], "50") << "100 + 20 + 15 - 40 - 45";
    ASSERT_EQ(stored["PlayerUserID"].size(), 23u);
    EXPECT_EQ(stored["PlayerUserID"].substr(0, 10), "2027020110");

    testsupport::ExpectScreenshotsDiffer(shots, {std::begin(kShots), std::end(kShots)});
}

}  // namespace
