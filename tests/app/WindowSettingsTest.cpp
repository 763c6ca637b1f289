// The window size kept in the data folder between starts.
#include "app/storygame/WindowSettings.h"

#include <gtest/gtest.h>

#include "tests/engine/storage/TempFolder.h"

namespace storygame {
namespace {

// Saves a size and reads it back, then overwrites the file with texts that must read as no size.
TEST(WindowSettingsTest, TheSizeComesBackAndAnythingElseReadsAsNone) {
    enginetest::TempFolder folder;
    engine::DataFolder data(folder.Path());
    EXPECT_FALSE(ReadWindowSize(data)) << "nothing saved yet";
    ASSERT_TRUE(SaveWindowSize(data, {612, 1088}));
    // Pins the exact bytes on disk, which the bad texts below vary.
    EXPECT_EQ(enginetest::ReadFileBytes(folder.Path() / "settings/window.txt"), "612x1088\n");
    EXPECT_EQ(ReadWindowSize(data), (engine::WindowSize{612, 1088}));

    // Missing parts, spaces, a third number, a word, and a width too large for a 32-bit integer.
    for (const char* bad :
         {"", "612", "612x", "x1088", "612 x 1088", "612x1088x3", "big", "99999999999x1"}) {
        enginetest::WriteFileBytes(folder.Path() / "settings/window.txt", bad);
        EXPECT_FALSE(ReadWindowSize(data)) << bad;
    }
}

}  // namespace
}  // namespace storygame
