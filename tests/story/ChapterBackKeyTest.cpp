// The back gesture (Escape) over a chapter: it closes the panel on top, one per press
// (a popup before the settings under it, the history, the shop, a confirmation's
// cancel), and with nothing open it leaves the line where it is.
#include <gtest/gtest.h>

#include "engine/ui/Input.h"
#include "scenes/common/BackKey.h"
#include "tests/story/GameplayTestWorld.h"

namespace storytest {
namespace {

class ChapterBackKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.Play(R"({"command":"character","commandValue":"Ethan","content":"One."},)"
                  R"({"command":"character","commandValue":"Ethan","content":"Two."},)"
                  R"({"command":"character","commandValue":"Ethan","content":"Three."})");
        scenes::InstallBackKey(game.W().world());
        ASSERT_TRUE(game.WaitForLine());
    }
    void Open(const std::string& button) {
        ASSERT_TRUE(game.W().Tap(button)) << game.W().LastInputError();
        game.W().StepSeconds(0.5);  // popped in
    }
    void Back() { game.W().PressKey(engine::Key::Escape); }
    bool Active(const std::string& path) { return game.W().Find(path)->activeInHierarchy(); }
    GameplayTestWorld game;
};

TEST_F(ChapterBackKeyTest, ClosesTheSettingsAndTheirPopupsTopFirst) {
    Open("Canvas/TopBar/Settings");
    for (const char* popup : {"Reading", "Language", "Terms", "Verify"}) {
        SCOPED_TRACE(popup);
        Open(std::string("Canvas/Settings/Options/") + popup);
        const std::string path = std::string("Canvas/Settings") + popup;
        ASSERT_TRUE(Active(path));
        Back();
        EXPECT_FALSE(Active(path));
        EXPECT_TRUE(Active("Canvas/Settings")) << "only the popup on top closes";
    }
    Back();
    EXPECT_FALSE(Active("Canvas/Settings"));
    EXPECT_EQ(game.LineText(), "One.");
}

TEST_F(ChapterBackKeyTest, ClosesTheHistoryAndTheShopAndOtherwiseLeavesTheLine) {
    for (const char* opener : {"Canvas/TopBar/History", "Canvas/TopBar/Shop"}) {
        SCOPED_TRACE(opener);
        Open(opener);
        EXPECT_FALSE(game.W().Tap("Canvas/NextButton")) << "covered";
        Back();
        EXPECT_TRUE(game.W().Tap("Canvas/NextButton")) << game.W().LastInputError();
        ASSERT_TRUE(game.WaitForLine());
    }
    Back();
    game.W().StepSeconds(1);
    EXPECT_EQ(game.LineText(), "Three.") << "nothing to close: the key reads nothing on";
    EXPECT_TRUE(game.NextVisible());
}

}  // namespace
}  // namespace storytest
