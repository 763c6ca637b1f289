// The log's console and file: repeats folded into a count, the file kept under its
// cap, and captures that still see every message as it was logged.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The messages of a log file, without the time and level in front of each.
std::vector<std::string> FileMessages(const fs::path& file) {
    std::vector<std::string> out;
    std::istringstream in(enginetest::ReadFileBytes(file));
    for (std::string line; std::getline(in, line);) {
        // For "[a] [b] text" the separator "] [" is found at 2. The second search starts at 5,
        // past it, so it can match only the "] " at 6, and the message starts at 8.
        size_t level = line.find("] [");
        size_t text = level == std::string::npos ? level : line.find("] ", level + 3);
        // A line without both markers is kept whole, so unexpected output fails the comparison
        // instead of disappearing.
        out.push_back(text == std::string::npos ? line : line.substr(text + 2));
    }
    return out;
}

class LogFileTest : public ::testing::Test {
  protected:
    // TearDown runs before the fixture's members are destroyed, so the log file is changed while
    // the temporary folder still exists.
    void TearDown() override { engine::SetLogFile(""); }

    enginetest::TempFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in the order
    // they are declared.
    fs::path file = folder / "game.log";
};

TEST_F(LogFileTest, ARunOfTheSameMessageIsWrittenOnceWithACount) {
    engine::LogCapture capture;
    engine::SetLogFile(file.string());
    for (int i = 0; i < 5; ++i) engine::LogWarning("LogTest: the same warning");
    engine::LogInfo("LogTest: another");
    engine::LogInfo("LogTest: another");
    engine::LogError("LogTest: the same warning");  // same text, other level: not a repeat
    engine::LogError("LogTest: last");
    // The file is read back right after this, so messages the log still holds have to be written
    // out first.
    engine::FlushLog();
    EXPECT_EQ(FileMessages(file), (std::vector<std::string>{
                                      "LogTest: the same warning",
                                      "last message repeated 4 more times",
                                      "LogTest: another",
                                      "last message repeated 1 more time",
                                      "LogTest: the same warning",
                                      "LogTest: last",
                                  }));
    // The count goes by text alone: five warnings and one error.
    EXPECT_EQ(capture.Count("LogTest: the same warning"), 6) << "a capture sees every message";
    // 5 + 2 + 2 logged messages; the "repeated" lines exist only in the file and are no entries of
    // their own.
    EXPECT_EQ(capture.Entries().size(), 9u);
}

TEST_F(LogFileTest, TheFileStaysUnderItsCapAndKeepsTheNewestMessages) {
    constexpr size_t kCap = 4096;
    engine::SetLogFile(file.string(), kCap);
    // Each message has at least 25 characters, so 2000 of them exceed the cap more than ten times
    // over and the file has to roll over repeatedly.
    for (int i = 0; i < 2000; ++i) engine::LogInfo("LogTest: message number {}", i);
    engine::FlushLog();
    const fs::path older = folder / "game.1.log";
    ASSERT_TRUE(fs::exists(older)) << "the full file is kept as the older one";
    EXPECT_LE(fs::file_size(file), kCap);
    EXPECT_LE(fs::file_size(older), kCap);
    EXPECT_EQ(FileMessages(file).back(), "LogTest: message number 1999");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator{}), 2)
        << "no more files than the two";
}

TEST_F(LogFileTest, ANewGameStartsANewFileAndKeepsThePreviousOne) {
    engine::SetLogFile(file.string());
    engine::LogInfo("LogTest: first run");
    // Setting the same path again stands for the next start of the game: what was written so far
    // moves to game.1.log.
    engine::SetLogFile(file.string());
    engine::LogInfo("LogTest: second run");
    engine::FlushLog();
    EXPECT_EQ(FileMessages(file), std::vector<std::string>{"LogTest: second run"});
    EXPECT_EQ(FileMessages(folder / "game.1.log"), std::vector<std::string>{"LogTest: first run"});
}

}  // namespace
