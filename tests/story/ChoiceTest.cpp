// The choice panel on the real gameplay scene: the look of each kind, the group
// read-ahead, fades that refuse presses, gems, affection requirements, the records
// and the jump.
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/gameplay/ChoicePanel.h"
#include "story/ChoiceManager.h"
#include "story/ChoiceSlot.h"
#include "tests/story/GameplayTestWorld.h"

namespace storytest {
namespace {

// `value` is a gem price, or the affection needed when `name` is given. `tag` becomes the end of
// the record key: "c2" in chapter 2 of book 1 is stored as purchasedChoice_Book1Ch2c2.
std::string Choice(const std::string& value, const std::string& name, const std::string& text,
                   const std::string& jump, const std::string& tag) {
    return R"({"command":"choice","commandValue":")" + value + R"(","emotion":")" + name +
           R"(","content":")" + text + R"(","choiceJumpTag":")" + jump + R"(","itemTag":")" + tag +
           R"("})";
}
// The completion row at the end keeps one ending from running on into the next, so the line shown
// tells which jump was taken.
std::string Ending(const std::string& tag, const std::string& line) {
    return R"({"command":"tag","content":")" + tag +
           R"("},{"command":"narrator","commandValue":"narrator","content":")" + line +
           R"("},{"command":"completechapter"})";
}
const std::string kQuestion = R"({"command":"choiceq","commandValue":"Ethan","content":"Well?"})";

class ChoiceTest : public ::testing::Test {
  protected:
    // One script is enough for several chapters, because WriteBook repeats the last one:
    // Play(rows, 2, 2) gives chapters 1 and 2 the same rows and starts the second.
    void Play(const std::string& rows, int chapter = 1, int chapters = 1) {
        game.WriteBook(1, {"[" + rows + "]"}, chapters);
        game.Start(1, chapter);
    }
    // The manager is looked up on each call and not kept, since a test that quits and starts again
    // gets a new scene. Call it only after a Start.
    ChoiceManager& Choices() { return *ChoiceManager::instance; }
    ChoiceSlot& Slot(int i) { return *Choices().choiceSlots[i]; }
    bool WaitForChoices() {
        return game.W().FastForwardUntil([&] { return Choices().IsWaitingForSelection(); }, 10);
    }
    bool Tap(int slot) { return game.W().Tap(scenes::ChoiceSlotPath(slot)); }
    // The fallback of -1 keeps a missing key from passing as a count of 0 gems.
    int Gems() { return game.prefs.GetInt("PlayerGem", -1); }
    GameplayTestWorld game;
};

// The three kinds side by side: background, frame, text colours, badge and overlay.
TEST_F(ChoiceTest, EachKindHasItsOwnLook) {
    // An affection of 20 is below the 30 that the third option asks for.
    game.prefs.SetInt("affection_Book1Ch1Char_ethan", 20);
    Play(kQuestion + "," + Choice("0", "", "Talk", "a", "c1") + "," +
         Choice("15", "", "Dance", "a", "c2") + "," + Choice("30", "Ethan", "Secret", "a", "c3") +
         "," + Ending("a", "After."));
    ASSERT_TRUE(WaitForChoices());
    // Three options fill slots 0 to 2. The slot after them exists in the scene but has to stay
    // inactive.
    ASSERT_EQ(Choices().activeChoiceSlot, 3);
    EXPECT_FALSE(Slot(3).choiceActive);

    const engine::Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
    ChoiceSlot& normal = Slot(0);
    EXPECT_EQ(normal.choiceType, ChoiceSlot::ChoiceType::Normal);
    EXPECT_EQ(normal.choiceBG->sprite, normal.normalBG);
    EXPECT_FALSE(normal.premiumFrame->Object().activeSelf());
    EXPECT_FALSE(normal.choiceCostObj->activeSelf());
    EXPECT_EQ(normal.choiceContentText->color, black);

    ChoiceSlot& premium = Slot(1);
    EXPECT_EQ(premium.choiceType, ChoiceSlot::ChoiceType::Premium);
    EXPECT_EQ(premium.choiceBG->sprite, premium.premiumBG);
    EXPECT_EQ(premium.premiumFrame->sprite, premium.premiumFrameYellow);
    EXPECT_TRUE(premium.choiceCostObj->activeSelf());
    EXPECT_EQ(premium.choiceCostText->text, "15");
    EXPECT_EQ(premium.choiceCostText->color, white);
    EXPECT_TRUE(premium.surroundingStarPS->isPlaying());
    EXPECT_FALSE(premium.surroundingHeartPS->isPlaying());

    ChoiceSlot& affection = Slot(2);
    EXPECT_EQ(affection.choiceType, ChoiceSlot::ChoiceType::Affection);
    EXPECT_EQ(affection.choiceBG->sprite, affection.affectionBG);
    EXPECT_EQ(affection.premiumFrame->sprite, affection.premiumFramePink);
    // The 30 of this option is an affection requirement and not a price, so no gem cost is shown.
    EXPECT_FALSE(affection.choiceCostObj->activeSelf());
    EXPECT_TRUE(affection.affectionOverlayObj->activeSelf());
    EXPECT_TRUE(affection.affectionHeartObj->activeSelf());
    EXPECT_EQ(affection.affectionHeartName->text, "Ethan");
    EXPECT_EQ(affection.choiceContentText->color, white);
    EXPECT_TRUE(affection.surroundingHeartPS->isPlaying());
}

TEST_F(ChoiceTest, ABoughtPremiumOptionIsFreeWhenTheChapterIsReplayed) {
    const std::string rows = Choice("0", "", "Stay", "a", "c1") + "," +
                             Choice("15", "", "Dance", "b", "c2") + "," + Ending("a", "Stayed.") +
                             "," + Ending("b", "Danced.");
    // Chapter 2 is played so that the chapter number in the record key is checked too.
    Play(rows, 2, 2);
    ASSERT_TRUE(WaitForChoices());
    ASSERT_TRUE(Tap(1));
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.LineText(), "Danced.");
    EXPECT_EQ(Gems(), 40 - 15);
    EXPECT_EQ(game.prefs.GetInt("purchasedChoice_Book1Ch2c2", 0), 1);
    // Tapping the "Danced." line away leads to the completion row; the chapter has to be finished
    // before it is played again.
    game.TapThrough();
    ASSERT_EQ(game.Story().State(), StoryCommandManager::ChapterState::Completed);
    // Quit destroys the world but not the preference store, which belongs to the fixture. The next
    // Start builds a new world on the same store and so finds the purchase record.
    game.Quit();

    game.Start(1, 2);
    ASSERT_TRUE(WaitForChoices());
    // The cost drops to 0 while the type stays Premium, so the type can't be worked out from the
    // cost that is left to pay.
    EXPECT_EQ(Choices().choiceCost[1], 0);
    EXPECT_FALSE(Slot(1).choiceCostObj->activeSelf()) << "no price";
    EXPECT_EQ(Slot(1).choiceType, ChoiceSlot::ChoiceType::Premium) << "the premium look stays";
    ASSERT_TRUE(Tap(1));
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.LineText(), "Danced.");
    EXPECT_EQ(Gems(), 40 - 15) << "nothing paid the second time";
}

TEST_F(ChoiceTest, OptionsArriveOneFadeApartAndAPressDuringAFadeIsIgnored) {
    Play(Choice("0", "", "One", "a", "c1") + "," + Choice("0", "", "Two", "b", "c2") + "," +
         Ending("a", "A.") + "," + Ending("b", "B."));
    // The second option is read 0.5 s and two frames after the first.
    int frames = 0;
    // The limit of 100 frames ends the loop if the second option never comes; the upper bound
    // below then fails.
    while (!Slot(1).choiceActive && frames < 100) {
        game.W().Step();
        ++frames;
    }
    // At 60 frames per second 0.5 s is 30 frames, and two more make 32. The bounds allow one frame
    // either way for rounding.
    EXPECT_GE(frames, 31);
    EXPECT_LE(frames, 33);
    EXPECT_FLOAT_EQ(Slot(0).choiceSlotCanvasGroup->alpha, 1);
    EXPECT_TRUE(Slot(1).isFadingAnimation);
    EXPECT_FALSE(Choices().ReadAllChoiceReady());

    // The tap itself has to succeed, so what is tested is a press that reaches the scene and is
    // refused, not one that missed. The slot count and the missing record show that it had no
    // effect.
    ASSERT_TRUE(Tap(0)) << game.W().LastInputError();
    EXPECT_EQ(Choices().activeChoiceSlot, 2) << "ignored while the second option fades in";
    EXPECT_FALSE(game.prefs.HasKey("purchasedChoice_Book1Ch1c1"));

    // The same press is taken once the fades are over, which shows that the earlier one was
    // refused for its timing alone.
    ASSERT_TRUE(WaitForChoices());
    ASSERT_TRUE(Tap(0));
    EXPECT_EQ(Choices().activeChoiceSlot, 0);
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.LineText(), "A.");
    EXPECT_FALSE(Slot(0).choiceActive) << "faded out";
    // The option that was not picked has to be gone as well, not just the pressed one.
    EXPECT_FLOAT_EQ(Slot(1).choiceSlotCanvasGroup->alpha, 0);
}

TEST_F(ChoiceTest, AnAffectionOptionBelowItsRequirementShowsItsLineAndRefusesThePress) {
    struct Case {
        std::string bind;  // an affectioniconbind row before the options, or ""
        std::string line;
        bool itemIcon;
    };
    // Without a bind row the line ends in "affection" and the heart is shown; with one the word is
    // dropped and the item icon takes the heart's place. The bind text carries its own trailing
    // comma, so the empty string still leaves a valid array.
    for (const Case& c :
         {Case{"", "Ethan   <color=#FF4C4C>20</color> / 30 affection", false},
          Case{R"({"command":"affectioniconbind","emotion":"sword","content":"Ethan"},)",
               "Ethan   <color=#FF4C4C>20</color> / 30", true}}) {
        SCOPED_TRACE(c.line);
        // Each case has its own store and content folder, so no record or affection carries over.
        // The fixture's own `game` is never started here.
        GameplayTestWorld fresh;
        fresh.prefs.SetInt("affection_Book1Ch1Char_ethan", 20);
        fresh.WriteBook(1, {"[" + c.bind + Choice("30", "Ethan", "Secret", "b", "c1") + "," +
                            Choice("0", "", "Leave", "a", "c2") + "," + Ending("a", "Left.") + "," +
                            Ending("b", "Told.") + "]"});
        fresh.Start(1, 1);
        ASSERT_TRUE(fresh.W().FastForwardUntil(
            [] { return ChoiceManager::instance->IsWaitingForSelection(); }, 10));
        ChoiceSlot& slot = *ChoiceManager::instance->choiceSlots[0];
        EXPECT_TRUE(slot.notEnoughItemObj->activeSelf());
        EXPECT_EQ(slot.notEnoughItemContent->text, c.line);
        EXPECT_EQ(slot.affectionItemObj->Object().activeSelf(), c.itemIcon);
        EXPECT_EQ(slot.affectionHeartObj->activeSelf(), !c.itemIcon);

        ASSERT_TRUE(fresh.W().Tap(scenes::ChoiceSlotPath(0)));
        // A second passes before the checks, so that a fade or a jump started by the press would
        // have time to show.
        fresh.W().StepSeconds(1);
        EXPECT_EQ(ChoiceManager::instance->activeChoiceSlot, 2) << "the press does nothing";
        EXPECT_FALSE(fresh.prefs.HasKey("purchasedChoice_Book1Ch1c1"));
        // The other option still works, so a refused press does not lock the panel.
        ASSERT_TRUE(fresh.W().Tap(scenes::ChoiceSlotPath(1)));
        ASSERT_TRUE(fresh.WaitForLine());
        EXPECT_EQ(fresh.LineText(), "Left.");
    }
}

// What a pick pays and records, by the player's gems.
TEST_F(ChoiceTest, APickPaysRecordsItsTagAndJumps) {
    // `slot` is the option pressed, `taken` whether the pick goes through, and `line` the text at
    // the jump target, left empty for a refused pick.
    struct Case {
        int gems, slot;
        bool taken;
        int gemsAfter;
        const char* line;
    };
    // A count below zero (from an older build or an edit) still takes a free option.
    for (const Case& c :
         {Case{40, 0, true, 40, "Free."}, Case{40, 1, true, 15, "Paid."},
          Case{24, 1, false, 24, ""}, Case{-5, 0, true, -5, "Free."}, Case{-5, 1, false, -5, ""}}) {
        SCOPED_TRACE(::testing::Message() << "slot " << c.slot << " with " << c.gems << " gems");
        GameplayTestWorld fresh;
        fresh.prefs.SetInt("PlayerGem", c.gems);
        fresh.WriteBook(1, {"[" + Choice("0", "", "Free", "free", "n1") + "," +
                            Choice("25", "", "Paid", "paid", "p1") + "," + Ending("free", "Free.") +
                            "," + Ending("paid", "Paid.") + "]"});
        fresh.Start(1, 1);
        ASSERT_TRUE(fresh.W().FastForwardUntil(
            [] { return ChoiceManager::instance->IsWaitingForSelection(); }, 10));
        ASSERT_TRUE(fresh.W().Tap(scenes::ChoiceSlotPath(c.slot)));
        // A pick that goes through brings the active slot count to 0 at once, while a refused one
        // leaves both options active.
        EXPECT_EQ(ChoiceManager::instance->activeChoiceSlot == 0, c.taken);
        EXPECT_EQ(fresh.prefs.GetInt("PlayerGem", -1), c.gemsAfter);
        // Only the picked option may be recorded, and a refused pick records neither, or the paid
        // option would be free on a replay.
        EXPECT_EQ(fresh.prefs.HasKey("purchasedChoice_Book1Ch1n1"), c.taken && c.slot == 0);
        EXPECT_EQ(fresh.prefs.HasKey("purchasedChoice_Book1Ch1p1"), c.taken && c.slot == 1);
        if (!c.taken) {
            EXPECT_TRUE(ChoiceManager::instance->IsWaitingForSelection())
                << "the options stay open";
            // A refused pick jumps nowhere, so waiting for a line here would only run into the
            // time limit.
            continue;
        }
        ASSERT_TRUE(fresh.WaitForLine());
        EXPECT_EQ(fresh.LineText(), c.line);
    }
}

// A negative price is an authoring mistake, never a payment to the player: the option
// is a free one, with one warning naming the row.
TEST_F(ChoiceTest, ANegativePriceMakesAFreeOptionWithOneWarning) {
    // The second price is the lowest value of a 32-bit int. Its positive counterpart does not fit
    // in that type, so code that merely flips the sign would overflow.
    for (const char* price : {"-100000", "-2147483648"}) {
        SCOPED_TRACE(price);
        GameplayTestWorld fresh;
        fresh.WriteBook(
            1, {"[" + Choice(price, "", "Odd", "odd", "o1") + "," +
                Choice("0", "", "Plain", "odd", "o2") + "," + Ending("odd", "Odd.") + "]"});
        fresh.Start(1, 1);
        ASSERT_TRUE(fresh.W().FastForwardUntil(
            [] { return ChoiceManager::instance->IsWaitingForSelection(); }, 10));
        ChoiceSlot& slot = *ChoiceManager::instance->choiceSlots[0];
        EXPECT_EQ(ChoiceManager::instance->choiceCost[0], 0);
        // The price counts as 0 before the kind is chosen, so the option gets the normal look and
        // not the premium one.
        EXPECT_EQ(slot.choiceType, ChoiceSlot::ChoiceType::Normal);
        EXPECT_FALSE(slot.choiceCostObj->activeSelf());
        // The message quotes the price as the script has it, and the count must be exactly 1, so a
        // warning repeated on each frame would fail.
        EXPECT_EQ(fresh.W().Logs().Count(std::string("ChoiceManager: row 0 (choice): price \"") +
                                         price + "\" is below 0, the option is free"),
                  1);
        ASSERT_TRUE(fresh.W().Tap(scenes::ChoiceSlotPath(0)));
        ASSERT_TRUE(fresh.WaitForLine());
        EXPECT_EQ(fresh.LineText(), "Odd.");
        EXPECT_EQ(fresh.prefs.GetInt("PlayerGem", -1), 40) << "nothing paid, nothing gained";
        // Both options jump to the same tag, so it is this record that shows the odd one was
        // picked.
        EXPECT_EQ(fresh.prefs.GetInt("purchasedChoice_Book1Ch1o1", 0), 1);
    }
}

}  // namespace
}  // namespace storytest
