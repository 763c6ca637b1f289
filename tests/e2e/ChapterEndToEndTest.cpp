// Plays demo book 1, chapter 3 in the real game binary, headless, from its first row
// to the chapter-end panel with scripted taps, saving a screenshot of each presenter
// on the way (kept in build/e2e-screenshots/chapter3/ for a person to open).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(ChapterEndToEndTest, ChapterThreePlaysToItsEndWithEveryPresenterOnScreen) {
    const fs::path build = std::getenv("STORYGAME_BUILD");
    const fs::path source = std::getenv("STORYGAME_SOURCE");
    const fs::path shots = build / "e2e-screenshots/chapter3";
    fs::remove_all(shots);
    enginetest::TempFolder data;
    auto run = testsupport::RunCommand(
        Quote((build / "app/storygame/storygame").string()) + " --headless --book 1 --chapter 3 --data " +
        Quote(data.Path().string()) + " --input " + Quote((source / "tests/e2e/chapter3.input").string()) +
        " --screenshot-dir " + Quote(shots.string()) + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

    const char* names[] = {"01-tip", "02-name-prompt", "03-skin-chooser", "04-chat", "05-outfit-chooser",
                           "06-call", "07-gala", "08-chapter-end"};
    std::string previous;
    for (const char* name : names) {
        fs::path shot = shots / (std::string(name) + ".png");
        ASSERT_TRUE(fs::exists(shot)) << shot;
        std::string bytes = ReadFile(shot);
        EXPECT_NE(bytes, previous) << name << " shows the same as the screenshot before it";
        previous = bytes;
    }
}

}  // namespace
