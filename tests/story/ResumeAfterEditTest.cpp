// A chapter edited under a save resumes on the line the player was reading: the row
// number is kept as it always was, and the mark beside it finds the line again when
// rows were added or removed before it.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "playerdata/PlayerPrefManager.h"
#include "story/ResumePoint.h"
#include "tests/story/GameplayTestWorld.h"

namespace storytest {
namespace {

// The text goes into the JSON exactly as given, with nothing escaped, so a quote or backslash in
// it would break the row.
std::string Say(const std::string& text, const std::string& speaker = "Mia") {
    return R"({"command":"character","commandValue":")" + speaker + R"(","content":")" + text +
           "\"}";
}
// Builds the whole chapter as a JSON array and closes it with a completechapter row. That last row
// brings its own leading comma, so at least one row has to be passed in; an empty vector would
// give "[,{", which is not valid JSON.
std::string Rows(const std::vector<std::string>& rows) {
    std::string out = "[";
    // The opening bracket already counts as one character, so a size above 1 means a row was
    // written before and a comma is due.
    for (const auto& r : rows) out += (out.size() > 1 ? "," : "") + r;
    return out + R"(,{"command":"completechapter"}])";
}

// Rows count from 0, so "Three." is row 2. The expected saved row and the row number in the
// warning texts both rest on this order.
const std::vector<std::string> kChapter{Say("One."), Say("Two."), Say("Three."), Say("Four.")};

// Reads the chapter as given up to its third line, then leaves the game.
// The interpreter's warnings (the scene's others are not this test's business).
std::vector<std::string> StoryWarnings(const engine::LogCapture& logs) {
    std::vector<std::string> out;
    // A search from the back that may start only at position 0 is a prefix test, so a message that
    // merely mentions the name further in is left out.
    for (const std::string& m : logs.Messages(engine::LogLevel::Warning))
        if (m.rfind("StoryCommandManager:", 0) == 0) out.push_back(m);
    return out;
}

// Leaves a save at row 2 behind in the game's preferences: two lines are tapped through, the third
// is only waited for. An ASSERT that fails here ends this helper but not the test that called it.
void ReadToThirdLine(GameplayTestWorld& game, const std::vector<std::string>& rows) {
    game.WriteBook(1, {Rows(rows)});
    game.Start(1, 1);
    EXPECT_EQ(game.TapThrough(), "One.");
    EXPECT_EQ(game.TapThrough(), "Two.");
    ASSERT_TRUE(game.WaitForLine());
    ASSERT_EQ(game.LineText(), "Three.");
    game.Quit();
}

// Each case reads the original chapter to "Three.", swaps in the edited rows under the same book
// and starts again, so the save comes from one text and the resume runs on another.
TEST(ResumeAfterEditTest, TheResumeLandsOnTheLineThePlayerWasReading) {
    struct Case {
        const char* what;
        std::vector<std::string> edited;
        std::string firstLine;  // what the resumed chapter shows first
        // Every row counts, not just spoken ones: with two rows put in front (one of them a bg
        // row) and one between "One." and "Two.", the line moves from row 2 to row 5.
        int32_t row;            // the row it resumes at
        ResumePlace::How how;
        const char* warning;  // "" for none
    };
    // In the case with the line twice, "Three." stands at rows 0 and 3. From the saved row 2 these
    // are two and one rows away, so row 3 wins. A changed text or speaker matches nowhere and
    // falls back to row 0.
    const std::vector<Case> cases{
        {"unchanged", kChapter, "Three.", 2, ResumePlace::How::Saved, ""},
        {"rows inserted before the line",
         {Say("New."), R"({"command":"bg","commandValue":"in","content":"park"})", Say("One."),
          Say("Newer."), Say("Two."), Say("Three."), Say("Four.")},
         "Three.",
         5,
         ResumePlace::How::Moved,
         ""},
        {"rows removed before the line",
         {Say("Two."), Say("Three."), Say("Four.")},
         "Three.",
         1,
         ResumePlace::How::Moved,
         ""},
        {"the same line twice: the nearer one wins",
         {Say("Three."), Say("One."), Say("Two."), Say("Three."), Say("Four.")},
         "Three.",
         3,
         ResumePlace::How::Moved,
         ""},
        {"the line rewritten: the chapter starts over",
         {Say("One."), Say("Two."), Say("Three, rewritten."), Say("Four.")},
         "One.",
         0,
         ResumePlace::How::StartedOver,
         "StoryCommandManager: chapter 1 of book 1 changed and the line saved at row 2 is gone; "
         "starting from the first row"},
        {"the speaker changed: not the same line",
         {Say("One."), Say("Two."), Say("Three.", "Ethan"), Say("Four.")},
         "One.",
         0,
         ResumePlace::How::StartedOver,
         "StoryCommandManager: chapter 1 of book 1 changed and the line saved at row 2 is gone; "
         "starting from the first row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps the progress and mark of one case out of the next.
        GameplayTestWorld game;
        ReadToThirdLine(game, kChapter);
        game.WriteBook(1, {Rows(c.edited)});
        // Capturing starts after the first reading, so only warnings from the resume are counted.
        engine::LogCapture logs;
        game.Start(1, 1);
        ASSERT_TRUE(game.WaitForLine());
        EXPECT_EQ(game.LineText(), c.firstLine);
        EXPECT_EQ(game.Story().ResumedAt().how, c.how);
        EXPECT_EQ(game.Story().ResumedAt().row, c.row);
        // This stays the number that was stored, also when the search moved the resume elsewhere
        // or started the chapter over.
        EXPECT_EQ(game.Story().SavedResumeRow(), 2);
        const auto warnings = StoryWarnings(logs);
        // A case with a text expects exactly that one warning; an empty text expects none from the
        // interpreter.
        if (*c.warning)
            EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
        else
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        // Reading on saves the row the line is at now, with its new mark.
        EXPECT_EQ(game.TapThrough(), c.firstLine);
        ASSERT_TRUE(game.WaitForLine());
        const int32_t row = game.Story().currentCommandID;
        EXPECT_EQ(game.prefs.GetInt("chapterProgress_Book1Ch1", -1), row);
        // The mark has to name the same row as the stored number, since a mark for another row is
        // ignored on resume and could not find the line after the next edit.
        const auto mark = ParseResumeMark(game.prefs.GetString("chapterProgressMark_Book1Ch1", ""));
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->row, row);
    }
}

// What kept the saved row before the mark existed keeps it: a save from an older game,
// a resume point someone else moved, another reading language.
TEST(ResumeAfterEditTest, WithoutAMarkForTheSavedRowTheSavedRowStands) {
    struct Case {
        const char* what;
        // Runs between leaving the game and starting it again, so it alters only what the resume
        // will read from the preferences.
        std::function<void(GameplayTestWorld&)> change;
        std::string firstLine;
    };
    // The chapter itself is unchanged in these cases. When the stored number is set to 1 while the
    // mark still says 2, the number wins and "Two." is shown.
    const std::vector<Case> cases{
        {"a save without a mark",
         [](GameplayTestWorld& g) { g.prefs.DeleteKey("chapterProgressMark_Book1Ch1"); }, "Three."},
        {"a damaged mark",
         [](GameplayTestWorld& g) { g.prefs.SetString("chapterProgressMark_Book1Ch1", "2:x"); },
         "Three."},
        {"the resume point moved by something that wrote no mark",
         [](GameplayTestWorld& g) { g.prefs.SetInt("chapterProgress_Book1Ch1", 1); }, "Two."},
        {"read in another language: the words alone find the line",
         [](GameplayTestWorld& g) { g.prefs.SetInt("LanguageIndex", 2); }, "Three."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameplayTestWorld game;
        ReadToThirdLine(game, kChapter);
        c.change(game);
        engine::LogCapture logs;
        game.Start(1, 1);
        ASSERT_TRUE(game.WaitForLine());
        EXPECT_EQ(game.LineText(), c.firstLine);
        // Even the damaged and the mismatched mark count as an ordinary resume, without a search
        // and without a warning.
        EXPECT_EQ(game.Story().ResumedAt().how, ResumePlace::How::Saved);
        EXPECT_TRUE(StoryWarnings(logs).empty());
    }
}

// Calls the search directly on fingerprints, with no game behind it, to reach ties and
// out-of-range rows that are awkward to set up through a chapter.
TEST(ResumeAfterEditTest, FindResumePlaceSearchesOutwardAndPrefersTheEarlierRow) {
    // The first argument lands in commandValue, where a character row keeps its speaker, and the
    // second in content.
    auto row = [](const std::string& words, const std::string& text) {
        CommandLine r;
        r.command = "character";
        r.commandValue = words;
        r.content = text;
        return FingerprintOf(r);
    };
    // a and b share the speaker and differ in text, while x differs from both in speaker and text.
    const RowFingerprint a = row("Mia", "a"), b = row("Mia", "b"), x = row("Ethan", "x");
    auto mark = [](int32_t at, int32_t language, RowFingerprint f) {
        return ResumeMarkText({at, language, f});
    };
    using How = ResumePlace::How;
    struct Case {
        const char* what;
        std::vector<RowFingerprint> rows;
        int32_t saved;
        std::string mark;
        // The language of the resuming run; the one inside the mark is that of the run that saved
        // it. When they differ, a changed text no longer rules a row out.
        int32_t language;
        int32_t row;
        How how;
    };
    // With a at rows 0 and 4 and row 2 saved, both are two away and the earlier one is taken. With
    // a at 0 and 5 and row 4 saved, the distances are four and one, so row 5 wins. A saved row 9
    // in a chapter of two rows is still searched for by its mark, and only without one does it
    // start over.
    const std::vector<Case> cases{
        {"in place", {x, a, b}, 1, mark(1, 0, a), 0, 1, How::Saved},
        {"equally near on both sides", {a, x, x, x, a}, 2, mark(2, 0, a), 0, 0, How::Moved},
        {"nearer after", {a, x, x, x, x, a}, 4, mark(4, 0, a), 0, 5, How::Moved},
        {"saved past the end", {x, a}, 9, mark(9, 0, a), 0, 1, How::Moved},
        {"saved past the end, no mark", {x, a}, 9, "", 0, 0, How::StartedOver},
        {"the text differs in the same language",
         {x, row("Mia", "A")},
         1,
         mark(1, 0, a),
         0,
         0,
         How::StartedOver},
        {"the text differs in another language",
         {x, row("Mia", "A")},
         1,
         mark(1, 3, a),
         0,
         1,
         How::Saved},
        {"a mark of another row", {x, x, b}, 2, mark(1, 0, a), 0, 2, How::Saved},
        {"the first row needs nothing", {x}, 0, mark(0, 0, a), 0, 0, How::Saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ResumePlace place = FindResumePlace(c.rows, c.saved, c.mark, c.language);
        EXPECT_EQ(place.row, c.row);
        EXPECT_EQ(place.how, c.how);
    }
    // The text a store keeps reads back as it was written.
    const ResumeMark written{12, 3, b};
    // A mark has four parts between colons, and its row, language and fingerprint must survive the
    // trip through text.
    const auto read = ParseResumeMark(ResumeMarkText(written));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->row, 12);
    EXPECT_EQ(read->language, 3);
    EXPECT_EQ(read->fingerprint, b);
    // These have too few or too many parts, an empty part, or letters where a number belongs. Each
    // must be refused as a whole, not read in part.
    for (const char* bad : {"", "1:2:3", "1:2:zz:00", "a:0:1:1", "1:0:1:1:1", "1::1:1"})
        EXPECT_FALSE(ParseResumeMark(bad)) << bad;
}

}  // namespace
}  // namespace storytest
