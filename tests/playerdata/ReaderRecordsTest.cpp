// The reader's own records in the save store: exact keys, values and defaults. They
// live in the preference store only, so the save record's file keeps its shape.
#include <gtest/gtest.h>

#include "tests/playerdata/PlayerDataTestWorld.h"

namespace {

using playerdatatest::ExpectStoredKeys;
using playerdatatest::StoredKeyCase;
using playerdatatest::TestWorld;
using playerdatatest::Text;

class ReaderRecordsTest : public ::testing::Test {
  protected:
    enginetest::TempFolder folder;
    TestWorld w{folder};
    // With the mirror on: the reader's records must not reach the save file.
    PlayerPrefManager& store = w.AddStore({true, false});
};

TEST_F(ReaderRecordsTest, FreshInstallReadsDefaults) {
    EXPECT_EQ(store.ReadBookChapterProgressMark(1, 2), "");
    EXPECT_TRUE(w.prefs.All().empty());
}

TEST_F(ReaderRecordsTest, EveryOperationWritesItsKeyAndReadsItBack) {
    const std::vector<StoredKeyCase> cases{
        {"resume mark",
         [](auto& s) { s.SaveBookChapterProgressMark(3, 12, "5:0:00ab:00cd"); },
         {Text("chapterProgressMark_Book3Ch12", "5:0:00ab:00cd")},
         [](auto& s) {
             return s.ReadBookChapterProgressMark(3, 12) == "5:0:00ab:00cd" &&
                    s.ReadBookChapterProgressMark(31, 2).empty();
         }},
    };
    ExpectStoredKeys(w.prefs, store, cases);
    EXPECT_EQ(store.DataOnlineUserRecord(), DataOnlineUser{});
    EXPECT_FALSE(std::filesystem::exists(store.SaveDataOnlineUserLoc()));
}

}  // namespace
