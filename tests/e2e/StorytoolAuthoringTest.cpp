// storytool for authors: coverage of every way through a chapter (and that it agrees
// with what the game shows), stats of a chapter, and a resume after the chapter was
// edited under the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;
using testsupport::RunCommand;

// Joins strings into one chapter row. The arguments go in unescaped, so a quote, backslash or line
// break in one must already be written the way JSON wants it. Keys left out of a call are still
// written, with empty values. A jump row names its target in content, a choice row in jump.
std::string R(const std::string& command, const std::string& value = "",
              const std::string& content = "", const std::string& jump = "",
              const std::string& emotion = "") {
    // An R directly before a quote opens a raw string literal, not a call to this function. The
    // command stays the first key, because a test below recognises narrator rows by how their text
    // begins.
    return R"({"command":")" + command + R"(","commandValue":")" + value + R"(","content":")" +
           content + R"(","choiceJumpTag":")" + jump + R"(","emotion":")" + emotion + "\"}";
}
std::string Say(const std::string& text) {
    return R("narrator", "narrator", text);
}
// Each row but the last gets a comma, since JSON allows no trailing one. A row's position in the
// vector, counted from 0, is the row number the tool prints.
std::string Script(const std::vector<std::string>& rows) {
    std::string text = "[\n";
    for (size_t i = 0; i < rows.size(); ++i) text += rows[i] + (i + 1 < rows.size() ? ",\n" : "\n");
    return text + "]\n";
}

// The final line break adds no empty entry. Empty text gives an empty vector, on which back() must
// not be called.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class StorytoolAuthoringTest : public ::testing::Test {
  protected:
    void SetUp() override {
        build = std::getenv("STORYGAME_BUILD");
        ASSERT_TRUE(fs::exists(build / "app/storytool/storytool"));
    }
    // The shell gets args as they stand, so callers quote each path themselves. Errors are dropped
    // by default, which lets a test compare the standard output whole.
    testsupport::CommandResult Tool(const std::string& args, const char* errors = " 2>/dev/null") {
        return RunCommand(Quote((build / "app/storytool/storytool").string()) + " " + args +
                          errors);
    }
    std::string Data() { return Quote((folder.Path() / "data").string()); }

    enginetest::TempFolder folder;
    fs::path build;
};

// Two roads, a flag the left one sets, an outfit chosen and an outfit jump on it, and a
// line after the completion row that nothing reaches.
const std::vector<std::string> kRoads{
    Say("Start."),
    R("choiceq", "narrator", "Which way?"),
    R("choice", "0", "Left", "left"),
    R("choice", "0", "Right", "right"),
    R("tag", "", "left"),
    R("flagset", "went", "left"),
    Say("Left road."),
    R("jump", "", "meet"),
    R("tag", "", "right"),
    Say("Right road."),
    R("tag", "", "meet"),
    R("flagjump", "went", "left", "after_left"),
    Say("Only from the right."),
    R("tag", "", "after_left"),
    R("playerchooseoutfit", "0", "red", "", "look"),
    R("playerchooseoutfit", "8", "blue", "", "look"),
    R("outfitjump", "", "blue", "blue", "look"),
    Say("In red."),
    R("jump", "", "end"),
    R("tag", "", "blue"),
    Say("In blue."),
    R("tag", "", "end"),
    Say("The end."),
    R("completechapter"),
    Say("Never shown."),
};

TEST_F(StorytoolAuthoringTest, CoverageReportsTheRowsNoPathReachesAndEachEnding) {
    const fs::path script = folder.Write("roads.json", Script(kRoads));
    auto r = Tool("coverage --script " + Quote(script.string()));
    EXPECT_EQ(r.status, 1);
    const std::string p = script.string();
    // Without a store the flag may come from an earlier chapter: the right road may skip
    // its line too, so three roads times two outfits.
    EXPECT_EQ(r.output, p + ":23: ending, 6 paths\n" + p + ":24: warning: never reached\n" + p +
                            ": 6 paths, 1 row never reached\n");

    // Without the unreachable line every row is reached: exit 0.
    std::vector<std::string> clean(kRoads.begin(), kRoads.end() - 1);
    const fs::path fixed = folder.Write("fixed.json", Script(clean));
    auto ok = Tool("coverage --script " + Quote(fixed.string()));
    EXPECT_EQ(ok.status, 0) << ok.output;
    EXPECT_EQ(ok.output.find("warning"), std::string::npos) << ok.output;
}

// Every way the game can be played through the chapter shows exactly the lines the
// coverage finds reachable.
TEST_F(StorytoolAuthoringTest, CoverageAgreesWithWhatTheGameShowsOnEveryPath) {
    const fs::path script = folder.Write("roads.json", Script(kRoads));
    std::set<int> shown;
    for (const char* choose : {"1", "2"})
        for (const char* outfit : {"1", "2"}) {
            // Without this, a round would start from the save of the one before, and a stored went
            // flag from the left road could skip row 12 on the right one.
            fs::remove_all(folder.Path() / "data");
            auto play = Tool("play --script " + Quote(script.string()) + " --data " + Data() +
                             " --book 7 --chapter 1 --choose " + choose + " --outfit " + outfit);
            ASSERT_EQ(play.status, 0) << choose << " " << outfit << "\n" << play.output;
            // A printed line starts with its row number and a tab, and stoi stops at the tab.
            for (const std::string& line : Lines(play.output))
                if (line.find("\tsay\t") != std::string::npos) shown.insert(std::stoi(line));
        }
    // Left with red shows rows 0, 6, 17 and 22; right with blue shows 0, 9, 12, 20 and 22. Row 24
    // lies behind the completion row.
    EXPECT_EQ(shown, (std::set<int>{0, 6, 9, 12, 17, 20, 22}));

    auto coverage = Tool("coverage --script " + Quote(script.string()));
    std::set<int> unreached;
    // The row number follows the first colon of the line, so the script path itself must hold
    // none.
    for (const std::string& line : Lines(coverage.output))
        if (auto at = line.find(":"); line.ends_with(": warning: never reached"))
            unreached.insert(std::stoi(line.substr(at + 1)));
    for (int row = 0; row < static_cast<int>(kRoads.size()); ++row) {
        const bool isLine = kRoads[row].starts_with(R"({"command":"narrator")");
        if (isLine) {
            // Both counts are 0 or 1, so unequal means exactly one of them holds: row 0 gives 1
            // and 0, row 24 gives 0 and 1.
            EXPECT_NE(shown.count(row), unreached.count(row)) << "row " << row;
        }
    }
}

TEST_F(StorytoolAuthoringTest, CoverageWithTheStoredFlagsOfEarlierChapters) {
    const fs::path script = folder.Write(
        "met.json", Script({R("flagjump", "met", "yes", "again"), Say("First meeting."),
                            R("jump", "", "end"), R("tag", "", "again"), Say("Met before."),
                            R("tag", "", "end"), R("completechapter")}));
    const std::string run = "coverage --script " + Quote(script.string()) + " --book 7 --chapter 2";
    EXPECT_EQ(Tool(run).status, 0) << "without a store both ways are possible";

    // Plants the flag as an earlier chapter of book 7 would leave it. The key carries the book
    // number and the flag name, so it has to match the --book 7 of the run.
    ASSERT_EQ(Tool("prefs --data " + Data() + " --set storyFlag_Book7FlagNamemet text yes").status,
              0);
    // With the store given, the flag is known to be yes and row 0 jumps to row 3: row 1 drops out
    // and row 4 stays reachable.
    auto met = Tool(run + " --data " + Data());
    EXPECT_EQ(met.status, 1);
    EXPECT_NE(met.output.find(":1: warning: never reached\n"), std::string::npos) << met.output;
    EXPECT_EQ(met.output.find(":4: warning"), std::string::npos) << met.output;

    // A data folder that does not exist gives status 2, which keeps a failed call apart from the
    // status 1 for rows never reached.
    auto missing = Tool(run + " --data " + Quote((folder.Path() / "none").string()), " 2>&1");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("storytool coverage: "), std::string::npos) << missing.output;
    EXPECT_EQ(Tool("coverage --book 1").status, 2) << "a chapter source is required";
}

TEST_F(StorytoolAuthoringTest, TheShippedBooksHaveNoRowNoPathReaches) {
    auto r = Tool("coverage --content " + Quote((build / "content").string()), " 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("warning"), std::string::npos) << r.output;
    // Status 0 without warnings could also come from a run that looked at nothing, so a chapter of
    // book 2 has to be named.
    EXPECT_NE(r.output.find("Books/2/chapter1.json.gz: "), std::string::npos) << r.output;
}

TEST_F(StorytoolAuthoringTest, StatsCountsLinesChoicesPricesAndWhatTheChapterUses) {
    // Coffee jumps to row 13, past both outfits, so no path pays for coffee and the blue outfit
    // together. The prices add up to 15 + 30 = 45, but the dearest path is tea with blue at 30,
    // and the cheapest is tea with red at 0.
    const fs::path script = folder.Write(
        "stats.json",
        Script({R("bg", "in", "park"), R("characterspawn", "Mia", "1"),
                R("character", "Mia", "Hello <b>there</b>, you."),
                R("narrator", "tutorbox", "A title"), R("choiceq", "Mia", "Tea or coffee?"),
                R("choice", "0", "Tea please", "a"), R("choice", "15", "Coffee", "b"),
                R("tag", "", "a"), R("vfx", "in", "dream"), R("vfxpopup", "2", "letter"),
                R("playerchooseoutfit", "0", "red", "", "look"),
                R("playerchooseoutfit", "30", "blue", "", "look"), R("jump", "", "end"),
                R("tag", "", "b"), R("character", "Ethan", "Coffee it is."), R("tag", "", "end"),
                R("completechapter")}));
    auto r = Tool("stats --script " + Quote(script.string()) + " --book 3 --chapter 2");
    EXPECT_EQ(r.status, 0) << r.output;
    // The title and the question count as lines beside the two spoken ones. Their 2 + 3 + 3 + 3
    // words and the 3 words of the choice options make 14.
    EXPECT_EQ(r.output, script.string() +
                            ": book 3, chapter 2\n"
                            "  lines: 4\n"
                            "  words: 14\n"
                            "  choices: 1 (2 options)\n"
                            "  outfit choosers: 1 (2 options)\n"
                            "  premium prices: 2 options, 45 gems in all\n"
                            "  gems per path: 0 at the least, 30 at the most\n"
                            "  characters: ethan, mia\n"
                            "  pictures: letter, park\n");
}

TEST_F(StorytoolAuthoringTest, AResumeAfterAnEditLandsOnTheSameLine) {
    const std::vector<std::string> rows{Say("One."), Say("Two."), Say("Three."),
                                        R("completechapter")};
    // The edit below writes to the same name, so the command built here then plays the changed
    // chapter.
    const fs::path script = folder.Write("resume.json", Script(rows));
    const std::string play =
        "play --script " + Quote(script.string()) + " --data " + Data() + " --book 7 --chapter 1";
    auto stopped = Tool(play + " --stop-after-lines 2");
    EXPECT_EQ(stopped.status, 3);
    EXPECT_EQ(Lines(stopped.output).back(), "1\tsay\t\tTwo.");

    // Two rows before the saved line: the resume shows "Two." at its new row and says so.
    folder.Write("resume.json", Script({Say("Prologue."), R("bg", "in", "park"), Say("One."),
                                        Say("Two."), Say("Three."), R("completechapter")}));
    auto resumed = Tool(play, " 2>&1");
    EXPECT_EQ(resumed.status, 0) << resumed.output;
    // Row 1 has become row 3. "One." is at row 2 now and must not show again.
    const std::string out = testsupport::WithoutLogLines(resumed.output);
    EXPECT_EQ(out,
              "storytool play: the chapter changed under its save; the line saved at row 1 is at "
              "row 3 now, and the chapter resumed there\n"
              "3\tsay\t\tTwo.\n"
              "4\tsay\t\tThree.\n"
              "end\t1\t1\n");
}

}  // namespace
