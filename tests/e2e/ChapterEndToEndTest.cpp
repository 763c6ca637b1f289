// Plays shipped chapters in the real game binary, headless, from their first row
// to the chapter-end panel with scripted taps, saving a screenshot of each presenter
// on the way (kept under build/e2e-screenshots/ for a person to open).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/Screenshots.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;

// Plays chapter C of book B with tests/e2e/chapterC.input (book 1) or
// tests/e2e/bookB-chapterC.input; the screenshots go to build/e2e-screenshots/ under
// the input's name. Checks that the run ended well with no error logged and that each
// screenshot differs from the one before it.
void PlayChapter(int book, int chapter, const std::vector<std::string>& names) {
    const fs::path build = std::getenv("STORYGAME_BUILD");
    const fs::path source = std::getenv("STORYGAME_SOURCE");
    const std::string tag = (book == 1 ? "" : "book" + std::to_string(book) + "-") + "chapter" +
                            std::to_string(chapter);
    const fs::path shots = build / "e2e-screenshots" / tag;
    fs::remove_all(shots);
    enginetest::TempFolder data;
    auto run = testsupport::RunCommand(Quote((build / "app/storygame/storygame").string()) +
                                       " --headless --book " + std::to_string(book) +
                                       " --chapter " + std::to_string(chapter) + " --data " +
                                       Quote(data.Path().string()) + " --input " +
                                       Quote((source / "tests/e2e" / (tag + ".input")).string()) +
                                       " --screenshot-dir " + Quote(shots.string()) + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[warning]"), std::string::npos) << run.output;
    testsupport::ExpectScreenshotsDiffer(shots, names);
}

TEST(ChapterEndToEndTest, ChapterTwoShowsChoicesTheGaugeBackgroundsAndEffects) {
    PlayChapter(
        1, 2,
        {"01-heart-gauge", "02-shifted-background", "03-petals", "04-choice-kinds", "05-dream"});
}

TEST(ChapterEndToEndTest, ChapterThreePlaysToItsEndWithEveryPresenterOnScreen) {
    PlayChapter(1, 3,
                {"01-tip", "02-name-prompt", "03-skin-chooser", "04-chat", "05-outfit-chooser",
                 "06-call", "07-gala", "08-chapter-end"});
}

// The palace book: a skin chooser and the name, a choice with the captain, the hall, a
// premium choice, the garden, an affection option, the prince revealed; then the chat,
// the gown chooser, the captain's call, the ball's three kinds of option, fireworks.
TEST(ChapterEndToEndTest, RoyalHeartsPlaysBothChaptersToTheirEnds) {
    PlayChapter(
        2, 1,
        {"01-title", "02-gate", "03-skin-chooser", "04-name-prompt", "05-captain-choice", "06-hall",
         "07-premium-choice", "08-garden", "09-affection-choice", "10-prince", "11-chapter-end"});
    PlayChapter(2, 2,
                {"01-title", "02-chat", "03-gown-chooser", "04-call", "05-ball-choices",
                 "06-fireworks", "07-book-end"});
}

}  // namespace
