// The language buttons of the settings screen in a small scene of their own: the
// mark follows the player's language, a tap changes and stores it, and labels of the
// scene follow.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "scenes/common/CoreManagers.h"
#include "scenes/common/Widgets.h"
#include "story/LanguageDisplay.h"
#include "story/LanguageManager.h"
#include "story/LanguageSettingsSlot.h"
#include "tests/story/GameplayTestWorld.h"

namespace storytest {
namespace {

using namespace engine;

constexpr int kSlots = 3;  // English, Portuguese, Spanish

// A language list as a settings screen lays it out: one button per language with a
// mark, and a heading from the text table. The list sits on a panel that starts
// hidden when `hidden` is set.
void BuildLanguageList(GameObject& root, bool hidden) {
    scenes::AddCoreManagers(root);
    GameObject* canvas = root.AddChild("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = scenes::AddFill(*canvas, "Languages");
    Text* heading = scenes::AddLabel(*panel, "Heading", "", {40});
    heading->Object().AddComponent<LanguageDisplay>()->queryKey = "Settings_Language";
    for (int i = 0; i < kSlots; ++i) {
        Button* button =
            scenes::AddButton(*panel, "Language" + std::to_string(i), "UI/button_secondary.png", "",
                              scenes::palette::kCream, 100, 200 + i * 200.0f, 600, 150);
        auto* slot = button->Object().AddComponent<LanguageSettingsSlot>();
        slot->languageIndex = i;
        GameObject* mark = scenes::AddBox(button->Object(), "Selected", 520, 40, 60, 60);
        scenes::AddImage(*mark, "UI/Icons/star.png")->raycastTarget = false;
        slot->selectedImage = mark;
        WeakRef<LanguageSettingsSlot> weak(slot);
        button->onClick.AddListener([weak] {
            if (weak) weak->ButtonChangeLanguageIndex();
        });
    }
    if (hidden) panel->SetActive(false);
}

class LanguageSettingsSlotTest : public ::testing::Test {
  protected:
    HeadlessWorld& Start(bool hidden = false) {
        HeadlessOptions options;
        options.contentRoot = game.folder.Path();
        options.prefs = &game.prefs;
        game.headless = std::make_unique<HeadlessWorld>(options);
        game.headless->RegisterScene(
            "Languages", [hidden](GameObject& root) { BuildLanguageList(root, hidden); });
        game.headless->LoadScene("Languages");
        return *game.headless;
    }
    std::string Path(int i) { return "Canvas/Languages/Language" + std::to_string(i); }
    // The slots whose mark shows.
    std::vector<int> Marked() {
        std::vector<int> marked;
        for (int i = 0; i < kSlots; ++i)
            if (game.W().Find(Path(i) + "/Selected")->activeSelf()) marked.push_back(i);
        return marked;
    }
    std::string Heading() { return game.W().Widget<Text>("Canvas/Languages/Heading")->text; }

    GameplayTestWorld game;
};

TEST_F(LanguageSettingsSlotTest, TheMarkFollowsTheLanguageAndATapChangesAndStoresIt) {
    game.prefs.SetInt("LanguageIndex", 2);
    auto& w = Start();
    EXPECT_EQ(Marked(), std::vector<int>{2});
    EXPECT_EQ(Heading(), "Idioma");

    ASSERT_TRUE(w.Tap(Path(0))) << w.LastInputError();
    EXPECT_EQ(Marked(), std::vector<int>{0}) << "every button moves its mark";
    EXPECT_EQ(LanguageManager::instance->ReadLangIndex(), 0);
    EXPECT_EQ(game.prefs.GetInt("LanguageIndex", -1), 0);
    EXPECT_EQ(Heading(), "Language");

    ASSERT_TRUE(w.Tap(Path(0)));
    EXPECT_EQ(Marked(), std::vector<int>{0}) << "the chosen language again changes nothing";

    // A change made elsewhere (the debug console) moves the marks too.
    LanguageManager::instance->ChangeLangIndex(1);
    EXPECT_EQ(Marked(), std::vector<int>{1});
}

TEST_F(LanguageSettingsSlotTest, AListOpenedAfterAChangeAndARemovedButtonKeepUp) {
    game.prefs.SetInt("LanguageIndex", 0);
    auto& w = Start(/*hidden=*/true);
    LanguageManager::instance->ChangeLangIndex(2);
    w.Find("Canvas/Languages")->SetActive(true);
    w.Step();
    EXPECT_EQ(Marked(), std::vector<int>{2}) << "a list first shown later marks the language";

    // A destroyed button no longer listens; the others still do.
    w.world().Destroy(w.Find(Path(2)));
    w.Step();
    ASSERT_TRUE(w.Tap(Path(1)));
    EXPECT_FALSE(w.Find(Path(0) + "/Selected")->activeSelf());
    EXPECT_TRUE(w.Find(Path(1) + "/Selected")->activeSelf());
}

}  // namespace
}  // namespace storytest
