// The back gesture (Escape) in the library: it closes the panel on top, one per press,
// and does nothing where nothing can be closed.
#include <gtest/gtest.h>

#include "engine/ui/Input.h"
#include "library/BookDetailsManager.h"
#include "scenes/common/BackKey.h"
#include "tests/library/LibraryTestWorld.h"

namespace librarytest {
namespace {

using Game = LibraryTestWorld;

class BackKeyTest : public ::testing::Test {
  protected:
    BackKeyTest() {
        game.Catalogue({Book(1, "Moonlit")}, Game::Shelf(false, {"All"}, {1}));
        game.OpenLibrary();
        scenes::InstallBackKey(game.W().world());
    }
    void OpenBook() {
        game.Details().EnableBookDetailsPanel(true, 1);
        game.W().Step();
        ASSERT_TRUE(game.Active("Canvas/BookDetails"));
    }
    void Back() { game.W().PressKey(engine::Key::Escape); }

    Game game;
};

TEST_F(BackKeyTest, ClosesTheTopPanelOnePerPressAndNothingBelowIt) {
    game.prefs.SetInt("PlayerKey", 0);
    game.prefs.SetInt("bookProgress_Book1", 2);
    OpenBook();
    // No key for chapter 2: the key popup opens over the book page.
    ASSERT_TRUE(game.W().Tap("Canvas/BookDetails/Play")) << game.W().LastInputError();
    ASSERT_TRUE(game.Active("Canvas/NotEnoughItem/Card/Keys"));

    Back();
    EXPECT_FALSE(game.Active("Canvas/NotEnoughItem/Card"));
    EXPECT_TRUE(game.Active("Canvas/BookDetails")) << "only the popup on top closes";

    Back();
    EXPECT_FALSE(game.Active("Canvas/BookDetails"));
    EXPECT_EQ(game.W().world().ActiveSceneName(), scenes::kLibrarySceneName);

    // The shelves have nothing to close: the key changes nothing.
    Back();
    EXPECT_EQ(game.W().world().ActiveSceneName(), scenes::kLibrarySceneName);
    EXPECT_FALSE(game.Active("Canvas/BookDetails"));
}

TEST_F(BackKeyTest, OtherKeysAndTheKeyReleaseCloseNothing) {
    OpenBook();
    game.W().PressKey(engine::Key::Enter);
    game.W().GetInput().QueueKey({engine::Key::Escape, engine::KeyPhase::Up});
    game.W().Step();
    EXPECT_TRUE(game.Active("Canvas/BookDetails"));
}

}  // namespace
}  // namespace librarytest
