// The test harness in the real binaries: the device clock set by --clock and moved
// by a script, reads of the widget tree, taps that could not reach their widget,
// waits that would never end, the keys of a chapter, and the window size kept
// between starts.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CommandResult;
using testsupport::Quote;

// The tests start the built programs as child processes and judge them by exit status, by printed
// text and, for the window size, by the file a run leaves behind. SetUp finds the programs, Play
// writes a script and runs the game on it, and Has searches what came back. Status 0 means the
// script held to its end, 1 that one of its lines failed, and 2 that an option was refused.
// GoogleTest builds a new fixture for each test, but the Play calls inside one test share a data
// folder, so a later run starts on what an earlier one stored.
class HarnessEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* build = std::getenv("STORYGAME_BUILD");
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so the paths below
        // are never used while empty.
        if (!build) GTEST_SKIP() << "run through ctest (STORYGAME_BUILD is not set)";
        game = fs::path(build) / "app/storygame/storygame";
        tool = fs::path(build) / "app/storytool/storytool";
        content = fs::path(build) / "content";
        // Only the game is required here; the one test that runs storytool checks for it itself.
        ASSERT_TRUE(fs::exists(game)) << game;
    }
    // The game headless on its own data folder with a script; what it logged and
    // printed together unless `stdoutOnly`.
    CommandResult Play(const std::string& args, const std::string& script,
                       bool stdoutOnly = false) {
        // A second Play in the same test overwrites this file, which is fine because RunCommand
        // has already returned the first run's status.
        const fs::path file = folder.Write("run.input", script);
        // `args` goes in unquoted so that the shell splits it into separate options, while the
        // paths are quoted to stay whole. With 2>&1 log lines mix with printed ones, so an exact
        // comparison of the output needs `stdoutOnly`.
        return testsupport::RunCommand(Quote(game.string()) + " --headless --data " +
                                       Quote((folder.Path() / "data").string()) + " " + args +
                                       " --input " + Quote(file.string()) +
                                       (stdoutOnly ? " 2>/dev/null" : " 2>&1"));
    }
    // A plain substring search: it shows that the text was printed somewhere, not where or how
    // often.
    static bool Has(const CommandResult& r, const std::string& text) {
        return r.output.find(text) != std::string::npos;
    }

    // The runs keep to separate subfolders, "data" for Play, "tool" for storytool and "window" for
    // the window test, so none of them meets another's saved state.
    enginetest::TempFolder folder;
    fs::path game, tool, content;
};

constexpr const char* kChapterOne = "--book 1 --chapter 1";

// The steps add up by hand: 09:00:00 plus 60 s is 09:01:00, and 25 h more is 10:01:00 the next
// day. Then 30 m and 90 s give 10:32:30, and -1d returns to January 5. The first three frames take
// less than a second, so the first read still shows the start time.
TEST_F(HarnessEndToEndTest, TheClockStartsWhereItWasSetAndMovesWithTheScript) {
    // A fast run's clock runs with the game time, so these reads are exact every run;
    // they go through the game's own door to the date (what the daily rules read).
    auto run = Play("--scene gallery --clock 2027-01-05T09:00:00",
                    "frames 3\n"
                    "expect clock 2027-01-05T09:00:00\n"
                    "wait 60\n"
                    "expect clock 2027-01-05T09:01:00\n"
                    "clock +25h\n"
                    "expect clock 2027-01-06T10:01:00\n"
                    "clock +30m\n"
                    "clock +90s\n"
                    "clock -1d\n"
                    "expect clock 2027-01-05T10:32:30\n"
                    "clock set 2027-01-06T00:00:00\n"
                    "wait 2\n"
                    "expect clock 2027-01-06T00:00:02\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, "Input script: line 13: the clock reads 2027-01-06T00:00:02"))
        << run.output;

    // The counterpart that must fail: after +1d the clock can't still read its start, so `expect
    // clock` has to compare and not just report.
    auto wrong = Play("--scene gallery --clock 2027-01-05T09:00:00",
                      "clock +1d\nexpect clock 2027-01-05T09:00:00\n");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(Has(wrong,
                    "line 2: expected the clock to read 2027-01-05T09:00:00, it reads "
                    "2027-01-06T09:00:00"))
        << wrong.output;

    // The script would pass by itself, so status 2 can only come from the option, which lacks its
    // time of day.
    auto badOption = Play("--scene gallery --clock 2027-01-05", "quit\n");
    EXPECT_EQ(badOption.status, 2);
    EXPECT_TRUE(Has(badOption,
                    "--clock needs a local date and time from 1970 to 2199 like "
                    "2027-01-05T09:00:00, not \"2027-01-05\""))
        << badOption.output;
}

TEST_F(HarnessEndToEndTest, StorytoolPlayTakesTheSameClock) {
    ASSERT_TRUE(fs::exists(tool)) << tool;
    // Stopping after one line gives status 3, which tells a play that really began from a refused
    // option's 2.
    const std::string common = Quote(tool.string()) + " play --content " + Quote(content.string()) +
                               " --data " + Quote((folder.Path() / "tool").string()) +
                               " --book 1 --chapter 1 --stop-after-lines 1";
    auto good = testsupport::RunCommand(common + " --clock 2027-01-05T09:00:00 2>&1");
    EXPECT_EQ(good.status, 3) << "stopped after its one line: " << good.output;
    // This value lacks only its seconds, a nearer miss than the bare date given to the game above.
    auto bad = testsupport::RunCommand(common + " --clock 2027-01-05T09:00 2>&1");
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(Has(bad,
                    "--clock needs a local date and time from 1970 to 2199 like "
                    "2027-01-05T09:00:00, not \"2027-01-05T09:00\""))
        << bad.output;
}

TEST_F(HarnessEndToEndTest, DumpPrintsTheWidgetTreeAndExpectSceneReadsTheScene) {
    // The last argument drops standard error, so the two dump lines can be compared byte for byte.
    // The tap between them has to change the text from "Not tapped yet" to "Tapped 1 time(s)".
    auto run = Play("--scene gallery",
                    "frames 2\nexpect scene gallery\ndump Canvas/Buttons/TapCount\n"
                    "tap Canvas/Buttons/TapMe\ndump Canvas/Buttons/TapCount\n",
                    true);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
              "Canvas/Buttons/TapCount\tactive=true\tinteractable=true\ttext=Not tapped yet\n"
              "Canvas/Buttons/TapCount\tactive=true\tinteractable=true\ttext=Tapped 1 time(s)\n");

    auto scene = Play(kChapterOne, "frames 2\nexpect scene Gameplay\nexpect scene gallery\n");
    EXPECT_EQ(scene.status, 1);
    EXPECT_TRUE(Has(scene, "line 3: expected the scene gallery, it is Gameplay")) << scene.output;
}

TEST_F(HarnessEndToEndTest, ATapThatCouldNotReachItsWidgetFailsItsLine) {
    struct Case {
        const char* args;
        const char* script;
        const char* message;
    };
    // The rows cover three refusals: not interactable, covered by another widget, and not active.
    // The next button appears in two of them: after one frame it is still inactive, and after
    // three seconds it is active and covers the cinematic text.
    const Case cases[] = {
        // The choice slots wait, hidden and closed, over the stage.
        {kChapterOne, "wait 3\ntap Canvas/Choices/Slot0\n",
         "line 2: cannot tap Canvas/Choices/Slot0: it is not interactable"},
        // The full-screen next button lies over the cinematic text.
        {kChapterOne, "wait 3\ntap Canvas/Cinematic\n",
         "line 2: cannot tap Canvas/Cinematic: Canvas/NextButton is over it"},
        {kChapterOne, "frames 1\ntap Canvas/NextButton\n",
         "line 2: the widget Canvas/NextButton is not active"},
        {"--scene gallery", "tap Canvas/Buttons/Disabled\n",
         "line 1: cannot tap Canvas/Buttons/Disabled: it is not interactable"},
    };
    for (const Case& c : cases) {
        auto run = Play(c.args, c.script);
        EXPECT_EQ(run.status, 1) << c.script << run.output;
        // Status 1 alone would also fit a mistyped path or command, so the message has to give the
        // line and the reason too.
        EXPECT_TRUE(Has(run, c.message)) << c.script << run.output;
    }
}

TEST_F(HarnessEndToEndTest, WaitsAndFrameCountsThatWouldNeverEndAreRefused) {
    struct Case {
        const char* script;
        const char* message;
    };
    // inf, nan and 1e308 are all values a floating-point parser can accept, so the range check
    // must catch them; nan compares false with both bounds and slips past a test for "too small or
    // too large". 2000000000 still fits a 32-bit int, so only the frame limit stops it. A drag
    // needs at least 1 frame, while `frames` accepts 0.
    const Case cases[] = {
        {"wait inf\n", "line 1: wait needs a number of seconds from 0 to 86400"},
        {"frames 1\nwait 1e308\n", "line 2: wait needs a number of seconds from 0 to 86400"},
        {"wait nan\n", "line 1: wait needs a number of seconds from 0 to 86400"},
        {"frames 2e9\n", "line 1: frames needs a whole number of frames from 0 to 1000000"},
        {"frames 2000000000\n", "line 1: frames needs a whole number of frames from 0 to 1000000"},
        {"drag 540 900 to 100 900 2000000000\n",
         "line 1: drag moves over 1 to 1000000 frames, not \"2000000000\""},
        {"clock +25x\n", "line 1: clock needs +DURATION, -DURATION"},
    };
    for (const Case& c : cases) {
        auto run = Play("--scene gallery", c.script);
        EXPECT_EQ(run.status, 1) << c.script << run.output;
        EXPECT_TRUE(Has(run, c.message)) << c.script << run.output;
    }
}

TEST_F(HarnessEndToEndTest, SpaceAndEnterAdvanceAChapter) {
    // Each key press must move on exactly one line, and the waits give the text time to be written
    // out. The expected sentences come from chapter 1 itself, so rewording its opening means
    // changing them here.
    auto run = Play(kChapterOne,
                    "wait 3\n"
                    "key space\n"
                    "wait 3\n"
                    "expect Canvas/Dialogue/Box/Text text Three weeks ago I packed my whole life "
                    "into two suitcases and a box of books.\n"
                    "key enter\n"
                    "wait 3\n"
                    "expect Canvas/Dialogue/Box/Text text Now the sea is outside my window, and "
                    "Seabrook is supposed to feel like home.\n");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(HarnessEndToEndTest, HelpListsTheClockAndTheScriptCommands) {
    auto help = testsupport::RunCommand(Quote(game.string()) + " --help 2>&1");
    EXPECT_EQ(help.status, 0);
    // 86400 and 1000000 are the limits quoted by the refusal messages tested above; if one
    // changes, the help and both tests change with it.
    for (const char* text :
         {"--clock YYYY-MM-DDTHH:MM:SS", "clock +DURATION", "clock set", "dump [PATH]",
          "expect scene NAME", "expect clock", "86400", "1000000"})
        EXPECT_TRUE(Has(help, text)) << text;
}

TEST_F(HarnessEndToEndTest, TheWindowOpensAtTheSizeItWasLeftAtWhenThatFits) {
    // A real window, on SDL's offscreen display (no desktop needed), drawn by the
    // software renderer like a headless run (no GL driver to load).
    const fs::path data = folder.Path() / "window";
    const fs::path saved = data / "settings/window.txt";
    // Play can't be used here because it passes --headless. The SDL settings stand before the
    // command, so they apply to that child alone, and --frames 2 ends it without a script. Each
    // start uses the same data folder, which carries the saved size over.
    auto start = [&] {
        return testsupport::RunCommand(
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "
            "SDL_FRAMEBUFFER_ACCELERATION=0 " +
            Quote(game.string()) + " --scene gallery --frames 2 --data " + Quote(data.string()) +
            " 2>&1");
    };
    auto first = start();
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(enginetest::ReadFileBytes(saved), "540x960\n");

    // 600x700 fits the display and differs from the default, so opening at that size proves that
    // the file was read.
    enginetest::WriteFileBytes(saved, "600x700\n");
    auto again = start();
    EXPECT_TRUE(Has(again, "Window: 600x700 on offscreen")) << again.output;
    EXPECT_EQ(enginetest::ReadFileBytes(saved), "600x700\n");

    // Larger than the display (offscreen's is 1024 x 768): the default instead.
    enginetest::WriteFileBytes(saved, "900x1400\n");
    // The width of 900 would fit in 1024, but the height of 1400 does not fit in 768, so one side
    // too large is enough. The default then replaces the saved size in the file.
    auto tooLarge = start();
    EXPECT_TRUE(Has(tooLarge,
                    "Window: the saved size 900x1400 does not fit this display; "
                    "opening at 540x960"))
        << tooLarge.output;
    EXPECT_EQ(enginetest::ReadFileBytes(saved), "540x960\n");

    // A headless run leaves the player's window alone.
    Play("--scene gallery", "frames 1\n");
    // Play uses the "data" folder, which none of the windowed starts above touched, so a file here
    // could only come from the headless run.
    EXPECT_FALSE(fs::exists(folder.Path() / "data/settings/window.txt"));
}

}  // namespace
