// The storytool binary on a chapter that spawns and dresses characters: a run stopped
// part-way and resumed prints what one run through prints, figures and clothes
// included, and the catalogue it loads from is published by the same tool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/characters/StageTestWorld.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"

namespace stagetest {
namespace {

namespace fs = std::filesystem;
using testsupport::Quote;

// Runs the storytool binary as separate processes and compares what they print line by line. The
// fixture builds a content folder from three built figures, the texts and a handwritten book; the
// test publishes its catalogue and then plays the chapter in full, stopped, restored and resumed.
// With the state option the output holds the story lines first and the figures' state after them.
// Progress passes between processes through a data folder, so the stopped run must come before the
// two that continue from it.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class StorytoolStageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The build folder supplies the binary and the figures; the source folder supplies the
        // catalogue rules used when publishing.
        const fs::path build = std::getenv("STORYGAME_BUILD");
        source = std::getenv("STORYGAME_SOURCE");
        tool = build / "app/storytool/storytool";
        ASSERT_TRUE(fs::exists(tool)) << tool;
        const fs::path content = build / "content";
        for (const char* figure : {"heroine", "mia", "ethan"}) {
            const std::string file =
                std::string("Characters/") + figure + "/" + figure + ".skel.json";
            folder.Write(file, enginetest::ReadFileBytes(content / file));
        }
        folder.Write("Text/texts.csv", enginetest::ReadFileBytes(content / "Text/texts.csv"));
        folder.Write("Books/bookshelves.json", R"({"bookshelves": []})");
        folder.Write("Books/books.json",
                     R"({"books": [{"bookID": 7, "chapters": ["Books/7/chapter1.json"],
            "records": [{"langID": 0, "bookName": "Stage", "bookAvailable": true}]}]})");
        // Clothes change on both sides of the stopping point. The bob, the casual outfit, Mia's
        // outfit2 and Ethan's outfit3 come before it and must be restored; the necklace and the
        // dress come after it and must still be applied by the resumed run. The hideall row is why
        // the finished chapter reports its figures as hidden.
        folder.Write(
            "Books/7/chapter1.json",
            Rows({Spawn("player", 1), Spawn("Mia", 4), Spawn("Ethan", 2),
                  Row("2characterattachment", "player", "hair", "hair_bob"),
                  Row("2characteroutfit", "player", "", "outfit_casual"),
                  Say("player", "Hello.", "happy"), Say("Mia", "Hi!", "laugh"),
                  Row("2characteroutfit", "Mia", "", "outfit2"),
                  Row("characteroutfit", "Ethan", "", "outfit3"), Say("Ethan", "Coffee?", "wink"),
                  Row("2characterattachment", "player", "accessory", "necklace"),
                  Say("player", "Yes, please."),
                  Row("2characteroutfit", "player", "", "outfit_dress"),
                  Say("Mia", "Nice dress.", "happy"), Row("character", "hideall"),
                  Row("narrator", "narrator", "", "The end.")}));
    }
    // Standard error is dropped, so diagnostics cannot mix with the lines being compared.
    testsupport::CommandResult Tool(const std::string& args) {
        return testsupport::RunCommand(Quote(tool.string()) + " " + args + " 2>/dev/null");
    }
    testsupport::CommandResult Play(const std::string& extra) {
        return Tool("play --content " + Quote(folder.Path().string()) +
                    " --book 7 --chapter 1 --state " + extra);
    }
    // Runs given the same name share saved progress. "full" is kept apart from "resume" so that
    // the complete run leaves nothing for the stopped one to pick up.
    std::string Data(const std::string& name) { return "--data " + Quote((data / name).string()); }

    enginetest::TempFolder folder, data;
    fs::path tool, source;
};

TEST_F(StorytoolStageTest, AStoppedAndResumedRunPrintsWhatOneRunPrints) {
    // The exit statuses tell the outcomes apart: 2 for wrong usage, 0 for a finished run and,
    // further down, 3 for a run stopped part-way.
    ASSERT_EQ(Tool("publish").status, 2) << "usage";
    ASSERT_EQ(Tool("publish " + Quote(folder.Path().string()) + " " +
                   Quote((source / "content/remote/catalogue.rules.json").string()) + " " +
                   Quote((folder / "catalogue.json").string()))
                  .status,
              0);

    auto full = Play(Data("full"));
    ASSERT_EQ(full.status, 0) << full.output;
    const auto all = Lines(full.output);
    EXPECT_NE(std::find(all.begin(), all.end(), "state\tfigure\tplayer\tskin1\thidden"), all.end())
        << full.output;
    // One hair command must show up in two slots, hair and hair_top. Ethan's characteroutfit row
    // changes his skin and so appears in his figure line, whereas 2characteroutfit changes the
    // outfit slot of the player and Mia.
    for (const char* line :
         {"state\tslot\tplayer\thair\thair_bob", "state\tslot\tplayer\thair_top\thair_bob",
          "state\tslot\tplayer\toutfit\toutfit_dress", "state\tslot\tplayer\taccessory\tnecklace",
          "state\tslot\tmia\toutfit\toutfit2", "state\tfigure\tethan\toutfit3\thidden"})
        EXPECT_NE(std::find(all.begin(), all.end(), line), all.end()) << line << "\n"
                                                                      << full.output;

    const size_t stopAt = 3;  // Ethan's line
    auto stopped = Play(Data("resume") + " --stop-after-lines " + std::to_string(stopAt));
    ASSERT_EQ(stopped.status, 3) << stopped.output;
    const auto first = Lines(stopped.output);
    // Ensures that state lines follow the three story lines, so the ranges cut at stopAt stay
    // within the output.
    ASSERT_GT(first.size(), stopAt);
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + stopAt),
              std::vector<std::string>(all.begin(), all.begin() + stopAt));

    // What a resume rebuilds before it runs the saved row: the same figures and clothes,
    // nobody shown yet.
    auto restored = Play(Data("resume") + " --restore-only");
    ASSERT_EQ(restored.status, 0);
    // Everything after the first three lines is state. A figure line ending in "visible" has its
    // last 7 characters replaced by "hidden", with the tab before them kept, since a restore
    // brings figures back unshown.
    std::vector<std::string> stateAtStop(first.begin() + stopAt, first.end());
    for (auto& line : stateAtStop)
        if (line.ends_with("\tvisible")) line.replace(line.size() - 7, 7, "hidden");
    EXPECT_EQ(Lines(restored.output), stateAtStop);

    // Uses the same data folder once more, so the restore-only run must have left the saved
    // position where it was.
    auto resumed = Play(Data("resume"));
    ASSERT_EQ(resumed.status, 0) << resumed.output;
    const auto rest = Lines(resumed.output);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.front(), all[stopAt - 1]) << "the saved line runs again";
    EXPECT_EQ(std::vector<std::string>(rest.begin() + 1, rest.end()),
              std::vector<std::string>(all.begin() + stopAt, all.end()));
}

}  // namespace
}  // namespace stagetest
