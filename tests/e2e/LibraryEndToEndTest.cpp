// The game's home in the real binary, headless: the title, the loading screen, the
// library, book 1's page, a free unlock and chapter 1 read to its end, Continue back
// to the book's page, chapter 2 unlocked with a key and begun, then a second start of
// the game that finds chapter 2 in progress. Screenshots of each screen and of the
// book page in each chapter state are kept in build/e2e-screenshots/library/. The
// day's login reward is claimed on the way in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/Screenshots.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;

constexpr const char* kBook1Cover =
    "Canvas/LibraryPage/Viewport/Content/Shelf2/Row/Viewport/Content/Book1/Cover";
constexpr const char* kChapterList = "Canvas/BookDetails/ChapterList/Viewport/Content";

class LibraryEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* buildDir = std::getenv("STORYGAME_BUILD");
        if (!buildDir) GTEST_SKIP() << "run through ctest (STORYGAME_BUILD is not set)";
        build = buildDir;
        shots = build / "e2e-screenshots" / "library";
        fs::remove_all(shots);
        fs::create_directories(shots);
    }

    // The lines a player taps through in a chapter read on a fresh save, from the
    // authoring tool's play-through of the same content. Fails on a chapter that asks
    // for more than taps (a choice, a name): this script only taps.
    int TapsThrough(int book, int chapter) {
        enginetest::TempFolder scratch;
        auto run = testsupport::RunCommand(
            Quote((build / "app/storytool/storytool").string()) + " play --content " +
            Quote((build / "content").string()) + " --data " + Quote(scratch.Path().string()) +
            " --book " + std::to_string(book) + " --chapter " + std::to_string(chapter) +
            " 2>/dev/null");
        EXPECT_EQ(run.status, 0) << run.output;
        std::istringstream lines(run.output);
        std::string line;
        int taps = 0;
        while (std::getline(lines, line)) {
            std::istringstream cells(line);
            std::string row, kind;
            std::getline(cells, row, '\t');
            std::getline(cells, kind, '\t');
            if (row == "end") break;
            if (kind == "say" || kind == "cinematic")
                ++taps;
            else
                ADD_FAILURE() << "the chapter now needs more than taps: " << line;
        }
        return taps;
    }

    // The game on `data` with the script; checks it ended well and logged no problem.
    // Every run starts on the same morning, so the day's login reward is offered once.
    void Play(const fs::path& data, const std::string& name, const std::string& script) {
        const fs::path file = shots / (name + ".input");
        std::ofstream(file) << script;
        auto run = testsupport::RunCommand(
            Quote((build / "app/storygame/storygame").string()) +
            " --headless --clock 2027-01-05T09:00:00 --data " + Quote(data.string()) + " --input " +
            Quote(file.string()) + " --screenshot-dir " + Quote(shots.string()) + " 2>&1");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("[warning]"), std::string::npos) << run.output;
    }

    // What the player's store holds, by key.
    std::map<std::string, std::string> Stored(const fs::path& data) {
        return testsupport::StoredPreferences(Quote((build / "app/storytool/storytool").string()),
                                              data.string());
    }

    fs::path build, shots;
};

// From the title into the library behind the loading screen. The first start of the
// game downloads the remote content first (its prompt and the download's own loading
// screen have their test in RemoteContentEndToEndTest).
std::string ThroughTheTitle(bool firstStart) {
    const bool screenshots = firstStart;
    // The tap-to-start line breathes; after 2.8 s it is fully there again.
    std::string s = "wait 2.8\nexpect scene Startup\n";
    if (screenshots) s += "screenshot 01-title\n";
    s += "tap Canvas/TapToStart\nwait 0.5\n";
    if (firstStart) s += "tap AddressableManager/Panels/DownloadPrompt/Panel/Download\nwait 0.5\n";
    s += "expect SceneController/LoadingScreen active true\n";
    if (screenshots) s += "screenshot 02-loading\n";
    s += "wait 4\nexpect scene Library\nexpect SceneController/LoadingScreen active false\n";
    return s;
}

std::string TapThroughLines(int taps) {
    // The chapter starts after its own loading hold; each line gets time to be written
    // out and for the stage to settle.
    std::string s = "wait 2\n";
    for (int i = 0; i < taps; ++i) s += "wait 4\ntap Canvas/NextButton\n";
    return s;
}

TEST_F(LibraryEndToEndTest, FromTheTitleThroughBookOneToChapterTwoAndBack) {
    const int taps = TapsThrough(1, 1);
    ASSERT_GT(taps, 0);
    enginetest::TempFolder data;

    std::string first = ThroughTheTitle(true);
    first +=
        "expect Canvas/DailyLogin active true\n"
        "tap Canvas/DailyLogin/Panel/Claim\n"
        "wait 0.5\n"
        "expect Canvas/TutorialOffer active true\n"
        "screenshot 03-tutorial-offer\n"
        "tap Canvas/TutorialOffer/Panel/Later\n"
        "wait 0.5\n"
        "expect Canvas/TopBar/Keys/Count text 4\n"
        "screenshot 04-library\n"
        "tap " +
        std::string(kBook1Cover) +
        "\n"
        "wait 0.5\n"
        "expect Canvas/BookDetails active true\n"
        "expect Canvas/BookDetails/Title text Moonlit Promises\n"
        "expect Canvas/BookDetails/ChapterIndex text Chapter 1\n"
        "expect Canvas/BookDetails/Play/Label text Unlock\n"
        "expect Canvas/BookDetails/Play/KeyCost/Count text 0\n"
        "screenshot 05-book-new\n"
        "tap Canvas/BookDetails/Tabs/Chapters/Off\n"
        "wait 0.3\n"
        "expect " +
        std::string(kChapterList) +
        "/Chapter1/Locked active true\n"
        "expect " +
        std::string(kChapterList) +
        "/Chapter2/Locked active true\n"
        "expect " +
        std::string(kChapterList) +
        "/Chapter2 interactable false\n"
        "screenshot 06-book-chapters-new\n"
        "tap Canvas/BookDetails/Play\n"
        "wait 0.5\n"
        "expect SceneController/LoadingScreen active true\n"
        "wait 3\n"
        "expect scene Gameplay\n";
    first += TapThroughLines(taps);
    first +=
        "wait 4\n"
        "expect Canvas/ChapterEnd active true\n"
        // Chapter 1 asks for a rating over the chapter end.
        "expect Canvas/RateUs/Modal active true\n"
        "tap Canvas/RateUs/Modal/Panel/NotNow\n"
        "wait 0.3\n"
        "screenshot 07-chapter-end\n"
        "tap Canvas/ChapterEnd/Panel/Continue\n"
        "wait 4.5\n"
        "expect scene Library\n"
        "expect Canvas/BookDetails active true\n"
        "expect Canvas/BookDetails/Title text Moonlit Promises\n"
        "expect Canvas/BookDetails/ChapterIndex text Chapter 2\n"
        "expect Canvas/BookDetails/Play/Label text Unlock\n"
        "expect Canvas/BookDetails/Play/KeyCost/Count text 1\n"
        "expect Canvas/TopBar/Keys/Count text 5\n"
        "screenshot 08-book-chapter-one-read\n"
        "tap Canvas/BookDetails/Tabs/Chapters/Off\n"
        "wait 0.3\n"
        "expect " +
        std::string(kChapterList) +
        "/Chapter1/Completed active true\n"
        "expect " +
        std::string(kChapterList) +
        "/Chapter2/Locked active true\n"
        "expect " +
        std::string(kChapterList) +
        "/Chapter2 interactable true\n"
        "expect " +
        std::string(kChapterList) +
        "/Chapter3 interactable false\n"
        "screenshot 09-book-chapters-one-read\n"
        "tap Canvas/BookDetails/Play\n"
        "wait 0.3\n"
        "expect Canvas/TopBar/Keys/Count text 4\n"
        "wait 4\n"
        "expect scene Gameplay\n"
        "wait 6\n"
        "tap Canvas/NextButton\n"
        "wait 4\n"
        "quit\n";
    Play(data.Path(), "first-run", first);

    auto stored = Stored(data.Path());
    EXPECT_EQ(stored["PlayerKey"], "4") << "5 after chapter 1's award, one spent on chapter 2";
    EXPECT_EQ(stored["purchasedBookChapter_Book1Ch1"], "1");
    EXPECT_EQ(stored["purchasedBookChapter_Book1Ch2"], "1");
    EXPECT_EQ(stored["completeChapter_Book1Ch1"], "1");
    EXPECT_EQ(stored["bookProgress_Book1"], "2");
    EXPECT_EQ(stored["BookReadHistory0"], "1");
    EXPECT_EQ(stored["FirstPlayTutoralComplete"], "1");
    ASSERT_TRUE(stored.count("chapterProgress_Book1Ch2"));
    EXPECT_NE(stored["chapterProgress_Book1Ch2"], "0") << "chapter 2 has a saved place";

    // The next start of the game: no tutorial offer, chapter 2 in progress; then the
    // shelves themselves, a banner swipe, a scroll, a page to come and the mailbox.
    std::string second = ThroughTheTitle(false);
    second +=
        "expect Canvas/TutorialOffer active false\n"
        "expect Canvas/DailyLogin active false\n"
        "tap " +
        std::string(kBook1Cover) +
        "\n"
        "wait 0.5\n"
        "expect Canvas/BookDetails/ChapterIndex text Chapter 2\n"
        "expect Canvas/BookDetails/Play/Label text Continue\n"
        "expect Canvas/BookDetails/Play/KeyCost active false\n"
        "screenshot 10-book-chapter-two-in-progress\n"
        "tap Canvas/BookDetails/Tabs/Chapters/Off\n"
        "wait 0.3\n"
        "expect " +
        std::string(kChapterList) +
        "/Chapter2/Reading active true\n"
        "expect " +
        std::string(kChapterList) +
        "/Chapter2/Locked active false\n"
        "screenshot 11-book-chapters-two-in-progress\n"
        "tap Canvas/BookDetails/Back\n"
        "wait 0.5\n"
        "expect Canvas/BookDetails active false\n"
        "drag 900 1540 to 240 1540 12\n"
        "wait 1\n"
        "screenshot 12-banner-shelf-second-banner\n"
        "drag 540 500 to 540 1500 20\n"
        "wait 2\n"
        "screenshot 13-book-shelves-scrolled\n"
        "tap Canvas/NavBar/Missions\n"
        "wait 0.3\n"
        "expect Canvas/Pages/Missions active true\n"
        "screenshot 14-page-missions\n"
        "tap Canvas/TopBar/Mailbox\n"
        "wait 0.3\n"
        "expect Canvas/Mailbox active true\n"
        "expect Canvas/Pages/Missions active true\n"
        "screenshot 15-mailbox\n"
        "quit\n";
    Play(data.Path(), "second-run", second);

    testsupport::ExpectScreenshotsDiffer(
        shots, {"01-title", "02-loading", "03-tutorial-offer", "04-library", "05-book-new",
                "06-book-chapters-new", "07-chapter-end", "08-book-chapter-one-read",
                "09-book-chapters-one-read", "10-book-chapter-two-in-progress",
                "11-book-chapters-two-in-progress", "12-banner-shelf-second-banner",
                "13-book-shelves-scrolled", "14-page-missions", "15-mailbox"});
}

}  // namespace
