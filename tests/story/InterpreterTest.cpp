// The interpreter on the real gameplay scene: text tags, jumps, flags, awards,
// completion, resume and the failure paths.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "library/BookDetailsManager.h"
#include "library/SceneController.h"
#include "playerdata/PlayerPrefManager.h"
#include "tests/story/GameplayTestWorld.h"

namespace storytest {
namespace {

// Builds the JSON of one character row by plain joining. Nothing is escaped, so a quote or
// backslash in either argument would break the row.
std::string Say(std::string text, std::string speaker = "narrator") {
    return R"({"command":"character","commandValue":")" + speaker + R"(","content":")" + text +
           "\"}";
}
// The size test is true once anything follows the opening bracket, so a comma goes before each row
// but the first: rows a and b give [a,b]. A row's position in the list is the zero-based row
// number that resume points and log messages use.
std::string Rows(std::initializer_list<std::string> rows) {
    std::string out = "[";
    for (const auto& r : rows) out += (out.size() > 1 ? "," : "") + r;
    return out + "]";
}
// Scripts that are meant to finish end with this row. Without it the chapter stays in the Running
// state after its last line and logs an error.
const std::string kEnd = R"({"command":"completechapter"})";

class InterpreterTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so this world starts fresh each time. Static
    // members of the game's classes are not part of it and keep their values unless a test sets
    // them.
    GameplayTestWorld game;
};

TEST_F(InterpreterTest, TextTagsAreReplacedOnlyInTheirExactSpelling) {
    // The bind row has to run before the lines that use its tag. It binds @Content2, yet @content2
    // is replaced as well, while the all-capitals spellings stay in the text as written.
    game.WriteBook(
        1, {Rows({R"({"command":"contenttagbind","commandValue":"@Content2","content":"the pier"})",
                  Say("@player meets @Player at @content2 and @Content2."),
                  Say("@PLAYER at @CONTENT2."), kEnd})});
    game.Start(1, 1);
    // TapThrough returns the text of the line on show and then moves past it, so successive calls
    // read successive lines.
    EXPECT_EQ(game.TapThrough(), "Charlie meets Charlie at the pier and the pier.");
    EXPECT_EQ(game.TapThrough(), "@PLAYER at @CONTENT2.");
}

TEST_F(InterpreterTest, JumpsGoToTheFirstTagInAnyCaseAndFlagsCompareWithoutCase) {
    // TWICE matches both tag rows, and the earlier one wins. The flag holds Happy and is compared
    // with HAPPY; were case to count, the flag jump would not be taken and the second call would
    // return "second tag".
    game.WriteBook(
        1,
        {Rows(
            {R"({"command":"flagset","commandValue":"mood","content":"Happy"})",
             R"({"command":"jump","content":"TWICE"})", Say("skipped"),
             R"({"command":"tag","content":"twice"})", Say("first tag"),
             R"({"command":"flagjump","commandValue":"mood","content":"HAPPY","choiceJumpTag":"end"})",
             R"({"command":"tag","content":"Twice"})", Say("second tag"),
             R"({"command":"tag","content":"end"})", Say("after the flag"), kEnd})});
    game.Start(1, 1);
    EXPECT_EQ(game.TapThrough(), "first tag");
    EXPECT_EQ(game.TapThrough(), "after the flag");
}

TEST_F(InterpreterTest, AJumpFindsATagWhoseTextTagsWereReplacedWhenItRan) {
    // The capture has to exist before the chapter runs, as the check at the end looks for a
    // message that must not appear.
    engine::LogCapture logs;
    // The tag row and the jump both hold the player's name once they have run.
    game.WriteBook(
        1,
        {Rows(
            {R"({"command":"tag","content":"r_@player"})",
             R"({"command":"flagjump","commandValue":"seen","content":"yes","choiceJumpTag":"out"})",
             R"({"command":"flagset","commandValue":"seen","content":"yes"})", Say("first pass"),
             R"({"command":"jump","content":"r_@player"})", Say("missed the tag"),
             R"({"command":"tag","content":"out"})", Say("second pass"), kEnd})});
    // On the first lap the flag is not set yet, so the flag jump falls through, the flag is set
    // and "first pass" shows. The jump then goes back to row 0, and this time the flag jump leaves
    // for "out". A jump that compared raw text with replaced text would show "missed the tag"
    // instead.
    game.Start(1, 1);
    EXPECT_EQ(game.TapThrough(), "first pass");
    EXPECT_EQ(game.TapThrough(), "second pass");
    EXPECT_FALSE(logs.Contains("StoryCommandManager: Cannot find tag: r_Charlie"));
}

// A jump without a target is not fatal: it is logged as a warning, not an error, and the row below
// the jump runs as if the jump were not there.
TEST_F(InterpreterTest, AMissingTagWarnsAndGoesOnWithTheNextRow) {
    engine::LogCapture logs;
    game.WriteBook(1, {Rows({R"({"command":"jump","content":"nowhere"})", Say("next row"), kEnd})});
    game.Start(1, 1);
    EXPECT_EQ(game.TapThrough(), "next row");
    EXPECT_TRUE(logs.ContainsAt(engine::LogLevel::Warning,
                                "StoryCommandManager: Cannot find tag: nowhere"));
}

TEST_F(InterpreterTest, AwardRowsAreRecordedOncePerBookChapterAndKey) {
    const std::string chapter =
        Rows({R"({"command":"systemawardkeys","content":"2","itemTag":"K"})", Say("paid"), kEnd});
    // Both chapters get the same script, so the amount and the item tag K are equal and only the
    // chapter number can tell the two awards apart.
    game.WriteBook(1, {chapter, chapter}, 2);
    game.Start(1, 1);
    game.TapThrough();
    // WaitForLine also succeeds when the chapter completes, so after the last line it serves as
    // the wait for the completion row.
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.prefs.GetInt("SystemRewardItem_Book1Chapter1ItemIDK", 0), 1);
    EXPECT_FALSE(game.prefs.HasKey("SystemRewardItem_Book1Chapter2ItemIDK"));
    // The 4 is the fallback for a missing value. The award of 2 brings the balance to 4 + 2 = 6,
    // the replay leaves it at 6, and chapter 2 makes it 8.
    EXPECT_EQ(game.prefs.GetInt("PlayerKey", 4), 6);
    game.Start(1, 1);  // a replay pays nothing more
    // The award row stands before the line, so once the line is on show the award has been dealt
    // with and the balance can be read.
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.prefs.GetInt("PlayerKey", 4), 6);
    game.Start(1, 2);
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.prefs.GetInt("SystemRewardItem_Book1Chapter2ItemIDK", 0), 1);
    EXPECT_EQ(game.prefs.GetInt("PlayerKey", 4), 8) << "the same key in another chapter pays again";
}

TEST_F(InterpreterTest, TheChapterEndBonusPaysFiveGemsAndReturnsAfterASecondAndAHalf) {
    game.WriteBook(1, {Rows({Say("line"), kEnd})});
    game.Start(1, 1);
    game.TapThrough();
    ASSERT_TRUE(game.WaitForLine());
    // An empty Library scene is enough here: the return only needs a scene of that name to load.
    // It is registered before the reward call that starts the return.
    game.W().world().RegisterScene("Library", [](engine::GameObject&) {});
    // The reward callback is called directly, so no advertisement has to play. The gems, the
    // record of the reward and the hiding of the panel are checked before any further frame runs;
    // only the return to the library is delayed.
    game.Story().ADCallBackFinishChapterGemADReward();
    EXPECT_EQ(game.prefs.GetInt("PlayerGem", 40), 45);
    EXPECT_TRUE(game.prefs.HasKey("completeChapterADReward_Book1Ch1"));
    EXPECT_FALSE(game.W().Find("Canvas/ChapterEnd")->activeInHierarchy());
    // Two steps bracket the delay: at 1.4 s nothing is loading, and at 1.4 + 0.2 = 1.6 s the 1.5 s
    // have passed and the load is under way.
    game.W().StepSeconds(1.4);
    EXPECT_FALSE(SceneController::instance->GetLoadingState()) << "the return waits 1.5 s";
    game.W().StepSeconds(0.2);
    EXPECT_TRUE(SceneController::instance->GetLoadingState());
    EXPECT_TRUE(BookDetailsManager::shouldShowBookDetailsOnLoad);
    EXPECT_EQ(BookDetailsManager::bookDetailsOnLoadChapterIndex, 1);
    ASSERT_TRUE(
        game.W().RunUntil([&] { return game.W().world().ActiveSceneName() == "Library"; }, 5));
}

TEST_F(InterpreterTest, ContinueAndTheErrorPanelsBackButtonReturnToTheLibraryOnTheBooksPage) {
    struct Case {
        const char* what;
        std::string script;  // "" : the chapter cannot be read
        const char* button;
    };
    // The second script breaks off in the middle of an object, so it cannot be parsed and the
    // error panel takes the place of the chapter.
    const Case cases[] = {
        {"chapter end", Rows({Say("one"), kEnd}), "Canvas/ChapterEnd/Panel/Continue"},
        {"chapter error", "[{\"command\": ", "Canvas/ChapterError/Panel/Back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This flag is static and the previous case leaves it true. Clearing it makes the check
        // after the tap prove that this case's button set it.
        BookDetailsManager::shouldShowBookDetailsOnLoad = false;
        game.WriteBook(7, {c.script});
        game.Start(7, 1);
        game.W().world().RegisterScene("Library", [](engine::GameObject&) {});
        // A failed chapter has no line to tap through; its panel is already up. The other case
        // must first be played to its end to bring up the Continue button.
        if (game.Story().State() != StoryCommandManager::ChapterState::Failed) {
            game.TapThrough();
            ASSERT_TRUE(game.WaitForLine());
        }
        ASSERT_TRUE(game.W().Tap(c.button)) << game.W().LastInputError();
        EXPECT_TRUE(BookDetailsManager::shouldShowBookDetailsOnLoad);
        // The value expected here is the book number. Book 7 is played from chapter 1, so a
        // chapter number stored by mistake would show up as 1.
        EXPECT_EQ(BookDetailsManager::bookDetailsOnLoadChapterIndex, 7);
        ASSERT_TRUE(
            game.W().RunUntil([&] { return game.W().world().ActiveSceneName() == "Library"; }, 5));
        EXPECT_EQ(StoryCommandManager::bookChapterNumber, 1) << "no other chapter was opened";
        game.Quit();
    }
}

TEST_F(InterpreterTest, CompletionMovesTheBookOnAndShowsThePanel) {
    const std::string chapter = Rows({Say("line"), kEnd});
    // Only one script is given for a book of three chapters, yet chapter 3 can be started further
    // down.
    game.WriteBook(1, {chapter}, 3);
    auto& prefs = game.prefs;
    prefs.SetInt("chapterProgress_Book1Ch1", 0);

    game.Start(1, 1);
    game.TapThrough();
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.Story().State(), StoryCommandManager::ChapterState::Completed);
    // The fallback is 1, so reading 2 shows that the progress was really written. In the next
    // check the fallback -1 separates a stored 0 from a missing key.
    EXPECT_EQ(prefs.GetInt("bookProgress_Book1", 1), 2);
    EXPECT_EQ(prefs.GetInt("chapterProgress_Book1Ch1", -1), 0);
    EXPECT_TRUE(prefs.HasKey("completeChapter_Book1Ch1"));
    EXPECT_TRUE(game.W().Find("Canvas/ChapterEnd")->activeInHierarchy());
    EXPECT_EQ(game.W().Widget<engine::Text>("Canvas/ChapterEnd/Panel/Title")->text,
              "Chapter Complete!");

    // A replay of chapter 1 does not move a book that is further on back.
    prefs.SetInt("bookProgress_Book1", 3);
    // Finishing chapter 1 would by itself give progress 2. The stored 3 must survive, so progress
    // may only grow.
    game.Start(1, 1);
    game.TapThrough();
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(prefs.GetInt("bookProgress_Book1", 1), 3);

    // Chapter 3 is the last of three, so there is no chapter 4 to move on to: the progress stays
    // at 3 and the panel shows the book's closing title.
    game.Start(1, 3);
    game.TapThrough();
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(prefs.GetInt("bookProgress_Book1", 1), 3) << "the final chapter keeps the book at 3";
    EXPECT_EQ(game.W().Widget<engine::Text>("Canvas/ChapterEnd/Panel/Title")->text, "The End");
}

TEST_F(InterpreterTest, ResumeRunsTheSavedRowAgain) {
    game.WriteBook(1, {Rows({Say("zero"), Say("one"), Say("two"), kEnd})});
    game.Start(1, 1);
    // Tapping through "zero" puts row 1 on show. Quitting there stores 1, the row on show and not
    // the one after it, so the next start shows "one" again and a line left half read is not lost.
    game.TapThrough();
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.LineText(), "one");
    game.Quit();
    EXPECT_EQ(game.prefs.GetInt("chapterProgress_Book1Ch1", 0), 1);
    game.Start(1, 1);
    EXPECT_EQ(game.TapThrough(), "one");
    EXPECT_EQ(game.TapThrough(), "two");
}

TEST_F(InterpreterTest, AResumePointPastTheEndStartsTheChapterOver) {
    engine::LogCapture logs;
    game.WriteBook(1, {Rows({Say("start"), kEnd})});
    // The chapter has two rows, so the valid resume points are 0 and 1. A stored 40, as a chapter
    // that has since become shorter could leave behind, falls back to row 0 with a warning.
    game.prefs.SetInt("chapterProgress_Book1Ch1", 40);
    game.Start(1, 1);
    EXPECT_EQ(game.TapThrough(), "start");
    EXPECT_TRUE(
        logs.ContainsAt(engine::LogLevel::Warning,
                        "StoryCommandManager: resume point 40 is outside chapter 1 of book 1 (2 "
                        "rows); starting from the first row"));
}

TEST_F(InterpreterTest, AChapterWithoutACompletionRowStopsOnItsLastRow) {
    engine::LogCapture logs;
    game.WriteBook(1, {Rows({Say("last")})});
    game.Start(1, 1);
    game.TapThrough();
    // Neither a new line nor a completion comes, so the wait runs out. The state stays Running,
    // not Failed, and the error names row 0 because rows count from zero.
    EXPECT_FALSE(game.WaitForLine(2));
    EXPECT_EQ(game.Story().State(), StoryCommandManager::ChapterState::Running);
    EXPECT_EQ(logs.Messages(engine::LogLevel::Error).back(),
              "StoryCommandManager: row 0 is the last row of chapter 1 of book 1 and no completion "
              "row was reached");
}

TEST_F(InterpreterTest, AnAwardThatIsNotANumberPaysNothing) {
    // The amount "lots" cannot be read as a number. The chapter carries on with the next row, and
    // no record is stored for item x, so the award does not count as paid.
    game.WriteBook(1, {Rows({R"({"command":"systemawardrubies","content":"lots","itemTag":"x"})",
                             Say("after"), kEnd})});
    game.Start(1, 1);
    EXPECT_EQ(game.TapThrough(), "after");
    EXPECT_FALSE(game.prefs.HasKey("SystemRewardItem_Book1Chapter1ItemIDx"));
}

TEST_F(InterpreterTest, AnUnreadableChapterDoesNotStart) {
    game.WriteBook(1, {"[{\"command\": \"character\", "});
    game.Start(1, 1);
    game.W().Step(5);
    EXPECT_EQ(game.Story().State(), StoryCommandManager::ChapterState::Failed);
    EXPECT_TRUE(game.W().Find("Canvas/ChapterError")->activeInHierarchy());
    // A chapter that fails to start must not leave a resume point behind.
    EXPECT_FALSE(game.prefs.HasKey("chapterProgress_Book1Ch1"));
}

TEST_F(InterpreterTest, AChapterThatCannotBeFoundSaysWhy) {
    // A valid book record shared by the catalogues below, so that each case has just the one fault
    // its name tells of.
    const std::string record =
        R"("records": [{"langID": 0, "bookName": "Test", "bookAvailable": true}])";
    struct Case {
        const char* name;
        std::string catalogue;  // Books/books.json; empty: none
        std::string error;
    } cases[] = {
        {"no catalogue file", "",
         "StoryCommandManager: cannot start chapter 1 of book 1: the catalogue file "
         "Books/books.json is missing from the content folder"},
        {"an unsafe chapter path",
         R"({"books": [{"bookID": 1, "chapters": ["../outside.json"], )" + record + "}]}",
         "StoryCommandManager: cannot start chapter 1 of book 1: Books/books.json: books[0] "
         "(book 1): chapter 1 \"../outside.json\" is not a path inside the content folder; the "
         "book is skipped"},
        {"a book the catalogue does not list",
         R"({"books": [{"bookID": 2, "chapters": ["Books/2/c.json"], )" + record + "}]}",
         "StoryCommandManager: cannot start chapter 1 of book 1: book 1 is not in the catalogue "
         "Books/books.json"},
        {"a chapter without rows",
         R"({"books": [{"bookID": 1, "chapters": ["Books/1/c.json"], )" + record + "}]}",
         "StoryCommandManager: chapter 1 of book 1 has no rows"},
    };
    // Both chapter files exist, so the catalogue cases fail because of the catalogue and not a
    // missing file. Book 1's empty list is itself the fault in the last case.
    game.Write("Books/1/c.json", "[]");
    game.Write("Books/2/c.json", "[]");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.Quit();  // the catalogue is read when the world starts
        // Removing a file that does not exist is not an error for std::filesystem::remove, so this
        // works whether or not a catalogue was written before.
        if (c.catalogue.empty())
            std::filesystem::remove(game.folder.Path() / "Books/books.json");
        else
            game.Write("Books/books.json", c.catalogue);
        engine::LogCapture logs;
        game.Start(1, 1);
        EXPECT_EQ(game.Story().State(), StoryCommandManager::ChapterState::Failed);
        EXPECT_EQ(game.Story().FailureMessage(), c.error);
        // Other errors may be logged on the way, so only the last one is compared. It has to equal
        // the message the story keeps for the error panel.
        EXPECT_EQ(logs.Messages(engine::LogLevel::Error).back(), c.error);
    }
}

TEST_F(InterpreterTest, LongRunsOfInstantRowsDoNotExhaustTheStack) {
    std::string rows = "[";
    // Tag rows do not wait for the player, so all 20,000 run before the first line shows. An
    // interpreter that called itself for each next row would nest that many calls deep.
    for (int i = 0; i < 20000; ++i) rows += R"({"command":"tag","content":"t"},)";
    rows += Say("after twenty thousand tags") + "," + kEnd + "]";
    game.WriteBook(1, {rows});
    game.Start(1, 1);
    EXPECT_EQ(game.TapThrough(), "after twenty thousand tags");
}

TEST_F(InterpreterTest, ACycleOfInstantRowsStopsTheChapterWhileTheFramesGoOn) {
    const std::string tagA = R"({"command":"tag","content":"a"})";
    const std::string tagB = R"({"command":"tag","content":"b"})";
    const std::string jumpA = R"({"command":"jump","content":"a"})";
    const std::string jumpB = R"({"command":"jump","content":"b"})";
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        // When a line comes first, the cycle starts only after a tap, so both ways into a cycle
        // are covered: from the start of the chapter and from a line.
        bool lineFirst;  // row 0 is a line the player taps through before the cycle
        // The rows the error names, which leave out the tag rows. In the second case the circle
        // covers rows 1 to 4, but rows 1 and 3 are tags, so the message says "2, 4".
        std::string cycle;
        // Rows run before it stops, at most: circles of rows that change nothing are
        // seen on their second lap; any other circle runs to the frame's budget (0).
        int mostRowsRun;
    } cases[] = {
        {"a jump to its own tag at the start", {tagA, jumpA}, false, "1", 4},
        {"two tags that jump to each other",
         {Say("before"), tagA, jumpB, tagB, jumpA},
         true,
         "2, 4",
         8},
        {"a flag set and a flag jump back",
         {Say("before"), tagA, R"({"command":"flagset","commandValue":"x","content":"1"})",
          R"({"command":"flagjump","commandValue":"x","content":"1","choiceJumpTag":"a"})"},
         true,
         "2, 3",
         8},
        {"a tip shown at each lap",
         {Say("before"), tagA, R"({"command":"tips","commandValue":"in","content":"tip"})", jumpA},
         true,
         "2, 3",
         0},
    };
    // The managers that outlive the scene say their start-up messages once, here.
    game.WriteBook(1, {Rows({Say("warm-up"), kEnd})});
    game.Start(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string rows = "[";
        for (const auto& r : c.rows) rows += r + ",";
        // A line and a completion row follow the circle. If the interpreter fell out of it, the
        // chapter would wait at "never" and its state would not be Stopped.
        game.WriteBook(1, {rows + Say("never") + "," + kEnd + "]"});
        // Made anew for each case and after the warm-up, so that it holds the messages of this run
        // alone.
        engine::LogCapture logs;
        game.Start(1, 1);
        if (c.lineFirst) {
            EXPECT_EQ(game.TapThrough(), "before");
        }
        EXPECT_EQ(game.Story().State(), StoryCommandManager::ChapterState::Stopped);
        // The whole list is compared, so the error must be logged exactly once and no other error
        // may come with it.
        EXPECT_EQ(logs.Messages(engine::LogLevel::Error),
                  std::vector<std::string>{
                      "StoryCommandManager: chapter 1 of book 1 loops through rows " + c.cycle +
                      " without waiting for the player; the chapter stops"});
        EXPECT_EQ(game.Story().FailureMessage(), logs.Messages(engine::LogLevel::Error).back());
        const auto infos = logs.Messages(engine::LogLevel::Info);
        // Each row that runs logs an info message with this prefix, so counting them gives the
        // number of rows run.
        const auto rowsRun = std::count_if(infos.begin(), infos.end(), [](const std::string& m) {
            return m.starts_with("Command ID: ");
        });
        if (c.mostRowsRun > 0) {
            EXPECT_LE(rowsRun, c.mostRowsRun);
        } else {
            EXPECT_GT(rowsRun, 1000);
        }
        // Stopping the chapter must not block the game loop: three steps have to advance the frame
        // counter by exactly three, with the error panel up.
        const int64_t frame = game.W().world().clock.frameCount;
        game.W().Step(3);
        EXPECT_EQ(game.W().world().clock.frameCount, frame + 3) << "the frames go on";
        EXPECT_TRUE(game.W().Find("Canvas/ChapterError")->activeInHierarchy());
        EXPECT_FALSE(game.NextVisible());
    }
}

}  // namespace
}  // namespace storytest
