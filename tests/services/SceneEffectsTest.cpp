// Every button and popup panel of the real library and chapter screens has the game's
// feel, because the shared builders give it: a button that shrinks while held and
// clicks, a panel that pops in. The full-screen "tap anywhere" areas go without.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "services/ScrollRectSnapper.h"
#include "services/UIEffectButtonExpand.h"
#include "services/UIEffectEnableExpand.h"
#include "services/UIEffectSound.h"
#include "tests/library/LibraryTestWorld.h"
#include "tests/story/GameplayTestWorld.h"

namespace {

using engine::GameObject;

void Collect(GameObject& object, std::vector<GameObject*>& buttons) {
    if (object.GetComponent<engine::Button>()) buttons.push_back(&object);
    for (const auto& child : object.Children()) Collect(*child, buttons);
}

std::vector<GameObject*> ButtonsOf(engine::HeadlessWorld& w) {
    std::vector<GameObject*> buttons;
    Collect(w.world().SceneRoot(), buttons);
    return buttons;
}

// Buttons that are the whole screen (a tap anywhere reads on, or closes the panel over
// it) or that make their own sounds (a choice clicks, chimes or refuses by itself).
const std::set<std::string> kTapAnywhere = {"NextButton", "Next", "TapToStart", "Backdrop"};
const std::set<std::string> kOwnSounds = {"Slot0", "Slot1", "Slot2", "Slot3"};

void ExpectEffects(engine::HeadlessWorld& w, const char* scene) {
    const std::vector<GameObject*> buttons = ButtonsOf(w);
    ASSERT_GT(buttons.size(), 5u) << scene;
    for (GameObject* b : buttons) {
        if (kTapAnywhere.contains(b->Name())) continue;
        EXPECT_NE(b->GetComponent<UIEffectButtonExpand>(), nullptr)
            << scene << ": " << b->Path() << " does not shrink when pressed";
        if (kOwnSounds.contains(b->Name())) continue;
        EXPECT_NE(b->GetComponent<UIEffectSound>(), nullptr)
            << scene << ": " << b->Path() << " does not click";
    }
}

TEST(SceneEffectsTest, EveryButtonOfTheLibraryShrinksAndClicksAndItsPopupsPopIn) {
    librarytest::LibraryTestWorld game;
    game.Catalogue({librarytest::Book(1, "Moonlit"), librarytest::Book(2, "Royal")},
                   librarytest::LibraryTestWorld::Shelf(true, {"Top"}, {1, 2}) + ", " +
                       librarytest::LibraryTestWorld::Shelf(false, {"All"}, {1, 2}));
    engine::HeadlessWorld& w = game.OpenLibrary();
    ExpectEffects(w, "library");
    for (const char* panel : {"Canvas/TutorialOffer/Panel", "Canvas/RestartDialog/Panel"})
        EXPECT_NE(w.Find(panel)->GetComponent<UIEffectEnableExpand>(), nullptr) << panel;
    auto* banners =
        w.Find("Canvas/LibraryPage/Viewport/Content/Shelf1")->GetComponent<ScrollRectSnapper>();
    ASSERT_NE(banners, nullptr) << "the banner shelf turns pages";
    EXPECT_EQ(banners->contentElementCount, 2);
}

TEST(SceneEffectsTest, EveryButtonOfAChapterShrinksAndClicksAndItsPopupsPopIn) {
    storytest::GameplayTestWorld game;
    engine::HeadlessWorld& w = game.Play(R"({"command":"narrator","content":"Hello"})");
    ExpectEffects(w, "chapter");
    for (const char* panel : {"Canvas/ChapterEnd/Panel", "Canvas/ChapterError/Panel"})
        EXPECT_NE(w.Find(panel)->GetComponent<UIEffectEnableExpand>(), nullptr) << panel;
}

}  // namespace
