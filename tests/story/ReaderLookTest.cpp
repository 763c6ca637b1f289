// The look of the story's text on the real gameplay scene: the size chosen in the
// reading settings holds at once for the line on screen (the box grows to it and back),
// the high-contrast box goes dark under white text, the readable font reaches the
// story's labels but not its titles, and long chat messages get bubbles as tall as
// they are, the newest always in view.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "story/ChapterHistoryManager.h"
#include "story/ChoiceManager.h"
#include "story/ChoiceSlot.h"
#include "story/HistorySlot.h"
#include "story/MessengerManager.h"
#include "story/MessengerSlot.h"
#include "story/ReaderLook.h"
#include "tests/story/GameplayTestWorld.h"

namespace storytest {
namespace {

constexpr const char* kCard = "Canvas/SettingsReading/Panel/Card";

std::string Line(const std::string& speaker, const std::string& text) {
    return R"({"command":"character","commandValue":")" + speaker + R"(","content":")" + text +
           R"("})";
}
std::string Long(char letter) {
    std::string words;
    for (int i = 0; i < 40; ++i) words += std::string(5, letter) + " ";
    return words;
}

class ReaderLookTest : public ::testing::Test {
  protected:
    void OpenReading() {
        ASSERT_TRUE(game.W().Tap("Canvas/TopBar/Settings")) << game.W().LastInputError();
        ASSERT_TRUE(game.W().Tap("Canvas/Settings/Options/Reading")) << game.W().LastInputError();
        game.W().StepSeconds(0.5);
    }
    void Tap(const std::string& control) {
        ASSERT_TRUE(game.W().Tap(std::string(kCard) + "/" + control)) << game.W().LastInputError();
    }
    engine::RectTransform& Box() { return *engine::RectOf(*game.Dialogue().dialoguePanel); }
    GameplayTestWorld game;
};

TEST_F(ReaderLookTest, TheTextSizeHoldsAtOnceAndTheBoxGrowsToTheLineAndBack) {
    game.Play(Line("Ethan", Long('a')) + "," + Line("Ethan", "Short."));
    ASSERT_TRUE(game.WaitForLine());
    DialogueManager& d = game.Dialogue();
    const float bottom = Box().WorldRect().y;
    EXPECT_EQ(d.dialogueText->fontSize, 40);
    const float grownAt100 = d.LineBoxGrowth();
    EXPECT_GT(grownAt100, 0) << "a long line is taller than the box as built";
    const engine::Vec2 builtPosition = Box().anchoredPosition - engine::Vec2{0, grownAt100};
    const engine::Vec2 builtSize = Box().sizeDelta - engine::Vec2{0, grownAt100};

    OpenReading();
    Tap("TextSizes/Size150");
    EXPECT_EQ(game.prefs.GetInt("TextSize", 0), 150);
    EXPECT_EQ(d.dialogueText->fontSize, 60);
    EXPECT_EQ(d.characterNameText->fontSize, 57);
    EXPECT_GT(d.LineBoxGrowth(), grownAt100) << "the line on screen gets a taller box";
    EXPECT_NEAR(Box().WorldRect().y, bottom, 0.5f) << "the box grows upwards";
    EXPECT_LE(d.dialogueText->preferredHeight(),
              engine::RectOf(d.dialogueText->Object())->sizeDelta.y + 0.5f);
    EXPECT_TRUE(game.W().Find(std::string(kCard) + "/TextSizes/Size150/Selected")->activeSelf());
    EXPECT_FALSE(game.W().Find(std::string(kCard) + "/TextSizes/Size100/Selected")->activeSelf());

    Tap("TextSizes/Size125");
    EXPECT_EQ(d.dialogueText->fontSize, 50);
    ASSERT_TRUE(game.W().Tap("Canvas/SettingsReading/Panel/Close"));
    ASSERT_TRUE(game.W().Tap("Canvas/Settings/Close"));
    ASSERT_TRUE(game.W().Tap("Canvas/NextButton"));
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.LineText(), "Short.");
    EXPECT_EQ(d.LineBoxGrowth(), 0) << "a short line, the box as built";
    EXPECT_EQ(Box().anchoredPosition, builtPosition);
    EXPECT_EQ(Box().sizeDelta, builtSize);
}

TEST_F(ReaderLookTest, TheOptionsRiseOverATallQuestion) {
    game.prefs.SetInt("TextSize", 150);
    std::string options;
    for (int i = 0; i < 4; ++i)
        options +=
            R"(,{"command":"choice","commandValue":"0","content":"Option","choiceJumpTag":"e"})";
    game.Play(R"({"command":"choiceq","commandValue":"Ethan","content":")" + Long('q') + R"("})" +
              options + R"(,{"command":"tag","content":"e"})");
    ASSERT_TRUE(game.W().FastForwardUntil(
        [] { return ChoiceManager::instance->IsWaitingForSelection(); }, 10));
    game.W().StepSeconds(1);  // the options have glided into place
    ASSERT_GT(game.Dialogue().LineBoxGrowth(), 0);
    const engine::Rect lowest =
        engine::RectOf(ChoiceManager::instance->choiceSlots[3]->Object())->WorldRect();
    EXPECT_GE(lowest.y, Box().WorldRect().yMax() - 0.5f) << "no option over the question";
}

TEST_F(ReaderLookTest, TheHighContrastBoxGoesDarkUnderWhiteTextAndBack) {
    game.Play(Line("Ethan", "Hello."));
    ASSERT_TRUE(game.WaitForLine());
    DialogueManager& d = game.Dialogue();
    auto* picture = d.dialoguePanel->GetComponent<engine::Image>();
    const engine::Color builtBox = picture->color, builtText = d.dialogueText->color;
    const engine::Color nameColor = d.characterNameText->color;

    OpenReading();
    Tap("HighContrastSwitch");
    EXPECT_EQ(game.prefs.GetInt("HighContrastText", 0), 1);
    EXPECT_EQ(picture->color, ReaderLook::kContrastBox);
    EXPECT_EQ(d.dialogueText->color, ReaderLook::kContrastText);
    EXPECT_EQ(d.tutorBoxPanel->GetComponent<engine::Image>()->color, ReaderLook::kContrastBox);
    EXPECT_EQ(d.characterNameText->color, nameColor) << "the name tag keeps its colours";
    EXPECT_EQ(
        game.W().Widget<engine::Image>(std::string("Canvas/SettingsReading/Panel/Preview"))->color,
        ReaderLook::kContrastBox)
        << "the sample line shows it";

    Tap("HighContrastSwitch");
    EXPECT_FALSE(game.prefs.HasKey("HighContrastText"));
    EXPECT_EQ(picture->color, builtBox);
    EXPECT_EQ(d.dialogueText->color, builtText);
}

TEST_F(ReaderLookTest, TheReadableFontReachesTheStorysLabelsButNotItsTitles) {
    game.prefs.SetInt("ReadableFont", 1);
    game.prefs.SetInt("TextSize", 125);
    game.Play(Line("Ethan", "Hello.") + "," +
              R"({"command":"choiceq","commandValue":"Ethan","content":"Well?"},)"
              R"({"command":"choice","commandValue":"0","content":"Yes","choiceJumpTag":"e"},)"
              R"({"command":"tag","content":"e"})");
    ASSERT_TRUE(game.WaitForLine());
    DialogueManager& d = game.Dialogue();
    for (engine::Text* story : {d.dialogueText, d.characterNameText, d.tutorBoxContent,
                                ChoiceManager::instance->choiceSlots[0]->choiceContentText})
        EXPECT_EQ(story->font, ReaderLook::kReadableFont) << story->Object().Path();
    EXPECT_EQ(d.cinematicDialogueContent->font, "title");
    EXPECT_EQ(d.cinematicDialogueContent->fontSize, 70);
    EXPECT_EQ(d.tutorBoxTitle->font, "title");
    EXPECT_EQ(d.tutorBoxTitle->fontSize, 44) << "titles keep their size";

    ChapterHistoryManager::instance->ButtonHistory();
    game.W().Step();
    const auto& rows = game.W().Find("Canvas/History/Panel/List/Viewport/Content")->Children();
    ASSERT_FALSE(rows.empty());
    const HistorySlot* row = rows.back()->GetComponent<HistorySlot>();
    EXPECT_EQ(row->lineText->font, ReaderLook::kReadableFont);
    EXPECT_EQ(row->lineText->fontSize, 45);
}

TEST_F(ReaderLookTest, ALongChatMessageGetsATallBubbleAndTheNewestStaysInView) {
    game.prefs.SetInt("TextSize", 150);
    std::string rows = R"({"command":"messenger","commandValue":"start","content":"Mia"})";
    for (char c = 'a'; c < 'a' + 6; ++c) rows += "," + Line("Mia", Long(c));
    game.Play(rows + "," + R"({"command":"messenger","commandValue":"end"})");
    MessengerManager& chat = *MessengerManager::instance;
    const float room = engine::RectOf(*chat.messengerSlotSpawnPos)->sizeDelta.y;
    for (int bubble = 0; bubble < 6; ++bubble) {
        ASSERT_TRUE(game.W().FastForwardUntil([&] { return chat.IsWaitingForTap(); }, 5));
        MessengerSlot* newest = chat.messengerSlotList.back();
        EXPECT_LE(newest->messageContent->preferredHeight(),
                  engine::RectOf(newest->messageContent->Object())->sizeDelta.y)
            << "bubble " << bubble << " holds its words";
        float used = 0;
        for (MessengerSlot* slot : chat.messengerSlotList)
            used += engine::RectOf(slot->Object())->sizeDelta.y;
        EXPECT_LE(used, room) << "bubble " << bubble << ": all kept bubbles fit the chat";
        ASSERT_TRUE(game.W().Tap("Canvas/Messenger/Next")) << game.W().LastInputError();
    }
    EXPECT_LT(chat.messengerSlotList.size(), MessengerManager::kMaxSlots)
        << "fewer long bubbles than short ones";
}

}  // namespace
}  // namespace storytest
