// The app services in the real binary, headless: the library's settings page (music to
// 20%, Spanish, the library relabelled), the tutorial replayed from there and played
// to its end; then what the run left in the player's data: the stored volume and
// language, the reminders storytool lists, and the analytics files with the events of
// that chapter. A second run with --debug opens the debug console with its key.
// Screenshots of the settings page in two languages and of the console are kept in
// build/e2e-screenshots/settings/.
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

constexpr const char* kSettings = "Canvas/Pages/Settings";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> FileLines(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return Lines(text.str());
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class SettingsEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* buildDir = std::getenv("STORYGAME_BUILD");
        if (!buildDir) GTEST_SKIP() << "run through ctest (STORYGAME_BUILD is not set)";
        build = buildDir;
        shots = testsupport::TestScreenshotFolder(build, "settings");
    }

    std::string Tool() { return Quote((build / "app/storytool/storytool").string()); }

    // The script that plays chapter 1 of book `book` as the authoring tool reads it
    // on a fresh save: a tap per line, the first option of each choice, the first
    // outfit of each chooser.
    std::string PlayThrough(int book) {
        enginetest::TempFolder scratch;
        auto run = testsupport::RunCommand(Tool() + " play --content " +
                                           Quote((build / "content").string()) + " --data " +
                                           Quote(scratch.Path().string()) + " --book " +
                                           std::to_string(book) + " --chapter 1 2>/dev/null");
        EXPECT_EQ(run.status, 0) << run.output;
        std::string s = "wait 2\n";
        for (const std::string& line : Lines(run.output)) {
            std::istringstream cells(line);
            std::string row, kind;
            std::getline(cells, row, '\t');
            std::getline(cells, kind, '\t');
            if (row == "end") break;
            if (kind == "say" || kind == "cinematic" || kind == "tutor")
                s += "wait 4\ntap Canvas/NextButton\n";
            else if (row == "pick")
                s += "wait 3\ntap Canvas/Choices/Slot0\n";
            else if (row == "wear")
                s += "wait 3\ntap Canvas/OutfitChooser/Card/Confirm\n";
        }
        return s + "wait 4\nexpect Canvas/ChapterEnd active true\n";
    }

    // The game on `data` with the script and options; checks it ended well and logged
    // no problem. Answers what it printed.
    std::string Play(const fs::path& data, const std::string& name, const std::string& script,
                     const std::string& options = "") {
        const fs::path file = shots / (name + ".input");
        std::ofstream(file) << script;
        auto run = testsupport::RunCommand(
            Quote((build / "app/storygame/storygame").string()) + " --headless --data " +
            Quote(data.string()) + " --input " + Quote(file.string()) + " --screenshot-dir " +
            Quote(shots.string()) + " --clock 2027-03-05T10:00:00 " + options + " 2>&1");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("[warning]"), std::string::npos) << run.output;
        return run.output;
    }

    std::map<std::string, std::string> Stored(const fs::path& data) {
        return testsupport::StoredPreferences(Tool(), data.string());
    }

    std::vector<std::string> Reminders(const fs::path& data) {
        auto run = testsupport::RunCommand(Tool() + " notifications --data " +
                                           Quote(data.string()) + " 2>&1");
        EXPECT_EQ(run.status, 0) << run.output;
        return Lines(run.output);
    }

    fs::path build, shots;
};

// From the title into the library behind the loading screen; on the first start the
// content is downloaded, the day's login reward claimed and the tutorial put off.
std::string IntoTheLibrary(bool firstStart) {
    std::string s = "wait 2.8\ntap Canvas/TapToStart\nwait 0.5\n";
    if (firstStart) s += "tap AddressableManager/Panels/DownloadPrompt/Panel/Download\nwait 0.5\n";
    s += "wait 4\nexpect scene Library\n";
    if (firstStart)
        // The reward's lilacs take a few seconds to fall away.
        s += "tap Canvas/DailyLogin/Panel/Claim\nwait 0.5\n"
             "tap Canvas/TutorialOffer/Panel/Later\nwait 4\n";
    return s;
}

TEST_F(SettingsEndToEndTest, MusicLanguageAndTheTutorialFromTheSettingsThenWhatTheRunLeft) {
    enginetest::TempFolder data;
    const std::string music = std::string(kSettings) + "/Volume/Music";
    // The slider's track runs from x 136 to 944 (its knob's centre at either end), at
    // y 1488 on the canvas.
    std::string script = IntoTheLibrary(true) +
                         "tap Canvas/NavBar/Settings\nwait 0.5\n"
                         "expect " +
                         music +
                         "/Value text 100%\n"
                         "drag " +
                         music +
                         "/Slider to 297.6 1488 8\nwait 0.2\n"
                         "expect " +
                         music +
                         "/Value text 20%\n"
                         "screenshot 01-settings-en\n"
                         "tap " +
                         std::string(kSettings) +
                         "/Options/Language\nwait 0.5\n"
                         "tap Canvas/SettingsLanguage/Panel/Languages/Language2\nwait 0.2\n"
                         "expect Canvas/SettingsLanguage/Panel/Title/Text text Idioma\n"
                         "tap Canvas/SettingsLanguage/Panel/Close\nwait 0.5\n"
                         "expect " +
                         std::string(kSettings) +
                         "/Title/Text text Ajustes\n"
                         "expect " +
                         std::string(kSettings) +
                         "/Options/Language/Current text Español\n"
                         "expect Canvas/NavBar/Library/Label/Text text Biblioteca\n"
                         "screenshot 02-settings-es\n"
                         "tap Canvas/NavBar/Library\nwait 0.5\n"
                         "expect Canvas/LibraryPage/Viewport/Content/Shelf2/Name text "
                         "Recomendados\n"
                         "screenshot 03-library-es\n"
                         "tap Canvas/NavBar/Settings\nwait 0.5\n"
                         "tap " +
                         std::string(kSettings) +
                         "/Options/Tutorial\n"
                         "wait 4\nexpect scene Gameplay\n" +
                         PlayThrough(99) + "screenshot 04-tutorial-end\nquit\n";
    const std::string output = Play(data.Path(), "settings", script);
    EXPECT_EQ(Count(output, "SettingsManager: music volume 20% stored, the mixer at -13.98 dB"), 1)
        << "stored once, when the slider was let go";

    const auto stored = Stored(data.Path());
    EXPECT_EQ(stored.at("BGMVolume"), "0.2");
    EXPECT_EQ(stored.at("LanguageIndex"), "2");
    EXPECT_EQ(stored.count("SFXVolume"), 0u) << "the sound slider was not touched";
    EXPECT_EQ(stored.at("Read_Book99_Ch01"), "1");
    EXPECT_EQ(stored.at("PC_Book99_outfit_casual"), "1");

    // The reminders of this start, in the language it began with.
    std::vector<std::string> reminders = Reminders(data.Path());
    ASSERT_EQ(reminders.size(), 11u);
    EXPECT_TRUE(reminders.front().starts_with("2027-03-06 18:00\tYour story is waiting\t"))
        << reminders.front();
    EXPECT_TRUE(reminders.back().starts_with("2027-03-16 18:00\t")) << reminders.back();

    // The events of the tutorial's chapter, one JSON line each.
    const fs::path analytics = data.Path() / "analytics";
    const auto first = FileLines(analytics / "analytics.jsonl");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0].find(R"("event": "Read_Book", "parameters": {"BookID": "99", )"
                            R"("ChapterID": "01"})"),
              std::string::npos)
        << first[0];
    std::string second;
    for (const std::string& line : FileLines(analytics / "backend.jsonl")) second += line + "\n";
    for (const char* event :
         {R"("event": "Read_Book", "parameters": {"book_id": "99", "chapter_id": "01"})",
          R"("event": "PremiumOutfit_Book", "parameters": {"book_id": "99", )"
          R"("item_tag": "outfit_casual", "value": 0})",
          R"("event": "Complete_Book", "parameters": {"book_id": "99"})"})
        EXPECT_EQ(Count(second, event), 1) << event << "\n" << second;
    EXPECT_EQ(Count(second, "\"time\": \"2027-03-05T"), 3) << "on the device's clock";
    const auto social = FileLines(analytics / "social.jsonl");
    ASSERT_EQ(social.size(), 1u);
    EXPECT_NE(social[0].find(R"("event": "ActivateApp")"), std::string::npos);

    // The next start schedules its reminders anew, now in Spanish, and the page opens
    // on the stored volume.
    Play(data.Path(), "second-start",
         IntoTheLibrary(false) +
             "tap Canvas/NavBar/Settings\nwait 0.5\n"
             "expect " +
             music + "/Value text 20%\nquit\n");
    reminders = Reminders(data.Path());
    ASSERT_EQ(reminders.size(), 11u);
    EXPECT_TRUE(reminders.front().starts_with("2027-03-06 18:00\tTu historia te espera\t"))
        << reminders.front();
}

TEST_F(SettingsEndToEndTest, TheDebugKeyOpensTheConsoleInDebugModeOnly) {
    enginetest::TempFolder data;
    const std::string open = "key backquote\nwait 0.5\n";
    std::string off = Play(data.Path(), "debug-off",
                           IntoTheLibrary(true) + open +
                               "expect DebugCanvas/Console active false\n"
                               "expect DebugCanvas/Badge active false\nquit\n");
    EXPECT_EQ(Count(off, "DebugManager: the debug console is off (start the game with --debug)"),
              1);
    Play(data.Path(), "debug-on",
         IntoTheLibrary(false) + "expect DebugCanvas/Badge active true\n" + open +
             "expect DebugCanvas/Console active true\n"
             "tap DebugCanvas/Console/Gems\nwait 0.3\n"
             "screenshot 05-debug-console\n" +
             open + "expect DebugCanvas/Console active false\nquit\n",
         "--debug");
    const auto stored = Stored(data.Path());
    EXPECT_EQ(stored.at("PlayerGem"), std::to_string(40 + 100)) << "the console's +100 rubies";
}

}  // namespace
