// The name prompt on the real gameplay scene: names of 2 to 25 text units are taken
// and saved for the book, others are refused with the invalid placeholder and the
// chapter keeps waiting; the random button suggests one of the authored names.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/ui/InputField.h"
#include "playerdata/PlayerPrefManager.h"
#include "story/PlayerNameManager.h"
#include "tests/characters/StageTestWorld.h"

namespace storytest {
namespace {

using stagetest::Row;
using stagetest::Say;

std::string Repeat(const std::string& unit, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += unit;
    return out;
}

class PlayerNameTest : public ::testing::Test {
  protected:
    void Play() {
        world = std::make_unique<stagetest::StageTestWorld>();
        world->WriteChapter({Row("inputplayername"), Say("narrator", "Hello @player")});
        world->Start();
        ASSERT_TRUE(world->Until([&] { return PanelOpen(); }));
    }
    bool PanelOpen() { return world->W().Find("Canvas/NamePrompt")->activeInHierarchy(); }
    void Type(const std::string& name) {
        ASSERT_TRUE(world->W().Tap("Canvas/NamePrompt/Card/Field")) << world->W().LastInputError();
        world->W().TypeText(name);
    }
    void Confirm() {
        ASSERT_TRUE(world->W().Tap("Canvas/NamePrompt/Card/Confirm"))
            << world->W().LastInputError();
    }
    std::string Placeholder() {
        return PlayerNameManager::instance->playerNameInputFieldPlaceHolder->text;
    }
    std::string Field() { return PlayerNameManager::instance->playerNameInputField->text(); }

    std::unique_ptr<stagetest::StageTestWorld> world;
};

TEST_F(PlayerNameTest, NamesOfTwoToTwentyFiveTextUnitsAreTakenOthersRefused) {
    struct Case {
        std::string name;
        bool taken;
    } cases[] = {
        {"A", false},
        {"Jo", true},
        {Repeat("a", 25), true},
        {Repeat("a", 26), false},
        {Repeat("é", 25), true},  // 50 bytes, 25 units
        {"😀", true},              // one emoji is two text units
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Play();
        EXPECT_EQ(Placeholder(), "Enter your name");
        Type(c.name);
        EXPECT_EQ(Field(), c.name);
        Confirm();
        if (!c.taken) {
            EXPECT_TRUE(PanelOpen());
            EXPECT_EQ(Field(), "") << "the refused name is emptied";
            EXPECT_EQ(Placeholder(), "Please enter a valid name");
            world->W().StepSeconds(2);
            EXPECT_FALSE(world->game.NextVisible()) << "the chapter waits for a valid name";
            continue;
        }
        EXPECT_FALSE(PanelOpen());
        ASSERT_TRUE(world->WaitForLine());
        EXPECT_EQ(world->game.LineText(), "Hello " + c.name);
        EXPECT_EQ(PlayerPrefManager::instance->ReadPlayerName(1), c.name);
        EXPECT_EQ(PlayerPrefManager::instance->ReadPlayerName(2), "Charlie")
            << "the name belongs to this book";
    }
}

TEST_F(PlayerNameTest, TheRandomButtonSuggestsAnAuthoredNameThatCanBeConfirmed) {
    Play();
    ASSERT_TRUE(world->W().Tap("Canvas/NamePrompt/Card/Random"));
    const auto& names = PlayerNameManager::instance->randomName;
    const std::string suggested = Field();
    EXPECT_NE(std::find(names.begin(), names.end(), suggested), names.end()) << suggested;
    Confirm();
    ASSERT_TRUE(world->WaitForLine());
    EXPECT_EQ(world->game.LineText(), "Hello " + suggested);
}

}  // namespace
}  // namespace storytest
