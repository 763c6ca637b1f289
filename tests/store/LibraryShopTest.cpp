// The shop as the library's shop page: the wallet pills open it at their section, a
// locked chapter without keys opens the key popup on the book page, and its shop
// button leaves the book page for the shop page at the gems, where a pack bought
// shows on the library's top bar.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRuntime.h"
#include "tests/library/LibraryTestWorld.h"
#include "tests/store/StoreTestWorld.h"

namespace storetest {
namespace {

class LibraryShopTest : public ::testing::Test {
  protected:
    void Open() {
        WriteStoreFiles(game.folder.Path());
        store =
            engine::PurchaseStandIn::Open(data.Path(), engine::ContentFolder(game.folder.Path()));
        game.W().world().services.purchases = store.get();
        game.OpenLibrary();
        ASSERT_TRUE(game.W().FastForwardUntil(
            [] { return IAPStoreController::instance->iapStoreControllerInitialized; }, 10));
    }
    float HeaderTop(const char* header) {
        engine::UiRuntime::Of(game.W().world())->RunLayout();
        return engine::RectOf(*game.Find(std::string("Canvas/Pages/Shop/List/Content/") + header))
            ->WorldRect()
            .yMax();
    }
    ShopManager& Shop() { return *ShopManager::instance; }

    librarytest::LibraryTestWorld game;
    enginetest::TempFolder data;
    std::unique_ptr<engine::PurchaseStandIn> store;
    void TearDown() override { game.Quit(); }
};

TEST_F(LibraryShopTest, TheWalletPillsOpenTheShopPageAtTheirSection) {
    Open();
    ASSERT_TRUE(game.W().Tap("Canvas/TopBar/Gems")) << game.W().LastInputError();
    EXPECT_EQ(game.Library().currentPageIndex, LibraryManager::kShopPage);
    ASSERT_TRUE(game.Active("Canvas/Pages/Shop"));
    game.W().Step(2);
    const float listTop = HeaderTop("GemHeader");
    ASSERT_TRUE(game.W().Tap("Canvas/NavBar/Library"));
    EXPECT_FALSE(game.Active("Canvas/Pages/Shop"));
    ASSERT_TRUE(game.W().Tap("Canvas/TopBar/Keys"));
    game.W().Step(2);
    EXPECT_NEAR(HeaderTop("KeyHeader"), listTop, 1);
    EXPECT_FALSE(game.Find("Canvas/Pages/Shop/Header/Close")) << "the navigation leaves the page";
}

TEST_F(LibraryShopTest, NoKeyForALockedChapterLeadsFromTheBookPageToTheShopAtTheGems) {
    game.prefs.SetInt("PlayerKey", 0);
    game.prefs.SetInt("bookProgress_Book1", 2);
    Open();
    game.Details().EnableBookDetailsPanel(true, 1);
    game.Details().ChapterSelected(2);
    game.Details().ButtonStartReading();
    ASSERT_TRUE(game.Active("Canvas/NotEnoughItem/Card/Keys"));
    EXPECT_FALSE(game.Active("Canvas/NotEnoughItem/Card/Gems"));
    Shop().shopScrollContent->anchoredPosition = {0, 700};

    ASSERT_TRUE(game.W().Tap("Canvas/NotEnoughItem/Card/Shop")) << game.W().LastInputError();
    EXPECT_FALSE(game.Active("Canvas/NotEnoughItem"));
    EXPECT_FALSE(game.Active("Canvas/BookDetails")) << "the book page is left";
    EXPECT_EQ(game.Library().currentPageIndex, LibraryManager::kShopPage);
    EXPECT_TRUE(game.Active("Canvas/Pages/Shop"));
    EXPECT_EQ(Shop().shopScrollContent->anchoredPosition.y, 0) << "at the gems, not the keys";

    // A key pack bought there shows on the library's top bar.
    ASSERT_TRUE(game.W().Tap("Canvas/Pages/Shop/Tabs/Keys"));
    ASSERT_TRUE(game.W().Tap("Canvas/Pages/Shop/List/Content/Keys/keys_small/Buy"))
        << game.W().LastInputError();
    ASSERT_TRUE(game.W().FastForwardUntil([&] { return store->Sheet()->IsAsking(); }, 5));
    ASSERT_TRUE(game.W().Tap("PaymentSheet/Sheet/Buy"));
    game.W().FastForward(1);
    EXPECT_EQ(game.TextOf("Canvas/TopBar/Keys/Count"), "5");
}

}  // namespace
}  // namespace storetest
