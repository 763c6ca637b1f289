// The storytool binary: validate, play and prefs on scripts the tests write.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;
using testsupport::RunCommand;

class StorytoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // STORYGAME_BUILD has to be set, since a path cannot be made from a null pointer.
        tool = fs::path(std::getenv("STORYGAME_BUILD")) / "app/storytool/storytool";
        ASSERT_TRUE(fs::exists(tool)) << tool;
    }
    fs::path Write(const std::string& name, const std::string& text) {
        return folder.Write(name, text);
    }
    // The shell gets args as they stand, so callers quote the paths in them. By default the output
    // holds the standard output alone; withErrors mixes in the error stream for tests that look at
    // messages or log lines.
    testsupport::CommandResult Tool(const std::string& args, bool withErrors = false) {
        return RunCommand(Quote(tool.string()) + " " + args +
                          (withErrors ? " 2>&1" : " 2>/dev/null"));
    }
    // Only names the folder. Tests remove it to begin again as a new player, and one checks that
    // refused runs never create it.
    std::string Data() { return Quote((folder.Path() / "data").string()); }
    // Returns the arguments for Tool and runs nothing itself. The data folder is the same on each
    // call, so a second play in a test goes on from what the first one stored unless the folder is
    // removed in between.
    std::string Play(const fs::path& script, const std::string& extra = "") {
        return "play --script " + Quote(script.string()) + " --data " + Data() +
               " --book 7 --chapter 1 " + extra;
    }

    enginetest::TempFolder folder;
    fs::path tool;
};

// Rows count from 0. Rows 0, 3 and 6 show nothing, so a full play prints four lines and the
// ending. In this raw string \n stays a backslash and an n, which makes it a JSON escape in the
// file, not a real line break.
const char* kStory = R"([
{"command":"tag","content":"start"},
{"command":"narrator","commandValue":"cinematic","content":"Prologue"},
{"command":"character","commandValue":"Mia","content":"Hello,\nworld."},
{"command":"systemawardkeys","content":"1","itemTag":"k"},
{"command":"narrator","commandValue":"tutorbox","content":"Tap to go on."},
{"command":"character","commandValue":"player","content":"Me again."},
{"command":"completechapter"}
])";

TEST_F(StorytoolTest, ValidateReportsEachProblemWithItsRow) {
    // The five choices in rows 6 to 10 all jump to b, so row 11 cannot be reached. Row 13 can, and
    // with no completion row behind it the chapter runs off its end there.
    fs::path bad = Write("chapter1.json", R"([
{"command":"jump","content":"missing"},
{"command":"tag","content":"a"},
{"command":"tag","content":"A"},
{"command":"dance"},
{"command":"systemawardrubies","content":"ten"},
{"command":"contenttagbind","commandValue":"@content9","content":"x"},
{"command":"choice","commandValue":"0","choiceJumpTag":"b"},
{"command":"choice","commandValue":"0","choiceJumpTag":"b"},
{"command":"choice","commandValue":"0","choiceJumpTag":"b"},
{"command":"choice","commandValue":"0","choiceJumpTag":"b"},
{"command":"choice","commandValue":"0","choiceJumpTag":"b"},
{"command":"narrator","content":"never reached: every option jumps"},
{"command":"tag","content":"b"},
{"command":"narrator","content":"falls off the end"}
])");
    auto r = Tool("validate " + Quote(bad.string()));
    EXPECT_EQ(r.status, 1);
    const std::string p = bad.string();
    // Tags a and A count as duplicates, so case does not matter. The choice group is reported at
    // row 6, its first option. Each message is searched for with its line break, so a longer one
    // with the same beginning does not pass.
    for (const std::string& expected : std::vector<std::string>{
             p + ":0: error: jump target \"missing\" matches no tag",
             p + ":2: warning: duplicate tag \"A\" (first at row 1); jumps go to the first",
             p + ":3: error: unknown command word \"dance\"",
             p + ":4: error: systemawardrubies: content \"ten\" is not a whole number",
             p + ":5: error: contenttagbind key \"@content9\" is not one of @content1 to @content5",
             p + ":6: error: choice group of 5 options; the choice panel shows at most 4",
             p + ":13: error: the chapter can run past its last row here without a completion row"})
        EXPECT_NE(r.output.find(expected + "\n"), std::string::npos) << expected << "\nin:\n"
                                                                     << r.output;
    EXPECT_EQ(r.output.find(":11:"), std::string::npos) << "a row no path reaches is not reported";

    EXPECT_EQ(Tool("validate " + Quote(Write("chapter2.json", kStory).string())).status, 0);
    // The file breaks off inside a row, so there is no row to blame: the problem is put at row 0
    // and the byte position tells where it is.
    auto broken = Tool("validate " + Quote(Write("chapter3.json", "[{\"command\": ").string()));
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.output.find(":0: error: JSON: "), std::string::npos) << broken.output;
    EXPECT_NE(broken.output.find("at byte"), std::string::npos) << broken.output;
}

TEST_F(StorytoolTest, PlayPrintsEveryShownLineAndPrefsShowTheAwardOnce) {
    fs::path script = Write("story.json", kStory);
    auto first = Tool(Play(script));
    EXPECT_EQ(first.status, 0);
    // The line break in row 2 is printed as the two characters \n, which keeps each shown line on
    // one line of output. Row 3 pays the key without printing, so the numbers go from 2 to 4.
    EXPECT_EQ(first.output,
              "1\tcinematic\t\tPrologue\n"
              "2\tsay\tMia\tHello,\\nworld.\n"
              "4\ttutor\t\tTap to go on.\n"
              "5\tsay\tCharlie\tMe again.\n"
              "end\t1\t1\n");
    // This second play uses the same data folder, so the prefs read below are those after two
    // plays. A second payment would have left 6 keys.
    EXPECT_EQ(Tool(Play(script)).output, first.output) << "a replay shows the same";
    auto prefs = Tool("prefs --data " + Data());
    // The marker's key ends in k, the itemTag of the award row.
    EXPECT_NE(prefs.output.find("SystemRewardItem_Book7Chapter1ItemIDk\tint\t1\n"),
              std::string::npos)
        << prefs.output;
    EXPECT_NE(prefs.output.find("completeChapter_Book7Ch1\tint\t1\n"), std::string::npos);
    EXPECT_NE(prefs.output.find("PlayerKey\tint\t5\n"), std::string::npos)
        << "4 to start, 1 paid once";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST_F(StorytoolTest, AStoppedRunResumesWhereItWasSaved) {
    fs::path script = Write("story.json", kStory);
    // Four shown lines and the ending. This run leaves a finished chapter behind, which is why
    // each round below starts by removing the data.
    const auto whole = Lines(Tool(Play(script)).output);
    ASSERT_EQ(whole.size(), 5u);
    // Stop after each line in turn, then play on: the second run goes on from the
    // saved point (lines after the last saved one show again, as in the game) and
    // ends the same way.
    for (size_t k = 1; k < whole.size(); ++k) {
        fs::remove_all(folder.Path() / "data");
        auto stopped = Tool(Play(script, "--stop-after-lines " + std::to_string(k)));
        // Status 3 stands for a chapter not played to its end. It holds for k = 4 as well,
        // although all four lines have been shown by then.
        EXPECT_EQ(stopped.status, 3);
        auto first = Lines(stopped.output);
        EXPECT_EQ(first, std::vector<std::string>(whole.begin(), whole.begin() + k));
        auto resumed = Lines(Tool(Play(script)).output);
        ASSERT_FALSE(resumed.empty());
        ASSERT_LE(resumed.size(), whole.size());
        // After k = 2 the resumed run must print at least the last 3 of the 5 lines. It may print
        // more, because lines can show again.
        EXPECT_GE(resumed.size(), whole.size() - k) << "nothing is skipped";
        // The resumed output has to be the tail of the whole run. The size check above keeps the
        // start of that tail from falling before the beginning of whole.
        EXPECT_TRUE(std::equal(resumed.begin(), resumed.end(), whole.end() - resumed.size()))
            << "stopped after " << k;
    }
}

TEST_F(StorytoolTest, ABrokenChapterDoesNotStartAndChangesNothing) {
    auto r = Tool(Play(Write("broken.json", "[{\"command\": \"narrator\","), "--lang 3"), true);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("cannot parse chapter 1 of book 7"), std::string::npos) << r.output;
    // The listing is empty, so not even a starting amount such as the player's keys was written.
    EXPECT_EQ(Tool("prefs --data " + Data()).output, "") << "nothing stored";
}

TEST_F(StorytoolTest, AChapterThatCannotGoOnStalls) {
    // Nothing follows the only line and no completion row ends the chapter, so the run gives up
    // instead of waiting forever.
    auto r =
        Tool(Play(Write("stall.json", R"([{"command":"narrator","content":"only line"}])")), true);
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.output.find("stalled"), std::string::npos) << r.output;
}

TEST_F(StorytoolTest, AChapterThatRunsInACircleStopsWithItsRows) {
    // Row 2 sets x to 1 and row 3 jumps back whenever x is 1, so the completion row is out of
    // reach and nothing in the circle waits for the player.
    auto r = Tool(Play(Write("cycle.json", R"([
{"command":"narrator","content":"before"},
{"command":"tag","content":"a"},
{"command":"flagset","commandValue":"x","content":"1"},
{"command":"flagjump","commandValue":"x","content":"1","choiceJumpTag":"a"},
{"command":"completechapter"}])")),
                  true);
    EXPECT_EQ(r.status, 3);
    // The error is logged, then the tool's own line says why the run ended.
    EXPECT_NE(r.output.find("[error] StoryCommandManager: chapter 1 of book 7 loops"),
              std::string::npos)
        << r.output;
    // Row 0 was shown before the circle began. The message names rows 2 and 3 but not the tag in
    // row 1.
    EXPECT_EQ(testsupport::WithoutLogLines(r.output),
              "0\tsay\t\tbefore\n"
              "storytool play: StoryCommandManager: chapter 1 of book 7 loops through rows 2, 3 "
              "without waiting for the player; the chapter stops\n");
}

TEST_F(StorytoolTest, ALoopWithoutAWayOutStopsAtTheLineLimit) {
    // The narrator line waits for the player in each round, so the check for circles in the test
    // above does not apply and only the line limit ends the run.
    fs::path loop = Write("loop.json", R"([
{"command":"tag","content":"a"},
{"command":"narrator","content":"again"},
{"command":"jump","content":"a"}])");
    auto r = Tool(Play(loop, "--max-lines 3"), true);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.output,
              "1\tsay\t\tagain\n1\tsay\t\tagain\n1\tsay\t\tagain\n"
              "storytool play: stopped after 3 printed lines (--max-lines); the chapter may loop "
              "with no way out\n");
    auto validated = Tool("validate " + Quote(loop.string()));
    EXPECT_EQ(validated.status, 0) << "a warning only";
    // The tag in row 0 is not counted among the looping rows, so the warning sits at row 1.
    EXPECT_EQ(validated.output,
              loop.string() +
                  ":1: warning: rows 1, 2 loop with no way out: no choice or flag jump leads out "
                  "of them\n");
}

TEST_F(StorytoolTest, AnEmptyOrMissingContentFolderIsAnErrorThatSaysSo) {
    const fs::path empty = folder.Path() / "empty";
    const fs::path missing = folder.Path() / "missing";
    fs::create_directories(empty);
    const std::string rest = " --data " + Data() + " --book 1 --chapter 1";
    // The same kind of folder problem gives status 2 from play and 1 from validate. A script of
    // its own does not excuse an empty content folder, and validate must say the same for
    // --content as for a plain path.
    struct Case {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {"play --content " + Quote(empty.string()) + rest, 2,
         "storytool play: the content folder " + empty.string() + " is empty\n"},
        {"play --content " + Quote(missing.string()) + rest, 2,
         "storytool play: the content folder " + missing.string() + " does not exist\n"},
        {"play --script " + Quote(Write("s.json", kStory).string()) + " --content " +
             Quote(empty.string()) + rest,
         2, "storytool play: the content folder " + empty.string() + " is empty\n"},
        {"validate --content " + Quote(empty.string()), 1,
         "storytool validate: " + empty.string() +
             " holds no chapter scripts (chapter*.json, chapter*.json.gz)\n"},
        {"validate " + Quote(empty.string()), 1,
         "storytool validate: " + empty.string() +
             " holds no chapter scripts (chapter*.json, chapter*.json.gz)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        auto r = Tool(c.args, true);
        EXPECT_EQ(r.status, c.status);
        // The output is compared whole, so an extra log line would fail the case too.
        EXPECT_EQ(r.output, c.message);
    }
    EXPECT_FALSE(fs::exists(folder.Path() / "data")) << "nothing was started";
}

}  // namespace

namespace {

TEST(StorytoolContentTest, TheShippedChaptersValidateWithoutErrors) {
    fs::path tool = fs::path(std::getenv("STORYGAME_BUILD")) / "app/storytool/storytool";
    fs::path content = fs::path(std::getenv("STORYGAME_SOURCE")) / "content";
    auto r = RunCommand(Quote(tool.string()) + " validate " + Quote(content.string()));
    EXPECT_EQ(r.status, 0) << r.output;
    // Warnings are allowed here; only error lines and a status other than 0 fail the test.
    EXPECT_EQ(r.output.find(": error: "), std::string::npos) << r.output;
}

}  // namespace

namespace {

// The shipped books: each chapter plays to its end with default answers and with
// other answers, and a run stopped after any line resumes to the same ending.
class StorytoolDemoBookTest : public StorytoolTest {
  protected:
    // Plays from the built content folder, not from a script file. Chapters played in turn without
    // removing the data folder belong to one player.
    std::string PlayBook(int book, int chapter, const std::string& extra = "") {
        fs::path content = fs::path(std::getenv("STORYGAME_BUILD")) / "content";
        return "play --content " + Quote(content.string()) + " --data " + Data() + " --book " +
               std::to_string(book) + " --chapter " + std::to_string(chapter) + " " + extra;
    }
    std::string PlayDemo(int chapter, const std::string& extra = "") {
        return PlayBook(1, chapter, extra);
    }
};

TEST_F(StorytoolDemoBookTest, EveryChapterPlaysThroughWithAnyAnswers) {
    // Each case starts on an empty data folder, so chapters 2 and 3 also have to play without
    // anything stored by the chapters before them.
    struct Case {
        int chapter;
        std::string answers;
        std::string ending;
    } cases[] = {{1, "", "end\t1\t0"},
                 {2, "", "end\t2\t0"},
                 {2, "--choose 2,2,1", "end\t2\t0"},
                 {3, "", "end\t3\t1"},
                 {3, "--choose 2 --outfit 3,2,2,2 --name Zoë", "end\t3\t1"}};
    for (const auto& c : cases) {
        fs::remove_all(folder.Path() / "data");
        auto r = Tool(PlayDemo(c.chapter, c.answers), true);
        EXPECT_EQ(r.status, 0) << c.chapter << " " << c.answers << "\n" << r.output;
        EXPECT_NE(r.output.find(c.ending + "\n"), std::string::npos) << r.output;
        // Looks for the bare word in both streams, so a shown line containing it would fail as
        // well.
        EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
    }
}

TEST_F(StorytoolDemoBookTest, AStopAfterAnyLineResumesToTheSameEnding) {
    const std::pair<int, int> chapters[] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}};
    for (const auto& [book, chapter] : chapters) {
        SCOPED_TRACE(::testing::Message() << "book " << book << " chapter " << chapter);
        fs::remove_all(folder.Path() / "data");
        const auto whole = Lines(Tool(PlayBook(book, chapter)).output);
        ASSERT_GT(whole.size(), 5u);
        // With 10 lines of output, the last being the ending, k takes the values 1, 4 and 7.
        for (size_t k = 1; k + 1 < whole.size(); k += 3) {
            fs::remove_all(folder.Path() / "data");
            auto stopped = Tool(PlayBook(book, chapter, "--stop-after-lines " + std::to_string(k)));
            if (stopped.status == 0) continue;  // k counted past the last shown line
            auto resumed = Lines(Tool(PlayBook(book, chapter)).output);
            ASSERT_FALSE(resumed.empty());
            EXPECT_EQ(resumed.back(), whole.back()) << "stopped after " << k;
            // Looser than a comparison of tails: each resumed line must occur somewhere in the
            // whole run with the same row and text, but its place is not checked.
            for (const auto& line : resumed)
                EXPECT_NE(std::find(whole.begin(), whole.end(), line), whole.end())
                    << "stopped after " << k << ": " << line;
        }
    }
}

// The log lines of a run without the time they were written at.
std::string WithoutLogTimes(const std::string& output) {
    // Cuts the first 15 characters from log lines and leaves the others as they are. A log line
    // must be at least that long, since substr throws when it starts past the end.
    std::string out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        out += (testsupport::IsLogLine(line) ? line.substr(15) : line) + "\n";
    return out;
}

// Leaving out the frames that nothing needs only plays faster: what a chapter prints
// (its lines, its log, the stage at its end) and what it stores are what stepping every
// frame gives, whether it plays to its end or stops after a line.
TEST_F(StorytoolDemoBookTest, LeavingOutFramesPrintsAndStoresWhatEveryFrameDoes) {
    struct Case {
        int book, chapter;
        std::string answers;
    } cases[] = {
        {1, 1, ""},
        {1, 1, "--stop-after-lines 7"},
        {1, 2, "--choose 2,2,1"},
        {1, 3, "--choose 2 --outfit 3,2,2,2 --name Zoë"},
        {1, 3, "--stop-after-lines 12"},
        {2, 1, "--choose 2,2,2,2 --outfit 3 --name Rose"},
        {2, 2, "--choose 2,3 --outfit 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "book " << c.book << " chapter " << c.chapter << " " << c.answers);
        // Index 0 is the run that steps every frame, index 1 the one that leaves frames out.
        std::string printed[2], stored[2];
        int status[2] = {};
        for (int way = 0; way < 2; ++way) {
            fs::remove_all(folder.Path() / "data");
            // Both ways get the same fixed clock, so a stored or printed time cannot make them
            // differ. --state adds the stage to the printed text.
            const std::string args = c.answers + " --state --clock 2025-03-01T20:00:00" +
                                     (way == 0 ? " --every-frame" : "");
            auto r = Tool(PlayBook(c.book, c.chapter, args), true);
            status[way] = r.status;
            printed[way] = WithoutLogTimes(r.output);
            // Has to be read in this round, because the next one removes the folder.
            stored[way] = Tool("prefs --data " + Data()).output;
        }
        // The statuses are compared with each other and not with 0, as the cases with
        // --stop-after-lines may end early.
        EXPECT_EQ(status[1], status[0]);
        EXPECT_EQ(printed[1], printed[0]);
        EXPECT_EQ(stored[1], stored[0]);
        // Two empty results would be equal too; these checks make sure that there was a stage and
        // stored progress to compare.
        EXPECT_NE(printed[0].find("state\t"), std::string::npos) << printed[0];
        EXPECT_NE(stored[0].find("chapterProgress_Book"), std::string::npos) << stored[0];
    }
}

// Royal Hearts played chapter after chapter on one player's data, so what chapter 1
// decides (a flag, a premium scene, affection) shows in chapter 2.
TEST_F(StorytoolDemoBookTest, RoyalHeartsCarriesChapterOneIntoTheBall) {
    struct Case {
        std::string first, second;
        std::vector<std::string> shown, notShown;
    } cases[] = {
        // defaults: the polite answer, the premium scaffold, the prince's route
        {"",
         "",
         {"end\t1\t0", "They say this ceiling keeps a secret", "Stay after the summer",
          "end\t2\t1"},
         {"Ten years I've guarded"}},
        // teasing the captain and a paid chat open the affection option for him
        {"--choose 2,2,2,2 --outfit 3 --name Rose",
         "--choose 2,3 --outfit 2",
         {"Rose", "Nobody has ever said that to my face", "told Captain Ashford", "pick\t3",
          "Ten years I've guarded", "end\t2\t1"},
         {"They say this ceiling keeps a secret", "Stay after the summer"}},
        // too little affection: the option for the captain is refused, the next pick is taken
        {"--choose 1,2,2,2",
         "--choose 1,3,2",
         {"refused\t3", "One dance, then", "Stay after"},
         {"Ten years"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first + " / " + c.second);
        // Removed once per case and not between the two chapters, because chapter 2 has to find
        // what chapter 1 stored.
        fs::remove_all(folder.Path() / "data");
        auto one = Tool(PlayBook(2, 1, c.first), true);
        auto two = Tool(PlayBook(2, 2, c.second), true);
        EXPECT_EQ(one.status, 0) << one.output;
        EXPECT_EQ(two.status, 0) << two.output;
        // The two outputs are searched as one, so the lists say neither which chapter shows a text
        // nor in what order. A text in notShown must be missing from both.
        const std::string both = one.output + two.output;
        EXPECT_EQ(both.find("error"), std::string::npos) << both;
        for (const auto& text : c.shown) EXPECT_NE(both.find(text), std::string::npos) << text;
        for (const auto& text : c.notShown) EXPECT_EQ(both.find(text), std::string::npos) << text;
    }
}

}  // namespace
