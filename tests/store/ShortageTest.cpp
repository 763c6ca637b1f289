// Every shortage in a chapter leads to the shop: a paid choice and a paid chat reply
// with too few gems open the gem popup and keep the options open; from the popup the
// shop opens at the gems, a pack bought there pays for the option on return.
#include <gtest/gtest.h>

#include "scenes/gameplay/ChoicePanel.h"
#include "scenes/gameplay/Messenger.h"
#include "story/ChoiceManager.h"
#include "story/MessengerManager.h"
#include "tests/store/StoreTestWorld.h"
#include "tests/story/GameplayTestWorld.h"

namespace storetest {
namespace {

// A free option jumps to "w" and one for 25 gems to "k". The completechapter before the "k" tag
// keeps the free branch from running on into the paid one, so the line shown tells which option
// was taken.
const std::string kPaidChoice =
    R"([{"command":"choiceq","commandValue":"Ethan","content":"Well?"},
        {"command":"choice","commandValue":"0","content":"Wait","choiceJumpTag":"w","itemTag":"c1"},
        {"command":"choice","commandValue":"25","content":"Kiss","choiceJumpTag":"k","itemTag":"c2"},
        {"command":"tag","content":"w"},{"command":"narrator","commandValue":"narrator","content":"Waited."},
        {"command":"completechapter"},
        {"command":"tag","content":"k"},{"command":"narrator","commandValue":"narrator","content":"Kissed."},
        {"command":"completechapter"}])";

// The message "Hi" comes first and then two replies, one free and one for 15 gems. Both jump to
// the same tag, as the test ends at the shortage.
const std::string kPaidReply =
    R"([{"command":"messenger","commandValue":"start","content":"Mia"},
        {"command":"character","commandValue":"Mia","content":"Hi"},
        {"command":"choice","commandValue":"0","content":"Hey","choiceJumpTag":"a","itemTag":"r1"},
        {"command":"choice","commandValue":"15","content":"Call me","choiceJumpTag":"a","itemTag":"r2"},
        {"command":"tag","content":"a"},{"command":"messenger","commandValue":"end"},
        {"command":"completechapter"}])";

class ShortageTest : public ::testing::Test {
  protected:
    // The gameplay scene on `chapter`, with the store on its own data folder.
    void Play(const std::string& chapter, int32_t gems) {
        // The store's files have to be in the folder before PurchaseStandIn::Open() below is
        // pointed at it.
        WriteStoreContent(game.folder.Path());
        game.WriteBook(1, {chapter});
        game.prefs.SetInt("PlayerGem", gems);
        engine::HeadlessOptions o;
        o.contentRoot = game.folder.Path();
        o.prefs = &game.prefs;
        // The world is made here so that the purchase service and the scene can be registered
        // before game.Start() runs the chapter.
        game.headless = std::make_unique<engine::HeadlessWorld>(o);
        store =
            engine::PurchaseStandIn::Open(data.Path(), engine::ContentFolder(game.folder.Path()));
        // The world gets a plain pointer; the fixture's `store` keeps ownership and has to outlast
        // the world's use of it.
        game.headless->world().services.purchases = store.get();
        game.headless->RegisterScene(std::string(scenes::kGameplaySceneName),
                                     scenes::BuildGameplayScene);
        game.Start(1, 1);
    }
    // Needs both the popup itself and the panel for the asked item to be active, so a popup opened
    // for the wrong item does not pass.
    bool PopupShown(bool gems) {
        PopupNotEnoughItem& popup = *PopupNotEnoughItem::instance;
        return popup.notEnoughItemPanel->activeSelf() &&
               (gems ? popup.notEnoughGemPanel : popup.notEnoughKeyPanel)->activeSelf();
    }
    int32_t Gems() { return game.prefs.GetInt("PlayerGem", -1); }
    // Members are destroyed in reverse order, `store` before `game`. Quitting here ends the game
    // while the store still exists.
    void TearDown() override { game.Quit(); }

    storytest::GameplayTestWorld game;
    enginetest::TempFolder data;
    std::unique_ptr<engine::PurchaseStandIn> store;
};

TEST_F(ShortageTest, APaidChoiceShortOfGemsLeadsToTheShopAndIsBoughtOnReturn) {
    Play(kPaidChoice, 10);
    auto& choices = *ChoiceManager::instance;
    ASSERT_TRUE(game.W().FastForwardUntil([&] { return choices.IsWaitingForSelection(); }, 10));
    // Slots count from 0, so slot 1 is the option for 25 gems, which 10 gems cannot pay.
    ASSERT_TRUE(game.W().Tap(scenes::ChoiceSlotPath(1)));
    EXPECT_TRUE(PopupShown(true));
    EXPECT_TRUE(choices.IsWaitingForSelection()) << "the options stay open";
    EXPECT_EQ(Gems(), 10);

    ASSERT_TRUE(game.W().Tap("Canvas/NotEnoughItem/Card/Shop")) << game.W().LastInputError();
    EXPECT_FALSE(PopupShown(true));
    ASSERT_TRUE(ShopManager::instance->shopPanel->activeSelf());
    game.W().Step(2);
    ASSERT_TRUE(game.W().Tap(StoreTestWorld::TilePath("gems_small") + "/Buy"))
        << game.W().LastInputError();
    // The purchase does not finish within the tap: the payment sheet has to reach its question
    // before its own Buy button can be used.
    ASSERT_TRUE(game.W().FastForwardUntil([&] { return store->Sheet()->IsAsking(); }, 5));
    ASSERT_TRUE(game.W().Tap("PaymentSheet/Sheet/Buy"));
    game.W().FastForward(1);
    // The 10 gems from the start plus the pack's 100. The popup and the purchase have not spent
    // anything on the option.
    EXPECT_EQ(Gems(), 110);
    EXPECT_EQ(game.W().Find("Canvas/TopBar/Gems/Count")->GetComponent<engine::Text>()->text, "110");
    ASSERT_TRUE(game.W().Tap("Canvas/Shop/Header/Close"));

    // The same slot is tapped again without replaying the chapter. This time it is paid, 110 less
    // 25 is 85, and the story jumps to the paid branch.
    ASSERT_TRUE(game.W().Tap(scenes::ChoiceSlotPath(1))) << game.W().LastInputError();
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.LineText(), "Kissed.");
    EXPECT_EQ(Gems(), 85);
}

TEST_F(ShortageTest, APaidReplyShortOfGemsOpensThePopupAndKeepsTheReplies) {
    Play(kPaidReply, 5);
    auto& chat = *MessengerManager::instance;
    ASSERT_TRUE(game.W().FastForwardUntil([&] { return chat.IsWaitingForTap(); }, 10));
    // The replies come up after the message has been tapped on.
    ASSERT_TRUE(game.W().Tap(scenes::kMessengerNextPath));
    ASSERT_TRUE(game.W().FastForwardUntil([&] { return chat.IsWaitingForReply(); }, 10));
    // Reply 1 is the one for 15 gems. With 5 in hand nothing may be spent and the chat must go on
    // waiting, so the free reply can still be chosen.
    ASSERT_TRUE(game.W().Tap(scenes::MessengerReplyPath(1))) << game.W().LastInputError();
    EXPECT_TRUE(PopupShown(true));
    EXPECT_TRUE(chat.IsWaitingForReply());
    EXPECT_EQ(Gems(), 5);
}

}  // namespace
}  // namespace storetest
