// The reader's aids in the real binary, headless: the chapter's history from the top
// bar (closed with the back key), then the longest line of the demo books (Royal
// Hearts, chapter 2, in French) at each text size, in the high-contrast box and in the
// readable font, each chosen in the reading settings over the chapter; and what the
// runs stored. Screenshots are kept in build/e2e-screenshots/reader/ for a person to
// open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/Screenshots.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;

constexpr const char* kReading = "Canvas/SettingsReading/Panel/Card";

class ReaderEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* buildDir = std::getenv("STORYGAME_BUILD");
        if (!buildDir) GTEST_SKIP() << "run through ctest (STORYGAME_BUILD is not set)";
        build = buildDir;
        shots = testsupport::TestScreenshotFolder(build, "reader");
    }

    std::string Tool() { return Quote((build / "app/storytool/storytool").string()); }

    void SetPrefs(const std::string& sets) {
        auto run = testsupport::RunCommand(Tool() + " prefs --data " + Quote(data.Path().string()) +
                                           " " + sets + " 2>&1");
        ASSERT_EQ(run.status, 0) << run.output;
    }

    // Plays chapter `chapter` of `book` with the script; checks the run ended well with
    // no error and no warning but those a resume logs for rows it does not find.
    void Play(int book, int chapter, const std::string& name, const std::string& script) {
        const fs::path file = shots / (name + ".input");
        std::ofstream(file) << script;
        auto run = testsupport::RunCommand(
            Quote((build / "app/storygame/storygame").string()) + " --headless --book " +
            std::to_string(book) + " --chapter " + std::to_string(chapter) + " --data " +
            Quote(data.Path().string()) + " --input " + Quote(file.string()) +
            " --screenshot-dir " + Quote(shots.string()) + " 2>&1");
        EXPECT_EQ(run.status, 0) << run.output;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
            if (line.find("[warning]") != std::string::npos) {
                EXPECT_NE(line.find("Restore progress, cannot find command"), std::string::npos)
                    << line;
            }
        }
    }

    std::map<std::string, std::string> Stored() {
        return testsupport::StoredPreferences(Tool(), data.Path().string());
    }

    fs::path build, shots;
    enginetest::TempFolder data;
};

TEST_F(ReaderEndToEndTest, TheHistoryOpensFromTheTopBarAndTheBackKeyClosesIt) {
    // Seven lines, the café fading in, four more: the history scrolls to the newest.
    std::string script = "wait 3\n";
    for (int line = 0; line < 12; ++line)
        script += "tap Canvas/NextButton\nwait " + std::string(line == 7 ? "6" : "2.5") + "\n";
    script +=
        "screenshot 01-chapter\n"
        "tap Canvas/TopBar/History\nwait 1\n"
        "expect Canvas/History active true\n"
        "screenshot 02-history\n"
        "key escape\nwait 0.5\n"
        "expect Canvas/History active false\n"
        "expect Canvas/NextButton active true\n"
        "quit\n";
    Play(1, 1, "history", script);
    testsupport::ExpectScreenshotsDiffer(shots, {"01-chapter", "02-history"});
}

TEST_F(ReaderEndToEndTest, TheLongestLineAtEachTextSizeInHighContrastAndInTheReadableFont) {
    // Resumed on the line; the reading settings open over it for each change.
    SetPrefs("--set chapterProgress_Book2Ch2 int 34 --set LanguageIndex int 3");
    auto change = [](const std::string& control) {
        return "tap Canvas/TopBar/Settings\nwait 0.5\n"
               "tap Canvas/Settings/Options/Reading\nwait 0.5\n"
               "tap " +
               std::string(kReading) + "/" + control +
               "\nwait 0.3\n"
               "tap Canvas/SettingsReading/Panel/Close\nwait 0.3\n"
               "tap Canvas/Settings/Close\nwait 0.5\n";
    };
    const std::string script = "wait 4\nscreenshot 01-size-100\n" + change("TextSizes/Size125") +
                               "screenshot 02-size-125\n" + change("TextSizes/Size150") +
                               "screenshot 03-size-150\n" + change("HighContrastSwitch") +
                               "screenshot 04-high-contrast\n" + change("ReadableFontSwitch") +
                               "screenshot 05-readable-font\n" +
                               "tap Canvas/TopBar/Settings\nwait 0.5\n"
                               "tap Canvas/Settings/Options/Reading\nwait 1\n"
                               "screenshot 06-reading-settings\n"
                               "key escape\nwait 0.3\nexpect Canvas/SettingsReading active false\n"
                               "key escape\nwait 0.3\nexpect Canvas/Settings active false\n"
                               "quit\n";
    Play(2, 2, "sizes", script);
    testsupport::ExpectScreenshotsDiffer(
        shots, {"01-size-100", "02-size-125", "03-size-150", "04-high-contrast", "05-readable-font",
                "06-reading-settings"});
    const auto stored = Stored();
    EXPECT_EQ(stored.at("TextSize"), "150");
    EXPECT_EQ(stored.at("HighContrastText"), "1");
    EXPECT_EQ(stored.at("ReadableFont"), "1");
}

}  // namespace
