// Music and sound rows of a chapter, and the music a resumed chapter starts with.
#include <gtest/gtest.h>

#include "assets/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "tests/characters/StageTestWorld.h"

namespace stagetest {
namespace {

// Plays a small chapter whose sound rows sit between three spoken lines, so each line marks a
// known state of the music. Start() builds a fresh headless world over the same content and
// preferences, which lets a second call after Quit() act as a resume. The tests advance by lines,
// then look at the manager's sources, its fading list and the backend's call log.
class AudioInGameTest : public ::testing::Test {
  protected:
    AudioInGameTest() {
        world.game.Write("Sounds/bgm/a.ogg", "ogg");
        world.game.Write("Sounds/bgm/b.ogg", "ogg");
        world.game.Write("Sounds/sfx/pop.ogg", "ogg");
        world.game.Write("Sounds/sounds.json", R"({"sounds": [
          {"name": "a", "file": "Sounds/bgm/a.ogg", "group": "bgm", "volume": 0.7, "loop": true},
          {"name": "b", "file": "Sounds/bgm/b.ogg", "group": "bgm", "volume": 0.6, "loop": true},
          {"name": "pop", "file": "Sounds/sfx/pop.ogg", "group": "sfx"}]})");
        // By "One." track a plays and pop has sounded, by "Two." the music is stopped, and by
        // "Three." b is fading in.
        world.WriteChapter({Row("bgm", "play", "", "a"), Row("sfx", "", "", "pop"),
                            Say("narrator", "One."), Row("bgm", "stop"), Say("narrator", "Two."),
                            Row("bgm", "in", "", "b"), Say("narrator", "Three.")});
    }
    // Starts (or resumes) the chapter with the test backend as the sound output.
    void Start() {
        engine::HeadlessOptions options;
        options.contentRoot = world.game.folder.Path();
        // The preferences belong to the test world, not to the headless one, so reading progress
        // survives the replacement of the world.
        options.prefs = &world.game.prefs;
        world.game.headless = std::make_unique<engine::HeadlessWorld>(options);
        // Set before world.Start() so the backend is in place when the gameplay scene creates its
        // audio.
        world.game.headless->world().services.audio = &backend;
        world.game.headless->RegisterScene(std::string(scenes::kGameplaySceneName),
                                           scenes::BuildGameplayScene);
        world.Start();
    }
    bool Playing(const std::string& name) {
        return AudioManager::instance->audioDict.at(name)->source->isPlaying();
    }

    engine::NullAudioBackend backend;  // outlives the worlds, whose players talk to it
    StageTestWorld world;
};

TEST_F(AudioInGameTest, RowsPlayStopAndFadeWithoutHoldingTheStoryUp) {
    Start();
    ASSERT_TRUE(world.WaitForLine());
    EXPECT_TRUE(Playing("a"));
    bool popped = false;
    // rfind with position 0 matches only at the beginning, so this is a prefix test on each
    // recorded call.
    for (const auto& call : backend.Calls()) popped |= call.rfind("PlaySound", 0) == 0;
    EXPECT_TRUE(popped);
    EXPECT_EQ(world.TapThrough(), "One.");
    ASSERT_TRUE(world.WaitForLine());
    EXPECT_FALSE(Playing("a"));
    EXPECT_EQ(world.TapThrough(), "Two.");
    // The limit is kept short because a fade lasts about a second, and the last check needs b to
    // be still in the fading list.
    ASSERT_TRUE(world.W().FastForwardUntil([&] { return world.game.NextVisible(); }, 0.5));
    EXPECT_EQ(world.game.LineText(), "Three.");
    EXPECT_EQ(AudioManager::instance->audioFadingList, std::vector<std::string>{"b"})
        << "still fading in";
}

TEST_F(AudioInGameTest, AResumedChapterStartsTheMusicOfItsLastPlayOrInRowAtFullVolume) {
    struct Case {
        // Counts the line on screen as well: 3 means two taps, leaving "Three." showing when the
        // player quits.
        int lines;  // lines read before leaving
        std::string playing;
    } cases[] = {{1, "a"}, {2, ""}, {3, "b"}};
    for (const auto& c : cases) {
        // Wipes the progress saved by the previous case; otherwise this first Start() would resume
        // instead of beginning the chapter.
        world.game.prefs.DeleteAll();
        Start();
        for (int i = 1; i < c.lines; ++i) world.TapThrough();
        // Waiting for the line ensures the sound rows before it have run before the chapter is
        // left.
        ASSERT_TRUE(world.WaitForLine());
        world.game.Quit();

        Start();
        // A single frame is enough for the music to start but far too short for a fade to finish,
        // so a fade on resume would show in the checks below.
        world.W().Step();
        // With an empty expected name neither track matches, so both must be silent.
        for (const char* name : {"a", "b"})
            EXPECT_EQ(Playing(name), c.playing == name) << c.lines << " " << name;
        EXPECT_EQ(AudioManager::instance->currentBGMName, c.playing);
        if (!c.playing.empty()) {
            EXPECT_TRUE(AudioManager::instance->audioFadingList.empty()) << "no fade on resume";
            // The source must already be at the volume from sounds.json, for example 0.6 for b.
            EXPECT_EQ(AudioManager::instance->audioDict.at(c.playing)->source->volume,
                      AudioManager::instance->audioDict.at(c.playing)->sVolume);
        }
        world.game.Quit();
    }
}

}  // namespace
}  // namespace stagetest
