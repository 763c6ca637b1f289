// The reader's own records in the save store: exact keys, values and defaults. They
// live in the preference store only, so the save record's file keeps its shape.
#include <gtest/gtest.h>

#include <limits>

#include "tests/playerdata/PlayerDataTestWorld.h"

namespace {

using playerdatatest::ExpectStoredKeys;
using playerdatatest::Int;
using playerdatatest::StoredKeyCase;
using playerdatatest::TestWorld;
using playerdatatest::Text;

// Builds an expected entry for a float; the fields for the whole number and the text stay at 0 and
// empty.
engine::PrefEntry Float(std::string key, float v) {
    return {std::move(key), engine::PrefType::Float, 0, v, ""};
}

class ReaderRecordsTest : public ::testing::Test {
  protected:
    enginetest::TempFolder folder;
    TestWorld w{folder};
    // With the mirror on: the reader's records must not reach the save file.
    PlayerPrefManager& store = w.AddStore({true, false});
};

TEST_F(ReaderRecordsTest, FreshInstallReadsDefaults) {
    EXPECT_EQ(store.ReadBookChapterProgressMark(1, 2), "");
    EXPECT_EQ(store.ReadSeenRows(1, 2), "");
    // The fallback for the text speed comes from the caller, while the pause and the text size
    // have fixed defaults of their own.
    EXPECT_EQ(store.ReadTextSpeed(0.005f), 0.005f) << "the scene's own speed";
    EXPECT_FALSE(store.ReadAutoPlay());
    EXPECT_EQ(store.ReadAutoPlayPause(), 1.5f);
    EXPECT_EQ(store.ReadTextSize(), 100);
    EXPECT_FALSE(store.ReadHighContrastText());
    EXPECT_FALSE(store.ReadReadableFont());
    EXPECT_TRUE(w.prefs.All().empty());
}

TEST_F(ReaderRecordsTest, EveryOperationWritesItsKeyAndReadsItBack) {
    // An empty list of expected entries means that the setting's default is kept as no entry at
    // all, not as a stored 0. The text speed is different: its 0 is a real choice, "at once", so
    // it is stored and must not read as the fallback 0.005.
    const std::vector<StoredKeyCase> cases{
        {"resume mark",
         [](auto& s) { s.SaveBookChapterProgressMark(3, 12, "5:0:00ab:00cd"); },
         {Text("chapterProgressMark_Book3Ch12", "5:0:00ab:00cd")},
         [](auto& s) {
             // Book 3 chapter 12 and book 31 chapter 2 have the same digits in the same order; the
             // "Ch" between them in the key keeps their marks apart.
             return s.ReadBookChapterProgressMark(3, 12) == "5:0:00ab:00cd" &&
                    s.ReadBookChapterProgressMark(31, 2).empty();
         }},
        {"rows seen",
         [](auto& s) { s.SaveSeenRows(2, 3, "v1:00000000000000ff:13"); },
         {Text("seenRows_Book2Ch3", "v1:00000000000000ff:13")},
         [](auto& s) {
             return s.ReadSeenRows(2, 3) == "v1:00000000000000ff:13" &&
                    s.ReadSeenRows(2, 4).empty();
         }},
        {"text speed",
         [](auto& s) { s.SaveTextSpeed(0.025f); },
         {Float("TextSpeed", 0.025f)},
         [](auto& s) { return s.ReadTextSpeed(0.005f) == 0.025f; }},
        {"text at once",
         [](auto& s) { s.SaveTextSpeed(0); },
         {Float("TextSpeed", 0)},
         [](auto& s) { return s.ReadTextSpeed(0.005f) == 0; }},
        {"auto-play on",
         [](auto& s) { s.SaveAutoPlay(true); },
         {Int("AutoPlay", 1)},
         [](auto& s) { return s.ReadAutoPlay(); }},
        {"auto-play off again",
         [](auto& s) {
             // Switched on first so that there is an entry to remove. Switching off alone would
             // leave the list empty even if it did nothing.
             s.SaveAutoPlay(true);
             s.SaveAutoPlay(false);
         },
         {},
         [](auto& s) { return !s.ReadAutoPlay(); }},
        {"text size",
         [](auto& s) { s.SaveTextSize(150); },
         {Int("TextSize", 150)},
         [](auto& s) { return s.ReadTextSize() == 150; }},
        {"a size the settings do not offer",
         [](auto& s) { s.SaveTextSize(300); },
         {},
         [](auto& s) { return s.ReadTextSize() == 100; }},
        {"high contrast",
         [](auto& s) { s.SaveHighContrastText(true); },
         {Int("HighContrastText", 1)},
         [](auto& s) { return s.ReadHighContrastText(); }},
        {"readable font",
         [](auto& s) { s.SaveReadableFont(true); },
         {Int("ReadableFont", 1)},
         [](auto& s) { return s.ReadReadableFont(); }},
        {"readable font off again",
         [](auto& s) {
             s.SaveReadableFont(true);
             s.SaveReadableFont(false);
         },
         {},
         [](auto& s) { return !s.ReadReadableFont(); }},
        {"auto-play pause",
         [](auto& s) { s.SaveAutoPlayPause(3); },
         {Float("AutoPlayPause", 3)},
         [](auto& s) { return s.ReadAutoPlayPause() == 3; }},
    };
    ExpectStoredKeys(w.prefs, store, cases);
    // After every write above, the record in memory still equals a new one and its file was never
    // created, even though the mirror is on.
    EXPECT_EQ(store.DataOnlineUserRecord(), DataOnlineUser{});
    EXPECT_FALSE(std::filesystem::exists(store.SaveDataOnlineUserLoc()));
}

TEST_F(ReaderRecordsTest, ADamagedSettingReadsAsTheDefault) {
    // Written straight into the preferences, past the store's own save calls, so the check has to
    // happen on reading. NaN compares false with everything, so a test for "below 0" alone would
    // let it through. 0 is missing here because it is a valid speed.
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        w.prefs.SetFloat("TextSpeed", bad);
        w.prefs.SetFloat("AutoPlayPause", bad);
        EXPECT_EQ(store.ReadTextSpeed(0.005f), 0.005f) << bad;
        EXPECT_EQ(store.ReadAutoPlayPause(), 1.5f) << bad;
    }
    // 120 lies between the accepted sizes 100 and 150, so a check of the range would not be
    // enough; the size has to be one of those offered. -150 covers an offered size with the wrong
    // sign.
    for (int32_t bad : {0, 99, 120, -150}) {
        w.prefs.SetInt("TextSize", bad);
        EXPECT_EQ(store.ReadTextSize(), 100) << bad;
    }
}

}  // namespace
