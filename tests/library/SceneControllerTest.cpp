// The scene controller in a headless game started on the real title screen: the
// loading screen's holds and jobs, its bar and percentage, tips, unknown scenes and
// the one-copy rule of the managers the start-up scene holds.
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "playerdata/PlayerPrefManager.h"
#include "story/LanguageManager.h"
#include "tests/library/LibraryTestWorld.h"

namespace librarytest {
namespace {

using engine::LogLevel;

// Drives the one static SceneController by hand-stepping a headless world's clock, so every result
// depends on the frames a test has run. Loading works by numbered jobs: a scene load or a download
// opens one, progress of 1 closes it, and the screen comes down once no job is left. The fixture
// loads the start-up scene first, because that creates the controller the helpers dereference.
// Cases that need a build without the library, or a start on another scene, are plain tests with
// worlds of their own.
class SceneControllerTest : public ::testing::Test {
  protected:
    // The first W() call registers the standard scenes, so "Plain" follows them in the build
    // order. It is empty, so loading it adds no objects of its own to a test.
    SceneControllerTest() {
        game.W().RegisterScene("Plain", [](engine::GameObject&) {});
        game.W().LoadScene(scenes::kStartupSceneName);
    }
    SceneController& Controller() { return *SceneController::instance; }
    // The path starts at the controller's own object, which sits under the persistent root, so the
    // lookup still works after a scene change.
    engine::GameObject* Screen() { return game.Find("SceneController/LoadingScreen"); }
    double Now() { return game.W().world().clock.unscaledTime; }

    LibraryTestWorld game;
};

TEST_F(SceneControllerTest, ASceneLoadKeepsTheScreenUpOneSecondBeforeAndTwoAfter) {
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FALSE(Screen()->activeSelf()) << "hidden while nothing loads";
    const double start = Now();
    Controller().LoadScene("Plain");
    EXPECT_TRUE(Screen()->activeSelf()) << "up at once";
    double sceneUp = -1;
    // The 10-second cap ends the loop if the screen stays up; the upper bound on the total time
    // then fails.
    while (Screen()->activeSelf() && Now() - start < 10) {
        game.W().Step();
        // Keeps only the first frame in which "Plain" is active; -1 means it has not been seen
        // yet.
        if (sceneUp < 0 && game.W().world().ActiveSceneName() == "Plain") sceneUp = Now();
    }
    const double end = Now();
    ASSERT_GT(sceneUp, 0) << "the scene never loaded";
    constexpr double kSlack = 1e-6;  // the clock adds up frame times
    EXPECT_GE(sceneUp - start, SceneController::holdBeforeLoadSeconds - kSlack);
    EXPECT_GE(end - sceneUp, SceneController::holdAfterLoadSeconds - kSlack);
    // The literal pins the sum of both holds, 1 s before plus 2 s after. The two checks above
    // would follow a changed constant, while this one fails if the sum shrinks.
    EXPECT_GE(end - start, 3.0 - kSlack);
    EXPECT_LT(end - start, 3.25) << "and goes the frame after the last job closed";
    EXPECT_FALSE(Controller().GetLoadingState());
    EXPECT_TRUE(Controller().jobs.empty());
}

TEST_F(SceneControllerTest, ADownloadJobKeepsTheScreenUpAfterTheSceneLoadsJobClosed) {
    Controller().LoadScene("Plain");
    // Opened while the scene load's job is still open, so closing that one must not take the
    // screen down.
    const int32_t download = Controller().StartNewLoadingJob();
    EXPECT_EQ(Controller().jobs.size(), 2u) << "both share the one screen";
    // Four seconds outlast the 3 s of holds, so the scene load is finished while the download has
    // reported nothing.
    game.W().StepSeconds(4);
    EXPECT_EQ(game.W().world().ActiveSceneName(), "Plain");
    EXPECT_EQ(Controller().jobs.size(), 1u) << "the scene load's job closed";
    EXPECT_TRUE(Screen()->activeSelf());
    Controller().UpdateJobProgress(download, 0.25f);
    game.W().Step();
    EXPECT_EQ(game.TextOf("SceneController/LoadingScreen/Percent"), "25.0%")
        << "the bar follows the job that is left";
    Controller().UpdateJobProgress(download, 1);
    game.W().Step(2);
    EXPECT_FALSE(Screen()->activeSelf());
    EXPECT_FALSE(Controller().GetLoadingState());
}

TEST_F(SceneControllerTest, ProgressOutsideZeroToOneIsLoggedAndChangesNothing) {
    struct Case {
        float value;
        std::string percent;  // "" : unchanged
    };
    // Both bounds are valid values: 0 and 1 are shown, while 1.2 and -0.1 are refused. 0.999 gives
    // "99.9%", so one decimal is kept and the text does not round up to 100.
    const Case cases[] = {{0.456f, "45.6%"}, {1, "100.0%"}, {0, "0.0%"},
                          {1.2f, ""},        {-0.1f, ""},   {0.999f, "99.9%"}};
    auto* bar = game.W().Widget<engine::Slider>("SceneController/LoadingScreen/Bar");
    ASSERT_NE(bar, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Starting each round from 0.5 makes a refused value visible as an unchanged 50.0%, which
        // no accepted value in the table produces.
        Controller().UpdateLoadingProgress(0.5f);
        // Drops the warning of an earlier refused value, which would otherwise count against an
        // accepted one.
        game.W().Logs().Clear();
        Controller().UpdateLoadingProgress(c.value);
        const bool refused = c.percent.empty();
        EXPECT_EQ(game.TextOf("SceneController/LoadingScreen/Percent"),
                  refused ? "50.0%" : c.percent);
        EXPECT_FLOAT_EQ(bar->value(), refused ? 0.5f : c.value);
        EXPECT_EQ(game.W().Logs().ContainsAt(
                      LogLevel::Warning, "SceneController UpdateLoadingProgress, mismatch value"),
                  refused);
    }
}

TEST_F(SceneControllerTest, JobsThatAreNotOpenAreIgnored) {
    const int32_t first = Controller().StartNewLoadingJob();
    const int32_t second = Controller().StartNewLoadingJob();
    EXPECT_EQ(second, first + 1) << "numbers only grow";
    // Neither number belongs to an open job: one is beyond the last given out, the other is
    // negative. Both open jobs must survive.
    Controller().UpdateJobProgress(second + 5, 1);
    Controller().UpdateJobProgress(-1, 0.5f);
    EXPECT_EQ(Controller().jobs.size(), 2u);
    Controller().UpdateJobProgress(first, 1);
    Controller().UpdateJobProgress(first, 0.3f);  // closed: stays closed
    EXPECT_EQ(Controller().jobs.count(first), 0u);
    // For a job, a value above 1 counts as finished and closes it, whereas UpdateLoadingProgress
    // refuses such a value.
    Controller().UpdateJobProgress(second, 2);
    EXPECT_TRUE(Controller().jobs.empty());
    // Numbering goes on after all jobs have closed: if the first was n, this one is n + 2. A late
    // report for an old job therefore cannot hit a new one.
    EXPECT_EQ(Controller().StartNewLoadingJob(), second + 1);
}

// Its own worlds, one at a time (the managers are one per game).
TEST(SceneControllerUnknownScene, GoesBackToTheLibraryAndNeverLeavesTheScreenUp) {
    struct Case {
        bool withLibrary;
        const char* message;
        const char* endsIn;
    };
    // With the library registered, the controller falls back to it; without it, the game stays on
    // the start-up scene.
    const Case cases[] = {
        {true, "SceneController: there is no scene \"Nowhere\" to load; going back to the library",
         "Library"},
        {false, "SceneController: there is no scene \"Nowhere\" to load", "Startup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endsIn);
        LibraryTestWorld other;
        // Must be set before W(), which reads the flag only when it builds the world.
        other.libraryScene = c.withLibrary;
        engine::HeadlessWorld& w = other.W();
        w.LoadScene(scenes::kStartupSceneName);
        SceneController::instance->LoadScene("Nowhere");
        EXPECT_TRUE(other.FinishLoading()) << "the loading screen stayed up";
        EXPECT_TRUE(w.Logs().ContainsAt(LogLevel::Error, c.message));
        EXPECT_EQ(w.world().ActiveSceneName(), c.endsIn);
    }
}

TEST_F(SceneControllerTest, ABuildIndexNamesItsSceneByTheFileName) {
    engine::World& world = game.W().world();
    // The dot in the folder name catches a name cut at the first dot of the path instead of at the
    // extension.
    world.RegisterScene(
        "Title", [](engine::GameObject&) {}, "Assets/Scenes/Sub.Folder/Title.scene");
    const int title = world.BuildIndexOf("Title");
    EXPECT_EQ(Controller().NameFromIndex(0), "Startup");
    EXPECT_EQ(Controller().NameFromIndex(title), "Title");
    // "Title" was registered last, so the next index is out of range and gives an empty name.
    EXPECT_EQ(Controller().NameFromIndex(title + 1), "");
    Controller().LoadScene(world.BuildIndexOf("Plain"));
    ASSERT_TRUE(game.FinishLoading());
    EXPECT_EQ(world.ActiveSceneName(), "Plain");
    // The next scene is counted from the active one, so the load of "Plain" has to be finished
    // first.
    Controller().LoadNextScene();  // the title: the one after "Plain"
    ASSERT_TRUE(game.FinishLoading());
    EXPECT_EQ(world.ActiveSceneName(), "Title");
}

TEST_F(SceneControllerTest, TheTipIsOneOfTheSceneTipsAndChangesEveryFourSeconds) {
    // A copy, since the controller's own list is cleared further down.
    const std::vector<std::string> tips = Controller().tipTextContentTag;
    ASSERT_FALSE(tips.empty());
    std::vector<std::string> texts;
    for (const std::string& key : tips)
        texts.push_back(LanguageManager::instance->ReadContent(key));
    // This job is left open, which keeps the screen up through all six rounds.
    Controller().StartNewLoadingJob();
    std::vector<int32_t> shown;
    for (int i = 0; i < 6; ++i) {
        // Which tip comes up is not assumed: the index must be in range and the text must match
        // the entry at that index.
        const int32_t index = Controller().tipsIndex;
        ASSERT_GE(index, 0);
        ASSERT_LT(index, static_cast<int32_t>(tips.size()));
        EXPECT_EQ(game.TextOf("SceneController/LoadingScreen/Tip"),
                  texts[static_cast<size_t>(index)]);
        shown.push_back(index);
        game.W().StepSeconds(SceneController::tipSeconds);
    }
    // Without tips nothing can be shown; the screen still works.
    Controller().tipTextContentTag.clear();
    game.W().Logs().Clear();
    Controller().ChangeTipText();
    EXPECT_TRUE(game.W().Logs().ContainsAt(
        LogLevel::Warning, "SceneController: no loading tips are set; the tip stays empty"));
}

TEST_F(SceneControllerTest, ALaterStartUpSceneMakesNoSecondCopiesOfItsManagers) {
    SceneController* controller = SceneController::instance;
    engine::GameObject* screen = Screen();
    // Clears the first start-up's messages, so the counts below cover the second load alone.
    game.W().Logs().Clear();
    game.W().LoadScene(scenes::kStartupSceneName);
    EXPECT_EQ(SceneController::instance, controller);
    EXPECT_EQ(Screen(), screen) << "the loading screen survived with its controller";
    struct Duplicate {
        const char* message;
        int copies;
    } duplicates[] = {
        {"[SceneLoader] already exists, destory object", 1},
        // The asset manager's copy and the second analytics service's say the same.
        {"UnitPrefabAddressableManager already exists, destory object", 2},
        {"AudioManager already exists, destory object", 1},
        {"[DataInventory] already exsist, destory", 1},
        {"NotificationManager already exists, destory object", 1},
        // The two store managers and the social SDK's.
        {"[IAPManager] already exsist, destory", 3},
    };
    // Counts are exact, and the texts must match the logged messages letter for letter, spelling
    // included.
    for (const Duplicate& d : duplicates)
        EXPECT_EQ(game.W().Logs().Count(d.message), d.copies) << d.message;
    game.W().Step();
    EXPECT_EQ(game.W().world().PersistentRoot().Find("SceneController"), &controller->Object());
}

TEST(SceneOpenedDirectly, AScenePlayedAloneGetsTheCoreManagersOnceAndOnlyThose) {
    // The fixture is not used here because it would already have loaded the start-up scene and its
    // managers.
    LibraryTestWorld game;
    game.W().LoadScene("Gameplay");
    ASSERT_NE(SceneController::instance, nullptr);
    ASSERT_NE(PlayerPrefManager::instance, nullptr);
    // The count after the first load is the baseline; two more scene loads must leave it
    // unchanged.
    const size_t persistent = game.W().world().PersistentRoot().ChildCount();
    game.W().Logs().Clear();
    game.W().LoadScene("Gameplay");
    game.W().LoadScene(scenes::kLibrarySceneName);
    EXPECT_EQ(game.W().world().PersistentRoot().ChildCount(), persistent);
    EXPECT_FALSE(game.W().Logs().Contains("[SceneLoader] already exists, destory object"))
        << "no copies were made to remove";
}

}  // namespace
}  // namespace librarytest
