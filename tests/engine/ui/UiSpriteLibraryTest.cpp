/*
 * Checks how a sprite library reads borders and sizes from UI/sprites.json, both through a content
 * folder on disk and straight from text. Each test has its own temporary folder, so no file
 * carries over. A log capture is set up before the loads whose messages are checked, because the
 * warnings and errors are part of the expected result.
 */
#include "engine/ui/SpriteLibrary.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/TempFolder.h"

namespace {

using namespace engine;

TEST(UiSpriteLibraryTest, BordersAndSizesComeFromTheContentFolder) {
    enginetest::TempFolder folder;
    enginetest::WriteFileBytes(folder / "UI/sprites.json", R"({"sprites": {
        "UI/panel_light.png": {"border": [24, 20, 24, 28], "size": [128, 96]},
        "UI/icon.png": {"size": [64, 64]},
        "UI/bad.png": {"border": [1, 2, 3]},
        "UI/negative.png": {"border": [1, 2, 3, -4]}
    }})");
    ContentFolder content(folder.Path());
    LogCapture logs;
    SpriteLibrary sprites;
    ASSERT_TRUE(sprites.Load(content));

    Sprite panel = sprites.Get("UI/panel_light.png");
    EXPECT_EQ(panel.border[0], 24);
    EXPECT_EQ(panel.border[1], 20);
    EXPECT_EQ(panel.border[3], 28);
    EXPECT_EQ(panel.pixelSize, Vec2(128, 96));
    EXPECT_TRUE(panel.HasBorder());
    EXPECT_FALSE(sprites.Get("UI/icon.png").HasBorder());
    // Asking for an unlisted path is no error: the sprite keeps the path, has size 0 by 0, and the
    // count below stays at 2.
    Sprite unknown = sprites.Get("UI/unlisted.png");
    EXPECT_EQ(unknown.path, "UI/unlisted.png");
    EXPECT_EQ(unknown.pixelSize, Vec2(0, 0));
    // Four entries, two kept: the three-number border and the one with -4 are skipped, and the
    // load still succeeds.
    EXPECT_EQ(sprites.Count(), 2u);
    EXPECT_EQ(logs.Messages(LogLevel::Warning),
              (std::vector<std::string>{"UI/sprites.json: sprite 'UI/bad.png' has a bad border "
                                        "(expected 4 numbers, none negative); skipped",
                                        "UI/sprites.json: sprite 'UI/negative.png' has a bad "
                                        "border (expected 4 numbers, none negative); "
                                        "skipped"}));
}

TEST(UiSpriteLibraryTest, MissingFileIsEmptyAndBrokenFileIsLogged) {
    enginetest::TempFolder folder;
    ContentFolder content(folder.Path());
    SpriteLibrary sprites;
    EXPECT_TRUE(sprites.Load(content));
    EXPECT_EQ(sprites.Count(), 0u);
    LogCapture logs;
    // Well-formed JSON, but "sprites" is an array where an object is required.
    EXPECT_FALSE(sprites.LoadFromText("{\"sprites\": [1, 2]}"));
    EXPECT_TRUE(logs.ContainsAt(
        LogLevel::Error,
        "UI/sprites.json: expected an object \"sprites\"; no sprite borders loaded"));
    EXPECT_FALSE(sprites.LoadFromText("{not json"));
    EXPECT_EQ(logs.Messages(LogLevel::Error).size(), 2u);
}

}  // namespace
