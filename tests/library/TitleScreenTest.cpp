// The title screen: its music and frame rate, and the tap that runs the asset step
// once and then opens the library.
#include <gtest/gtest.h>

#include "assets/AddressableManager.h"
#include "assets/AudioManager.h"
#include "tests/library/LibraryTestWorld.h"

namespace librarytest {
namespace {

// The last line of the asset step.
constexpr const char* kAssetsReady = "Addressable: Loading completed";
constexpr const char* kDownload = "AddressableManager/Panels/DownloadPrompt/Panel/Download";

TEST(TitleScreenTest, PlaysTheTitleMusicAtSixtyFramesASecond) {
    LibraryTestWorld game;
    game.W().world().clock.targetFrameRate = 30;
    game.W().LoadScene(scenes::kStartupSceneName);
    EXPECT_EQ(game.W().world().clock.targetFrameRate, 60);
    EXPECT_EQ(AudioManager::instance->currentBGMName, "foreplay");
    EXPECT_TRUE(game.Active("Canvas/Logo"));
    EXPECT_EQ(game.TextOf("Canvas/TapToStart/Prompt/Text"), "Tap to start");
}

TEST(TitleScreenTest, ATapRunsTheAssetStepOnceAndTheLibraryLoadsBehindTheLoadingScreen) {
    LibraryTestWorld game;
    engine::HeadlessWorld& w = game.W();
    w.LoadScene(scenes::kStartupSceneName);
    ASSERT_TRUE(w.Tap("Canvas/TapToStart")) << w.LastInputError();
    EXPECT_TRUE(LoginScene::loginInitiate);
    // The data object is not on the device yet: the player is asked, then it downloads.
    w.StepSeconds(0.3);
    ASSERT_TRUE(w.Tap(kDownload)) << w.LastInputError();
    EXPECT_TRUE(game.Active("SceneController/LoadingScreen"));
    // A second tap cannot reach the title under the loading screen; from code it does
    // nothing either.
    EXPECT_FALSE(w.Tap("Canvas/TapToStart"));
    LoginScene::instance->ButtonLogin();
    ASSERT_TRUE(w.RunUntil([] { return SceneController::instance->jobID == 2; }, 5))
        << "the download, then the library";
    EXPECT_EQ(w.Logs().Count(kAssetsReady), 1);
    EXPECT_EQ(SceneController::instance->jobs.size(), 1u) << "one scene load";
    ASSERT_TRUE(game.FinishLoading());
    EXPECT_EQ(w.world().ActiveSceneName(), "Library");
    EXPECT_TRUE(AddressableManager::instance->isDataReady);
    EXPECT_EQ(AudioManager::instance->currentBGMName, "foreplay") << "the library keeps the music";

    // Back on the title in the same run, the tap starts nothing again.
    w.LoadScene(scenes::kStartupSceneName);
    ASSERT_TRUE(w.Tap("Canvas/TapToStart")) << w.LastInputError();
    EXPECT_FALSE(SceneController::instance->GetLoadingState());
    EXPECT_EQ(w.Logs().Count(kAssetsReady), 1);
}

}  // namespace
}  // namespace librarytest
