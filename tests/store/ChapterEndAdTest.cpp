// The chapter end's rewarded bonus and the rating prompt after chapter 1, on the real
// gameplay scene with the desktop ad stand-in.
#include <gtest/gtest.h>

#include "engine/platform/AdServiceStandIn.h"
#include "engine/platform/ConsentServiceStandIn.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "playerdata/PlayerPrefManager.h"
#include "scenes/common/AdStandInScreens.h"
#include "store/RateUsPopUp.h"
#include "store/RewardedAdManager.h"
#include "tests/story/GameplayTestWorld.h"

namespace storetest {
namespace {

const char* kWatch = "Canvas/ChapterEnd/Panel/Bonus/Watch";
const char* kPanel = "Canvas/ChapterEnd";
const char* kPopup = "Canvas/RateUs/Modal";

class ChapterEndAdTest : public ::testing::Test {
  protected:
    // Runs before any world exists, so the settings and the book are in place when PlayToTheEnd
    // builds one.
    void SetUp() override {
        // The consent question counts as already answered, so the tests can go straight to the
        // chapter without tapping a form.
        consent.Controls().earlierAnswer = engine::ConsentChoice{true, true};
        ads.Controls().loadSeconds = 1;
        ads.Controls().adSeconds = 5;
        // The shortest chapter that can end: one narrator line, then the command that completes
        // it.
        const std::string chapter = R"([{"command":"character","commandValue":"narrator",)"
                                    R"("content":"line"},{"command":"completechapter"}])";
        game.WriteBook(1, {chapter}, 3);
    }

    // Plays chapter `chapter` to its end panel, with an ad loaded unless told otherwise.
    engine::HeadlessWorld& PlayToTheEnd(int chapter, bool waitForAd = true) {
        // The world is built on the first call only. A second call in the same test plays on with
        // the same preferences, which is how the rating tests see what an earlier play left
        // behind.
        if (!game.headless) {
            engine::HeadlessOptions options;
            options.contentRoot = game.folder.Path();
            options.prefs = &game.prefs;
            game.headless = std::make_unique<engine::HeadlessWorld>(options);
            engine::World& w = game.headless->world();
            ads.Attach(w);
            consent.Attach(w);
            w.services.ads = &ads;
            w.services.consent = &consent;
            scenes::BuildAdStandInScreens(w, &ads, &consent);
            game.headless->RegisterScene(std::string(scenes::kGameplaySceneName),
                                         scenes::BuildGameplayScene);
            // An empty scene under the name the game goes to after a paid bonus; the test only
            // needs to see it become active.
            game.headless->RegisterScene("Library", [](engine::GameObject&) {});
        }
        game.Start(1, chapter);
        if (waitForAd) {
            // Loading takes one second here, so 30 seconds is a generous limit, and running into
            // it fails the test.
            EXPECT_TRUE(W().FastForwardUntil(
                [] { return RewardedAdManager::instance->rewardedAd != nullptr; }, 30));
        }
        game.TapThrough();
        EXPECT_TRUE(game.WaitForLine());
        return W();
    }
    engine::HeadlessWorld& W() { return game.W(); }
    bool Active(std::string_view path) {
        engine::GameObject* o = W().Find(path);
        return o && o->activeInHierarchy();
    }
    void Tap(std::string_view path) { EXPECT_TRUE(W().Tap(path)) << W().LastInputError(); }
    // Read from the preferences, with 40 as the balance when nothing is stored. A reward of five
    // therefore shows as 45.
    int32_t Gems() { return game.prefs.GetInt("PlayerGem", 40); }

    // The stand-ins outlive the world, as in the game.
    engine::AdServiceStandIn ads;
    engine::ConsentServiceStandIn consent;
    storytest::GameplayTestWorld game;
};

TEST_F(ChapterEndAdTest, TheWatchedBonusAdPaysFiveGemsAndTheLibraryFollows) {
    PlayToTheEnd(2);
    Tap(kWatch);
    W().Step();
    EXPECT_TRUE(Active("AdStandInScreens/Ad"));
    // The ad lasts 5 seconds. This stops just short of the end, when nothing may be paid yet; the
    // 0.2 seconds below carry it past.
    W().StepSeconds(4.9);
    EXPECT_EQ(Gems(), 40);
    EXPECT_TRUE(Active(kPanel));
    W().StepSeconds(0.2);
    EXPECT_EQ(Gems(), 45);
    // The mark names book and chapter, so it is kept separately for each chapter.
    EXPECT_TRUE(game.prefs.HasKey("completeChapterADReward_Book1Ch2"));
    EXPECT_FALSE(Active(kPanel));
    ASSERT_TRUE(W().RunUntil([&] { return W().world().ActiveSceneName() == "Library"; }, 5));
    // The ad stays over the scene change and its loading screen until the player
    // closes it.
    EXPECT_TRUE(Active("AdStandInScreens/Ad"));
    Tap("AdStandInScreens/Ad/Close");
    W().Step();
    EXPECT_FALSE(Active("AdStandInScreens/Ad"));
    // Closing the ad after the reward must not pay a second time.
    EXPECT_EQ(Gems(), 45);
}

TEST_F(ChapterEndAdTest, WithoutAnAdTheBonusSaysSoAndTheBonusStaysOnOffer) {
    // An hour of loading means that no ad turns up during the test. PlayToTheEnd must then be told
    // not to wait, or its 30-second wait would fail.
    ads.Controls().loadSeconds = 3600;
    PlayToTheEnd(2, false);
    Tap(kWatch);
    EXPECT_TRUE(Active("Canvas/ChapterEnd/Panel/NoAd"));
    W().StepSeconds(2.1);
    EXPECT_FALSE(Active("Canvas/ChapterEnd/Panel/NoAd"));
    EXPECT_TRUE(Active(kWatch));
    EXPECT_EQ(Gems(), 40);
}

TEST_F(ChapterEndAdTest, AnAdClosedEarlyLeavesTheBonusOnOffer) {
    PlayToTheEnd(2);
    Tap(kWatch);
    W().StepSeconds(2);
    Tap("AdStandInScreens/Ad/Close");
    // Goes well beyond the 5 seconds the ad would have lasted, so a reward that came late would be
    // noticed.
    W().StepSeconds(10);
    EXPECT_EQ(Gems(), 40);
    EXPECT_TRUE(Active(kWatch));
    EXPECT_FALSE(game.prefs.HasKey("completeChapterADReward_Book1Ch2"));
}

TEST_F(ChapterEndAdTest, ChapterOneAsksForARatingThatPaysTwentyGemsOnce) {
    PlayToTheEnd(1);
    ASSERT_TRUE(Active(kPopup));
    auto* rate = W().Widget<engine::Button>("Canvas/RateUs/Modal/Panel/Rate");
    auto* label = W().Widget<engine::Text>("Canvas/RateUs/Modal/Panel/Rate/Label");
    EXPECT_FALSE(rate->IsInteractable()) << "a rating needs a star";
    EXPECT_EQ(label->text, "Tap the stars");
    // One tap on the row of stars is enough to set a rating, and the label changes with it.
    Tap("Canvas/RateUs/Modal/Panel/Stars");
    EXPECT_EQ(label->text, "Rate");
    Tap("Canvas/RateUs/Modal/Panel/Rate");
    EXPECT_FALSE(Active(kPopup));
    // 40 to begin with and 20 for the rating.
    EXPECT_EQ(Gems(), 60);
    EXPECT_EQ(game.prefs.GetInt("RateUsRewardDone", 0), 1);
    EXPECT_EQ(W().Device().openedUrls,
              (std::vector<std::string>{"market://details?id=com.storygame.romance"}));

    // Chapter 1 again in the same world, with the stored mark from the first rating still there.
    PlayToTheEnd(1);
    EXPECT_FALSE(Active(kPopup)) << "never again once rated";
}

TEST_F(ChapterEndAdTest, ARatingAfterTheGiftPagesPaysNothingButStillOpensTheStore) {
    PlayToTheEnd(1);
    ASSERT_TRUE(Active(kPopup));
    PlayerPrefManager::instance->GiftRateUsDone();  // rated on the gift page meanwhile
    Tap("Canvas/RateUs/Modal/Panel/Stars");
    Tap("Canvas/RateUs/Modal/Panel/Rate");
    // The popup was open before the gift page's mark was set, so the reward has to be decided when
    // Rate is tapped and not when the popup appears.
    EXPECT_EQ(Gems(), 40);
    EXPECT_EQ(W().Device().openedUrls.size(), 1u);
}

TEST_F(ChapterEndAdTest, OnlyChapterOneAsksAndNotNowJustCloses) {
    PlayToTheEnd(2);
    EXPECT_FALSE(Active(kPopup));
    PlayToTheEnd(1);
    ASSERT_TRUE(Active(kPopup));
    Tap("Canvas/RateUs/Modal/Panel/NotNow");
    EXPECT_FALSE(Active(kPopup));
    EXPECT_EQ(Gems(), 40);
    // Turning the question down leaves no mark, so it is not stored as a rating.
    EXPECT_FALSE(game.prefs.HasKey("RateUsRewardDone"));
    EXPECT_TRUE(W().Device().openedUrls.empty());
}

}  // namespace
}  // namespace storetest
