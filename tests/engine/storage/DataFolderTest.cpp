/*
 * Exercises a data folder rooted in a scratch directory and compares what its calls answer with
 * what is then on disk. Relative paths go in through the folder's own calls, while std::filesystem
 * looks at the same places from outside, so a wrong answer and a stray file both show. Failures
 * are checked through the captured log as well as the return value.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using enginetest::TempFolder;

class StorageDataFolder : public ::testing::Test {
  protected:
    TempFolder temp;
    // Built from temp, so it must stay declared after it. The root is a subfolder so that
    // "../escaped.txt" would land inside temp, where a test can look for it.
    DataFolder data{temp / "data"};
};

TEST_F(StorageDataFolder, WriteCreatesFoldersAndReadsBack) {
    EXPECT_FALSE(data.Exists("analytics/events.jsonl"));
    EXPECT_EQ(data.ReadAllText("analytics/events.jsonl"), std::nullopt);

    // The explicit length of 5 keeps the NUL and the 0xFF byte; without it the string would end
    // after the newline.
    ASSERT_TRUE(data.WriteAllText("analytics/2025/events.jsonl", std::string("{}\n\0\xFF", 5)));
    EXPECT_TRUE(data.Exists("analytics/2025/events.jsonl"));
    EXPECT_EQ(data.ReadAllText("analytics/2025/events.jsonl"), std::string("{}\n\0\xFF", 5));

    ASSERT_TRUE(data.WriteAllText("analytics/2025/events.jsonl", "shorter"));
    EXPECT_EQ(data.ReadAllText("analytics/2025/events.jsonl"), "shorter");
    // An empty file reads back as an empty text, whereas a missing one gives nullopt.
    ASSERT_TRUE(data.WriteAllText("empty.txt", ""));
    EXPECT_EQ(data.ReadAllText("empty.txt"), "");

    // The temporary files of the writes are gone: only the real file is left.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(temp / "data/analytics/2025"))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"events.jsonl"});
}

TEST_F(StorageDataFolder, CreateFolder) {
    EXPECT_TRUE(data.CreateFolder("cache/bundles"));
    EXPECT_TRUE(std::filesystem::is_directory(temp / "data/cache/bundles"));
    EXPECT_TRUE(data.CreateFolder("cache/bundles"));  // already there
    EXPECT_TRUE(data.Exists("cache"));
}

TEST_F(StorageDataFolder, FailedWriteIsLoggedAndLeavesNoTemporaryFile) {
    // A folder where the file should go: the final rename fails.
    ASSERT_TRUE(data.CreateFolder("saves/slot1.json"));
    // Starts after the setup, so the count of one error belongs to the write alone.
    LogCapture log;
    EXPECT_FALSE(data.WriteAllText("saves/slot1.json", "new"));
    ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Messages(LogLevel::Error)[0].starts_with(
        "DataFolder: cannot write " + (temp / "data/saves/slot1.json").string() + ": "));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(temp / "data/saves"))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"slot1.json"});
    EXPECT_TRUE(std::filesystem::is_directory(temp / "data/saves/slot1.json"));
}

TEST_F(StorageDataFolder, RefusesPathsOutsideTheFolder) {
    LogCapture log;
    EXPECT_FALSE(data.WriteAllText("../escaped.txt", "x"));
    EXPECT_FALSE(data.CreateFolder("/tmp/elsewhere"));
    // "a/.." cancels out and leaves "../etc/passwd", so looking for a leading ".." is not enough
    // to catch it.
    EXPECT_EQ(data.ReadAllText("a/../../etc/passwd"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(temp / "escaped.txt"));
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{
                  "DataFolder: refused path outside the data folder: ../escaped.txt",
                  "DataFolder: refused path outside the data folder: /tmp/elsewhere",
                  "DataFolder: refused path outside the data folder: a/../../etc/passwd"}));
}

}  // namespace
}  // namespace engine
