// The reading settings over a chapter: the text speed (from at once to slow) holds for
// the line being written, and the reader's auto-play reads on by itself after the pause
// per line, never under a panel the reader opened; both are stored and come back.
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/SettingsManager.h"
#include "story/ChapterHistoryManager.h"
#include "story/LanguageManager.h"
#include "story/MessengerManager.h"
#include "tests/story/GameplayTestWorld.h"

namespace storytest {
namespace {

constexpr const char* kCard = "Canvas/SettingsReading/Panel/Card";

std::string Line(const std::string& text, const std::string& speaker = "Ethan") {
    return R"({"command":"character","commandValue":")" + speaker + R"(","content":")" + text +
           R"("})";
}

class ReadingSpeedTest : public ::testing::Test {
  protected:
    // The reading settings open over the chapter, from the top bar.
    void OpenReading() {
        ASSERT_TRUE(game.W().Tap("Canvas/TopBar/Settings")) << game.W().LastInputError();
        ASSERT_TRUE(game.W().Tap("Canvas/Settings/Options/Reading")) << game.W().LastInputError();
        game.W().StepSeconds(0.5);  // the popup has popped in
    }
    void CloseSettings() {
        ASSERT_TRUE(game.W().Tap("Canvas/SettingsReading/Panel/Close"))
            << game.W().LastInputError();
        ASSERT_TRUE(game.W().Tap("Canvas/Settings/Close")) << game.W().LastInputError();
    }
    engine::Slider& Slider(const std::string& name) {
        return *game.W().Widget<engine::Slider>(std::string(kCard) + "/" + name);
    }
    std::string Value(const std::string& row) {
        return game.W().Widget<engine::Text>(std::string(kCard) + "/" + row + "/Value")->text;
    }
    size_t Written() { return game.LineText().size(); }

    GameplayTestWorld game;
};

TEST_F(ReadingSpeedTest, ASpeedChangedMidLineHoldsForTheRestOfThatLine) {
    const std::string text(120, 'a');
    game.prefs.SetFloat("TextSpeed", 0.05f);  // slow: 20 characters a second
    game.Play(Line(text) + "," + Line("Next."));
    game.W().StepSeconds(0.5);
    const size_t slow = Written();
    EXPECT_GE(slow, 9u);
    EXPECT_LE(slow, 13u);

    OpenReading();
    EXPECT_EQ(Slider("TextSpeedSlider").value(), 3);
    EXPECT_EQ(Value("TextSpeed"), "Slow");
    const size_t before = Written();
    Slider("TextSpeedSlider").SetValue(1);  // fast: 200 a second
    EXPECT_EQ(Value("TextSpeed"), "Fast");
    EXPECT_FLOAT_EQ(game.prefs.GetFloat("TextSpeed", -1), 0.005f);
    game.W().StepSeconds(0.2);
    EXPECT_GE(Written(), before + 30) << "the rest of the line goes fast";
    EXPECT_LT(Written(), text.size());
    EXPECT_EQ(game.LineText(), text.substr(0, Written())) << "nothing lost or doubled";

    Slider("TextSpeedSlider").SetValue(0);  // at once
    EXPECT_EQ(Value("TextSpeed"), "Instant");
    game.W().Step(2);
    EXPECT_EQ(game.LineText(), text);
    EXPECT_TRUE(game.NextVisible());
    EXPECT_FLOAT_EQ(game.prefs.GetFloat("TextSpeed", -1), 0);

    // The next line comes whole in the frame it is shown.
    CloseSettings();
    ASSERT_TRUE(game.W().Tap("Canvas/NextButton")) << game.W().LastInputError();
    EXPECT_EQ(game.LineText(), "Next.");
}

// A run that leaves out the frames nobody needs (the writing's wake-ups were planned at
// the slow speed) shows the whole line in the very frame that stepping every frame
// shows it, once the speed turns to at once.
TEST(ReadingSpeedSkippingTest, ASpeedChangedMidLineHoldsAlsoWhenIdleFramesAreLeftOut) {
    int64_t changedAt[2] = {}, wholeAt[2] = {};
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "every frame" : "leaving out frames");
        GameplayTestWorld game;
        game.prefs.SetFloat("TextSpeed", 0.05f);
        game.Play(Line(std::string(200, 'a')));
        engine::HeadlessWorld& w = game.W();
        w.Step(180);  // three seconds: some 60 characters
        changedAt[way] = w.world().clock.frameCount;
        EXPECT_LT(game.LineText().size(), 200u);
        SettingsManager::instance->SliderTextSpeed(0);
        const auto whole = [&] { return game.NextVisible(); };
        ASSERT_TRUE(way == 0 ? w.RunUntil(whole, 10) : w.RunUntilSkipping(whole, 10));
        wholeAt[way] = w.world().clock.frameCount;
        EXPECT_EQ(game.LineText(), std::string(200, 'a'));
    }
    EXPECT_EQ(changedAt[1], changedAt[0]);
    EXPECT_EQ(wholeAt[1], wholeAt[0]);
    EXPECT_LE(wholeAt[0] - changedAt[0], 2) << "the rest of the line at once";
}

TEST_F(ReadingSpeedTest, TheReadersAutoPlayWaitsThePausePerLineAndNeverUnderAPanel) {
    game.Play(Line("One.") + "," + Line("Two.") + "," + Line("Three.") + "," +
              R"({"command":"messenger","commandValue":"start","content":"Mia"})" + "," +
              Line("Bubble.", "Mia") + "," + R"({"command":"messenger","commandValue":"end"})" +
              "," + Line("Four."));
    ASSERT_TRUE(game.WaitForLine());
    OpenReading();
    EXPECT_EQ(Value("AutoPlayPause"), "1.5 s");
    ASSERT_TRUE(game.W().Tap(std::string(kCard) + "/AutoPlaySwitch")) << game.W().LastInputError();
    EXPECT_EQ(game.prefs.GetInt("AutoPlay", 0), 1);
    game.W().StepSeconds(5);
    EXPECT_EQ(game.LineText(), "One.") << "nothing reads on under the settings";
    CloseSettings();

    game.W().StepSeconds(1.2);
    EXPECT_EQ(game.LineText(), "One.") << "the pause is 1.5 seconds";
    game.W().StepSeconds(0.6);
    EXPECT_EQ(game.LineText(), "Two.");

    // A longer pause holds from the next line on.
    OpenReading();
    Slider("AutoPlayPauseSlider").SetValue(6);
    EXPECT_EQ(Value("AutoPlayPause"), "3.0 s");
    EXPECT_FLOAT_EQ(game.prefs.GetFloat("AutoPlayPause", -1), 3);
    CloseSettings();
    ASSERT_TRUE(game.W().Tap("Canvas/NextButton")) << game.W().LastInputError();
    ASSERT_TRUE(game.WaitForLine());
    ASSERT_EQ(game.LineText(), "Three.");
    game.W().StepSeconds(2.5);
    EXPECT_EQ(game.LineText(), "Three.");

    ChapterHistoryManager::instance->ButtonHistory();
    game.W().StepSeconds(6);
    EXPECT_EQ(game.LineText(), "Three.") << "nor under the history";
    ChapterHistoryManager::instance->ButtonCloseHistory();

    // The chat's bubbles go by the same way.
    EXPECT_TRUE(
        game.W().FastForwardUntil([] { return MessengerManager::instance->IsWaitingForTap(); }, 5));
    EXPECT_TRUE(game.W().FastForwardUntil([&] { return game.LineText() == "Four."; }, 5));
}

TEST_F(ReadingSpeedTest, TheStoredSettingsShowInThePopupAndAutoPlayComesBackNextChapter) {
    game.prefs.SetFloat("TextSpeed", 0.025f);
    game.prefs.SetFloat("AutoPlayPause", 2.5f);
    game.prefs.SetInt("AutoPlay", 1);
    game.Play(Line("One.") + "," + Line("Two."));
    EXPECT_TRUE(DialogueManager::instance->ReaderAutoPlay());
    EXPECT_FALSE(DialogueManager::instance->autoPlay) << "the console's own stays off";
    OpenReading();
    EXPECT_EQ(Slider("TextSpeedSlider").value(), 2);
    EXPECT_EQ(Value("TextSpeed"), "Normal");
    EXPECT_EQ(Slider("AutoPlayPauseSlider").value(), 5);
    EXPECT_EQ(Value("AutoPlayPause"), "2.5 s");
    EXPECT_TRUE(game.W().Widget<engine::Toggle>(std::string(kCard) + "/AutoPlaySwitch")->isOn());

    // The speed's name follows the language.
    LanguageManager::instance->ChangeLangIndex(2);
    EXPECT_EQ(Value("TextSpeed"), "Normal");
    LanguageManager::instance->ChangeLangIndex(6);
    EXPECT_EQ(Value("TextSpeed"), "Обычно");

    ASSERT_TRUE(game.W().Tap(std::string(kCard) + "/AutoPlaySwitch")) << game.W().LastInputError();
    EXPECT_FALSE(game.prefs.HasKey("AutoPlay"));
    EXPECT_FALSE(DialogueManager::instance->ReaderAutoPlay());
}

}  // namespace
}  // namespace storytest
