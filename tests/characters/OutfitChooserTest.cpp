// The heroine's outfit chooser on the real gameplay scene: prices paid once per
// chapter, gem shortage (with its popup), the stage reading the stored choices, the skin prefix,
// the attachment block and the rows that jump on the stored choices.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "characters/PlayerChooseOutfitManager.h"
#include "engine/ui/Text.h"
#include "playerdata/DataInventory.h"
#include "playerdata/PlayerPrefManager.h"
#include "tests/characters/StageTestWorld.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"

namespace stagetest {
namespace {

// A chooser row with every field it reads.
std::string Option(const std::string& command, const std::string& price, const std::string& emotion,
                   const std::string& content, const std::string& slot = "",
                   const std::string& jump = "") {
    // The fields carry chooser data: commandValue is the price, emotion the binding tag and
    // content the outfit name. Option("playerchooseoutfit", "20", "look", "skin2") offers "skin2"
    // for 20 gems and binds it to "look". The texts are joined without escaping, so they must not
    // contain quotes or backslashes.
    std::string row = "{\"command\":\"" + command + "\",\"commandValue\":\"" + price +
                      "\",\"emotion\":\"" + emotion + "\",\"content\":\"" + content + "\"";
    // Left out when empty, so the row looks like one that never had the field.
    if (!slot.empty()) row += ",\"itemTag\":\"" + slot + "\"";
    if (!jump.empty()) row += ",\"choiceJumpTag\":\"" + jump + "\"";
    return row + "}";
}
// Marks a place in the chapter; a jump row finds it by this name.
std::string Tag(const std::string& name) {
    return "{\"command\":\"tag\",\"content\":\"" + name + "\"}";
}
// Jumps whatever the stored choices are, unlike the outfitjump and skinjump rows.
std::string Jump(const std::string& tag) {
    return "{\"command\":\"jump\",\"content\":\"" + tag + "\"}";
}

class OutfitChooserTest : public ::testing::Test {
  protected:
    // The accessors fetch the singleton at each call. Several tests start the game more than once,
    // and a pointer kept from the first start could outlive its manager.
    PlayerChooseOutfitManager& Chooser() { return *PlayerChooseOutfitManager::instance; }
    PlayerPrefManager& Prefs() { return *PlayerPrefManager::instance; }
    int32_t Gems() { return DataInventory::instance->ReadGemCount(); }
    bool WaitForChooser() {
        // Both conditions are needed: the chooser has to be open for input, and no slide may still
        // be running when the test taps.
        return world.Until(
            [&] { return Chooser().IsWaitingForPlayer() && !world.Stage().isCharacterPanning; });
    }
    bool PanelShown() { return Chooser().chooseOutfitPanel->activeSelf(); }
    std::string IndexText() { return Chooser().outfitIndexText->text; }
    std::string OptionName() { return Chooser().optionNameText->text; }
    std::string PreviewSkin() {
        // The preview figure goes away with the panel, so its absence gives a text to compare
        // instead of a null access.
        return Chooser().playerSpine ? Chooser().playerSpine->CurrentSkin() : "<none>";
    }
    void Tap(const std::string& widget) {
        EXPECT_TRUE(world.W().Tap("Canvas/OutfitChooser/" + widget)) << world.W().LastInputError();
    }

    StageTestWorld world;
};

// Three outfits priced 0, 20 and 20 under the binding tag "look"; then the heroine
// dressed by that tag.
std::vector<std::string> ThreeOutfits() {
    // The spawn is row 0, so the options are rows 1 to 3. The outfit row names the tag "look" and
    // not an outfit, so what she wears depends on the choice that was confirmed.
    return {Spawn("player", 1),
            Option("playerchooseoutfit", "0", "look", "casual"),
            Option("playerchooseoutfit", "20", "look", "skin2casual"),
            Option("playerchooseoutfit", "20", "look", "skin2"),
            Row("characteroutfit", "player", "", "look"),
            Say("player", "Dressed.")};
}

TEST_F(OutfitChooserTest, PaidOnceInAChapterAndFreeOnReplay) {
    world.WriteChapter(ThreeOutfits());
    // The third outfit was bought in this chapter before.
    world.game.Start(1, 1);
    // Written between two starts: the first brings up the managers that store it, and the second
    // opens the chooser, which works out its prices from what is stored by then.
    Prefs().SavePurchasedOutfit(1, 1, "skin2");
    // Adding the difference sets the wallet to exactly 50, whatever it held before.
    DataInventory::instance->AddGem(50 - Gems());
    world.game.Start(1, 1);
    ASSERT_TRUE(WaitForChooser());
    EXPECT_TRUE(PanelShown());
    // Premium follows the price in the row, not the price to pay. The third option costs 20 in its
    // row, so it stays premium although its price is 0 after the earlier purchase.
    EXPECT_EQ(Chooser().itemIsPremiumList, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(Chooser().itemPriceList, (std::vector<int32_t>{0, 20, 0}));
    // Rows count from 0, and the spawn is row 0.
    EXPECT_EQ(Chooser().OptionRows(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(IndexText(), "(1/3)");
    EXPECT_EQ(OptionName(), "Tee and jeans") << "the name a player reads comes from the texts";
    EXPECT_FALSE(Chooser().costLabelObj->activeSelf());
    EXPECT_EQ(PreviewSkin(), "casual");
    EXPECT_EQ(Chooser().playerSpine->CurrentAnimation(), "happy");

    Tap("Previous");
    EXPECT_EQ(IndexText(), "(3/3)") << "paging back from the first wraps to the last";
    EXPECT_FALSE(Chooser().costLabelObj->activeSelf()) << "bought before: nothing to pay";
    Tap("Previous");
    EXPECT_EQ(IndexText(), "(2/3)");
    EXPECT_EQ(OptionName(), "Skin2casual") << "a name the texts lack is its art name, readable";
    EXPECT_EQ(PreviewSkin(), "skin2casual");
    EXPECT_TRUE(Chooser().costLabelObj->activeSelf());
    EXPECT_EQ(Chooser().costText->text, "20");

    // Confirming takes the 20 gems, 50 - 20 = 30, records the purchase for this book and chapter,
    // and binds "look" to the outfit.
    Tap("Card/Confirm");
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Gems(), 30);
    EXPECT_TRUE(Prefs().ReadPurchasedOutfit(1, 1, "skin2casual"));
    EXPECT_EQ(Prefs().ReadPlayerOutfitBinding(1, "look"), "skin2casual");
    EXPECT_FALSE(Chooser().playerSpineObj) << "the preview goes with the panel";
    EXPECT_EQ(world.TapThrough(), "Dressed.");
    EXPECT_EQ(world.Skeleton("player")->CurrentSkin(), "skin2casual")
        << "the stage dresses her by the binding";

    // Replaying the chapter: the bought outfit costs nothing now.
    Prefs().ResetBookChapterProgress(1, 1);
    // The reset above clears the progress but not the purchases, so the chapter opens at its first
    // row with both premium outfits paid for.
    world.game.Start(1, 1);
    ASSERT_TRUE(WaitForChooser());
    EXPECT_EQ(Chooser().itemPriceList, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(Chooser().itemIsPremiumList, (std::vector<bool>{false, true, true}))
        << "still premium";
    Tap("Next");
    Tap("Card/Confirm");
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Gems(), 30);
}

// An option may name its outfit by a binding tag: it is priced, paid and recorded under
// the bound name, so once bought it is free whenever the chapter offers it again.
TEST_F(OutfitChooserTest, AnOptionNamedByABindingTagIsBoughtOnlyOnce) {
    // The second option is called "gala", which the row before it binds to "skin2casual". Had the
    // purchase been recorded as "gala", a look-up by the bound name would miss it and charge
    // again.
    world.WriteChapter({Spawn("player", 1), Row("bindoutfittag", "", "gala", "skin2casual"),
                        Option("playerchooseoutfit", "0", "look", "casual"),
                        Option("playerchooseoutfit", "20", "look", "gala"),
                        Row("characteroutfit", "player", "", "look"), Say("player", "Dressed.")});
    world.game.Start(1, 1);
    // Set once, outside the loop, so the wallet carries over: 50 - 20 = 30 in the first play and
    // 30 - 0 = 30 in the second.
    DataInventory::instance->AddGem(50 - Gems());
    for (int32_t play : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "play " << play);
        Prefs().ResetBookChapterProgress(1, 1);
        world.game.Start(1, 1);
        ASSERT_TRUE(WaitForChooser());
        // The list already holds the bound name, which is what the price check and the purchase
        // record work with.
        EXPECT_EQ(Chooser().itemNameList, (std::vector<std::string>{"casual", "skin2casual"}));
        EXPECT_EQ(Chooser().itemPriceList, (std::vector<int32_t>{0, play == 1 ? 20 : 0}));
        Tap("Next");
        Tap("Card/Confirm");
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(Gems(), 30) << "paid the first time only";
        EXPECT_TRUE(Prefs().ReadPurchasedOutfit(1, 1, "skin2casual"));
        EXPECT_EQ(world.TapThrough(), "Dressed.");
        EXPECT_EQ(world.Skeleton("player")->CurrentSkin(), "skin2casual");
    }
}

// A negative price is an authoring mistake, never a payment to the player: the option
// is free, with one warning naming the row. And a free option needs no gems, even
// when the wallet holds a count below zero (left by an older build or an edit).
TEST_F(OutfitChooserTest, ANegativePriceIsFreeAndAFreeOptionNeedsNoGems) {
    // The value -2147483648 is the smallest 32-bit integer and has no positive counterpart in that
    // type, so code that flipped the sign of a price would break on it.
    struct Case {
        const char* price;
        int32_t gems;
        bool warned;
    };
    for (const Case& c :
         {Case{"-100000", 40, true}, Case{"-2147483648", 40, true}, Case{"0", -5, false}}) {
        SCOPED_TRACE(::testing::Message() << c.price << " with " << c.gems << " gems");
        StageTestWorld caseWorld;
        // Written straight into the preferences before the start, so the wallet holds this count
        // from its first reading.
        caseWorld.game.prefs.SetInt("PlayerGem", c.gems);
        caseWorld.WriteChapter(
            {Spawn("player", 1), Option("playerchooseoutfit", c.price, "look", "skin2"),
             Row("characteroutfit", "player", "", "look"), Say("player", "Dressed.")});
        caseWorld.Start();
        auto& chooser = *PlayerChooseOutfitManager::instance;
        ASSERT_TRUE(caseWorld.Until([&] { return chooser.IsWaitingForPlayer(); }));
        EXPECT_EQ(chooser.itemPriceList, (std::vector<int32_t>{0}));
        // A negative price counts as 0 here too, so the option is not premium and shows no cost
        // label.
        EXPECT_EQ(chooser.itemIsPremiumList, (std::vector<bool>{false}));
        EXPECT_FALSE(chooser.costLabelObj->activeSelf());
        const std::string warning = std::string(
                                        "PlayerChooseOutfitManager: row 1 "
                                        "(playerchooseoutfit): price \"") +
                                    c.price + "\" is below 0, the option is free";
        // The count is exact: a second warning for the same row would fail, and so would one for a
        // plain price of 0.
        EXPECT_EQ(caseWorld.W().Logs().Count(warning), c.warned ? 1 : 0);

        ASSERT_TRUE(caseWorld.W().Tap("Canvas/OutfitChooser/Card/Confirm"));
        EXPECT_FALSE(chooser.chooseOutfitPanel->activeSelf());
        // With -5 gems and a price of 0, a bare test for enough gems would refuse, since -5 is
        // less than 0. A free option has to skip that test and leave the count as it is.
        EXPECT_EQ(caseWorld.game.prefs.GetInt("PlayerGem", 0), c.gems) << "nothing paid either way";
        EXPECT_EQ(PlayerPrefManager::instance->ReadPlayerOutfitBinding(1, "look"), "skin2");
        EXPECT_EQ(caseWorld.TapThrough(), "Dressed.");
    }
}

TEST_F(OutfitChooserTest, ShortOfGemsNothingIsStoredAndTheChooserStaysOpen) {
    world.WriteChapter(ThreeOutfits());
    world.game.Start(1, 1);
    // 15 gems pay for the free outfit but not for one at 20.
    DataInventory::instance->AddGem(15 - Gems());
    world.game.Start(1, 1);
    ASSERT_TRUE(WaitForChooser());
    Tap("Next");
    Tap("Card/Confirm");
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(IndexText(), "(2/3)") << "stays on the same option";
    EXPECT_EQ(Gems(), 15);
    EXPECT_FALSE(Prefs().ReadPurchasedOutfit(1, 1, "skin2casual"));
    // A tag without a binding reads back as itself, so "look" here means that nothing was stored.
    EXPECT_EQ(Prefs().ReadPlayerOutfitBinding(1, "look"), "look") << "nothing bound";
    // The shortage popup offers the shop; closed, the chooser is there as it was.
    EXPECT_TRUE(world.W().Find("Canvas/NotEnoughItem/Card/Gems")->activeInHierarchy());
    ASSERT_TRUE(world.W().Tap("Canvas/NotEnoughItem/Card/Close")) << world.W().LastInputError();

    // The free one still goes through (and pays 0).
    Tap("Previous");
    Tap("Card/Confirm");
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Gems(), 15);
    // A free outfit is recorded as bought as well, although it cost nothing.
    EXPECT_TRUE(Prefs().ReadPurchasedOutfit(1, 1, "casual"));
    EXPECT_EQ(world.TapThrough(), "Dressed.");
    EXPECT_EQ(world.Skeleton("player")->CurrentSkin(), "casual");
}

TEST_F(OutfitChooserTest, ASkinBlockPreviewsWithoutPrefixAndSavesTheShownOne) {
    // In a skin row the emotion field holds the prefix to store, and content names the skin shown
    // in the preview. The second option stores "skin2" and previews "skin2casual".
    world.WriteChapter({Spawn("player", 1), Option("playerskin", "", "skin1", "skin1"),
                        Option("playerskin", "", "skin2", "skin2casual"),
                        Row("characteroutfit", "player", "", "casual"),
                        Say("player", "New look.")});
    world.game.Start(1, 1);
    // A prefix left from an earlier choice; opening the block has to clear it, or it would be put
    // in front of the preview skins.
    Prefs().SaveSkinPrefix(1, "old");
    world.game.Start(1, 1);
    ASSERT_TRUE(WaitForChooser());
    EXPECT_EQ(Prefs().ReadSkinPrefix(1), "") << "no prefix while choosing";
    EXPECT_EQ(Chooser().chooseModeText->text, "Choose your look");
    EXPECT_EQ(PreviewSkin(), "skin1");
    Tap("Next");
    EXPECT_EQ(PreviewSkin(), "skin2casual");
    // Read and not set, because a skin has no price and the count just has to stay the same.
    const int32_t gems = Gems();
    Tap("Card/Confirm");
    EXPECT_EQ(Prefs().ReadSkinPrefix(1), "skin2");
    EXPECT_EQ(Gems(), gems);
    EXPECT_FALSE(Prefs().ReadPurchasedOutfit(1, 1, "skin2")) << "a skin is never bought";
    EXPECT_EQ(world.TapThrough(), "New look.");
    // The stage joins the stored "skin2" with the row's "casual". The preview showed the same
    // skin, though it took the name whole from its row.
    EXPECT_EQ(world.Skeleton("player")->CurrentSkin(), "skin2casual") << "prefix + outfit";
}

TEST_F(OutfitChooserTest, AnAttachmentBlockBindsTheHairstyleTheStagePutsOn) {
    // The base model row is no option: it says what the preview wears while hairstyles are
    // compared. Its "base" goes through the binding and becomes "casual_top". The last field of an
    // option row names the slot to fill.
    world.WriteChapter({Spawn("player", 1), Row("bindoutfittag", "", "base", "casual_top"),
                        Option("2playerchooseattachmentbasemodel", "", "", "base"),
                        Option("2playerchooseattachment", "0", "hairstyle", "long", "hair"),
                        Option("2playerchooseattachment", "5", "hairstyle", "bob", "hair"),
                        Row("2characterattachment", "player", "hair", "hairstyle"),
                        Say("player", "Bob it is.")});
    world.game.Start(1, 1);
    DataInventory::instance->AddGem(10 - Gems());
    world.game.Start(1, 1);
    ASSERT_TRUE(WaitForChooser());
    EXPECT_EQ(Chooser().outfitPreviewList, (std::vector<std::string>{"casual_top"}));
    EXPECT_EQ(Chooser().playerSpine->SlotAttachment("outfit"), "casual_top");
    // The first option is put on as soon as the panel opens, before anything is tapped.
    EXPECT_EQ(Chooser().playerSpine->SlotAttachment("hair"), "long");
    Tap("Next");
    EXPECT_EQ(Chooser().playerSpine->SlotAttachment("hair"), "bob");
    EXPECT_EQ(Chooser().playerSpine->SlotAttachment("hair_top"), "bob");
    Tap("Card/Confirm");
    // The second hairstyle costs 5, so 10 - 5 = 5 gems are left.
    EXPECT_EQ(Gems(), 5);
    EXPECT_EQ(Prefs().ReadPlayerOutfitBinding(1, "hairstyle"), "bob");
    EXPECT_EQ(world.TapThrough(), "Bob it is.");
    // The row on the stage names the tag "hairstyle", which now resolves to "bob".
    EXPECT_EQ(world.Attachment("player", "hair"), "bob");
    EXPECT_EQ(world.Attachment("player", "hair_top"), "bob");
}

// Each case stores a choice, or none, and then meets one conditional jump. The first line shown
// tells which way it went.
TEST_F(OutfitChooserTest, TheJumpRowsReadTheStoredChoices) {
    struct Case {
        const char* name;
        std::vector<std::string> before;  // rows before the jump
        std::string jump;
        const char* line;
    };
    // An outfitjump compares what the tag in emotion is bound to with the name in content: "look"
    // bound to "dress" matches "dress" and not "casual". A skinjump compares the stored prefix
    // with emotion.
    const std::vector<Case> cases = {
        {"bound outfit matches",
         {Row("bindoutfittag", "", "look", "dress")},
         Option("outfitjump", "", "look", "dress", "", "hit"),
         "Hit."},
        {"bound outfit differs",
         {Row("bindoutfittag", "", "look", "dress")},
         Option("outfitjump", "", "look", "casual", "", "hit"),
         "Miss."},
        {"an unbound tag compares itself",
         {},
         Option("outfitjump", "", "look", "look", "", "hit"),
         "Hit."},
        {"skin prefix matches",
         {Option("playerskin", "", "skin2", "skin2casual")},
         Option("skinjump", "", "skin2", "", "", "hit"),
         "Hit."},
        {"skin prefix differs",
         {Option("playerskin", "", "skin2", "skin2casual")},
         Option("skinjump", "", "skin1", "", "", "hit"),
         "Miss."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageTestWorld caseWorld;
        std::vector<std::string> rows = c.before;
        rows.push_back(c.jump);
        // When the jump is not taken, the story falls through to "Miss." and then jumps over the
        // other branch to the end. When it is taken, it lands on the tag "hit" and shows "Hit."
        // first.
        for (const std::string& r : {Say("narrator", "Miss."), Jump("end"), Tag("hit"),
                                     Say("narrator", "Hit."), Tag("end"), Say("narrator", "Done.")})
            rows.push_back(r);
        caseWorld.WriteChapter(rows);
        caseWorld.Start();
        // The skin cases open a chooser that has to be confirmed before the jump can read the
        // prefix. The others never open one, so the wait running out is an expected outcome and
        // not a failure.
        if (caseWorld.Until(
                [] { return PlayerChooseOutfitManager::instance->IsWaitingForPlayer(); }, 2)) {
            ASSERT_TRUE(caseWorld.W().Tap("Canvas/OutfitChooser/Card/Confirm"));
        }
        EXPECT_EQ(caseWorld.TapThrough(), c.line);
    }
}

// The storytool prints each option offered and confirms the ones asked for through the
// chooser's own arrows and button, block after block.
TEST(OutfitChooserStorytoolTest, PrintsTheOptionsAndWearsTheOnesAsked) {
    namespace fs = std::filesystem;
    using testsupport::Quote;
    // Both environment variables must be set by whoever runs the test, as the paths are built
    // directly from them.
    const fs::path build = std::getenv("STORYGAME_BUILD");
    const fs::path source = std::getenv("STORYGAME_SOURCE");
    const fs::path tool = build / "app/storytool/storytool";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    enginetest::TempFolder folder, data;
    // Copies what the chapter needs into a temporary folder, so that publishing writes there and
    // not into the build tree. Player data gets a second folder of its own.
    folder.Write("Characters/heroine/heroine.skel.json",
                 enginetest::ReadFileBytes(build / "content/Characters/heroine/heroine.skel.json"));
    folder.Write("Text/texts.csv", enginetest::ReadFileBytes(build / "content/Text/texts.csv"));
    folder.Write("Books/bookshelves.json", R"({"bookshelves": []})");
    folder.Write("Books/books.json",
                 R"({"books": [{"bookID": 7, "chapters": ["Books/7/chapter1.json"],
        "records": [{"langID": 0, "bookName": "Dress", "bookAvailable": true}]}]})");
    // Rows 1 and 2 form the skin block, rows 3 and 4 the outfit block. The outfit row then dresses
    // her by the tag "look", so the final state depends on both choices.
    folder.Write("Books/7/chapter1.json",
                 Rows({Spawn("player", 1), Option("2playerskin", "", "skin1", "outfit_casual"),
                       Option("2playerskin", "", "skin2", "outfit_casual"),
                       Option("2playerchooseoutfit", "0", "look", "outfit_casual"),
                       Option("2playerchooseoutfit", "20", "look", "outfit_dress"),
                       Row("2characteroutfit", "player", "", "look"), Say("player", "Hello.")}));
    const std::string run = Quote(tool.string());
    // Publishing comes first because it writes the catalogue into the folder that play then gets
    // as its content.
    ASSERT_EQ(
        testsupport::RunCommand(run + " publish " + Quote(folder.Path().string()) + " " +
                                Quote((source / "content/remote/catalogue.rules.json").string()) +
                                " " + Quote((folder / "catalogue.json").string()) + " 2>/dev/null")
            .status,
        0);
    // The list after --outfit has one number for each block in order: the second skin, then the
    // second outfit. Error output is dropped so that the played output holds the tool's results
    // alone.
    auto played = testsupport::RunCommand(run + " play --content " + Quote(folder.Path().string()) +
                                          " --data " + Quote(data.Path().string()) +
                                          " --book 7 --chapter 1 --state --outfit 2,2 2>/dev/null");
    ASSERT_EQ(played.status, 0) << played.output;
    // An option line gives the row, the kind, its number in the block, the price and the name: row
    // 4 is option 2, costs 20 and is "outfit_dress". Skins are listed by prefix and not by the
    // outfit they are previewed in. The state lines confirm that both choices reached the stage.
    for (const char* line :
         {"1\toutfit\t1\t0\tskin1\n2\toutfit\t2\t0\tskin2\nwear\t2\n",
          "3\toutfit\t1\t0\toutfit_casual\n4\toutfit\t2\t20\toutfit_dress\nwear\t2\n",
          "state\tfigure\tplayer\tskin2\tvisible\n", "state\tslot\tplayer\toutfit\toutfit_dress\n"})
        EXPECT_NE(played.output.find(line), std::string::npos) << line << "\n" << played.output;
}

}  // namespace
}  // namespace stagetest
