// Collection rows on the real gameplay scene: story pictures and items are unlocked
// for the book being read, and the chapter goes straight on.
#include <gtest/gtest.h>

#include "playerdata/PlayerPrefManager.h"
#include "tests/characters/StageTestWorld.h"

namespace storytest {
namespace {

using stagetest::Row;
using stagetest::Say;

TEST(ProgressionTest, PicturesAndItemsAreUnlockedForThisBookAndTheChapterGoesOn) {
    stagetest::StageTestWorld world;
    world.WriteChapter({Row("progressCG", "", "", "beach_kiss"),
                        Row("PROGRESSITEM", "", "", "silver_locket"), Say("narrator", "A")});
    world.Start();
    ASSERT_TRUE(world.WaitForLine());
    EXPECT_EQ(world.game.LineText(), "A");
    const auto& prefs = *PlayerPrefManager::instance;
    EXPECT_TRUE(prefs.ReadStoryCGUnlocked(1, "beach_kiss"));
    EXPECT_TRUE(prefs.ReadStoryItemUnlocked(1, "silver_locket"));
    EXPECT_FALSE(prefs.ReadStoryItemUnlocked(1, "beach_kiss"))
        << "pictures and items are kept apart";
    EXPECT_FALSE(prefs.ReadStoryCGUnlocked(2, "beach_kiss")) << "unlocks belong to the book";
}

}  // namespace
}  // namespace storytest
