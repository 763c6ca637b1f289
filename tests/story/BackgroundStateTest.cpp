// `storytool play --state` on a chapter with a background, overlays and particle
// effects: what is on screen at the end of a run, and what a resume rebuilds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/characters/StageTestWorld.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"

namespace storytest {
namespace {

namespace fs = std::filesystem;
using stagetest::Row;
using stagetest::Rows;
using testsupport::Quote;

// Builds a content folder with one small book and runs the tool on it as a process of its own.
// Whatever a resumed run knows must therefore have come through its data folder.
class BackgroundStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both environment variables must be set before the tests run: a path cannot be made from
        // a null pointer.
        const fs::path build = std::getenv("STORYGAME_BUILD");
        const fs::path source = std::getenv("STORYGAME_SOURCE");
        tool = build / "app/storytool/storytool";
        ASSERT_TRUE(fs::exists(tool)) << tool;
        const fs::path content = build / "content";
        for (const char* file :
             {"remote/bg/cafe.png", "remote/vfx/dream.png", "remote/vfx/tv.png",
              "remote/vfx/blackout.png", "remote/vfx/letter.png", "Text/texts.csv"})
            folder.Write(file, enginetest::ReadFileBytes(content / file));
        folder.Write("Books/bookshelves.json", R"({"bookshelves": []})");
        folder.Write("Books/books.json",
                     R"({"books": [{"bookID": 7, "chapters": ["Books/7/chapter1.json"],
            "records": [{"langID": 0, "bookName": "Scenery", "bookAvailable": true}]}]})");
        // Two lines, A and B, divide the chapter. The cafe, the dream overlay and the snow come
        // before A, the letter and the petals between A and B, so a stop at A tells the two groups
        // apart.
        folder.Write(
            "Books/7/chapter1.json",
            Rows({Row("bg", "in", "", "cafe"), Row("vfx", "in", "", "dream"),
                  Row("particlevfx", "in", "", "snow"), Row("narrator", "narrator", "", "A"),
                  Row("vfx", "in", "", "letter"), Row("particlevfx", "in", "", "petals"),
                  Row("narrator", "narrator", "", "B")}));
        // Publishing comes last, when the folder it is given is complete. Without a good exit the
        // set-up ends here.
        ASSERT_EQ(Tool("publish " + Quote(folder.Path().string()) + " " +
                       Quote((source / "content/remote/catalogue.rules.json").string()) + " " +
                       Quote((folder / "catalogue.json").string()))
                      .status,
                  0);
    }
    // The error stream is dropped, so the output holds just what the tool prints as its result.
    // Paths in the arguments must already be quoted.
    testsupport::CommandResult Tool(const std::string& args) {
        return testsupport::RunCommand(Quote(tool.string()) + " " + args + " 2>/dev/null");
    }
    // The state lines of a run on the data folder `name`.
    std::vector<std::string> State(const std::string& name, const std::string& extra,
                                   int expectedStatus) {
        // Runs with the same name share a data folder and so continue one another; a new name
        // starts afresh.
        auto run = Tool("play --content " + Quote(folder.Path().string()) +
                        " --book 7 --chapter 1 --state --data " + Quote((data / name).string()) +
                        " " + extra);
        // A wrong status is reported but does not end the helper, so the caller's comparison of
        // the state lines still runs.
        EXPECT_EQ(run.status, expectedStatus) << run.output;
        std::vector<std::string> out;
        std::istringstream in(run.output);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("state\t")) out.push_back(line);
        return out;
    }

    enginetest::TempFolder folder, data;
    fs::path tool;
};

TEST_F(BackgroundStateTest, TheStateNamesTheBackgroundOverlaysAndEffectsOnScreen) {
    // The bgm line is there with an empty name, as no row starts any music. The petals are listed
    // before the snow although they started later, so the order is not that of the rows.
    EXPECT_EQ(State("full", "", 0),
              (std::vector<std::string>{"state\tbg\tcafe", "state\tbgm\t",
                                        "state\tparticle\tpetals", "state\tparticle\tsnow",
                                        "state\tvfx\tdream", "state\tvfx\tletter"}));

    // Stopped at the first line, then rebuilt from its rows: the same background, the
    // dream overlay and the one effect the latest row started.
    State("resume", "--stop-after-lines 1", 3);
    // The letter and the petals belong to rows after line A, which the stopped run never got to,
    // so they must be missing here.
    EXPECT_EQ(State("resume", "--restore-only", 0),
              (std::vector<std::string>{"state\tbg\tcafe", "state\tbgm\t", "state\tparticle\tsnow",
                                        "state\tvfx\tdream"}));
}

}  // namespace
}  // namespace storytest
