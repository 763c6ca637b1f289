// The debug console: hidden, and its key only logged, with debug mode off; in debug mode
// the key opens it in the library and in a chapter, its row field jumps within the
// chapter, its buttons change the wallet and reset the membership, and lines are
// written at once.
#include <gtest/gtest.h>

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "playerdata/DataInventory.h"
#include "playerdata/PlayerPrefManager.h"
#include "services/DebugManager.h"
#include "story/DialogueManager.h"
#include "story/StoryCommandManager.h"
#include "tests/library/LibraryTestWorld.h"
#include "tests/story/GameplayTestWorld.h"

namespace {

using engine::LogLevel;

// Starts a short chapter or the library with debug mode off or on, sends keys and taps to the
// console, and reads the result from widgets, wallet and preferences. The mode is a static switch,
// so a DebugMode object has to be made before the world that should see it. The chapter tests
// share four rows; the last test gives the console's manager a small figure and checks how its
// keys change outfit, animation and skin.
constexpr const char* kConsole = "DebugCanvas/Console";
constexpr const char* kBadge = "DebugCanvas/Badge";

// Debug mode for the game started in the test's scope (the command line's switch).
struct DebugMode {
    // The switch is static and would outlast the test's world. Clearing it in the destructor also
    // covers a test that an ASSERT ends early.
    explicit DebugMode(bool on) { DebugManager::debugModeAtStart = on; }
    ~DebugMode() { DebugManager::debugModeAtStart = false; }
};

// Rows are counted from 0, so "One" is row 0 and "Four" is row 3, the one the jump below goes to.
const std::string kRows = R"({"command":"narrator","content":"One"},
    {"command":"narrator","content":"Two"},
    {"command":"character","commandValue":"Ann","content":"Three"},
    {"command":"narrator","content":"Four"})";

TEST(DebugTest, WithDebugModeOffTheConsoleStaysHiddenAndItsKeyIsOnlyLogged) {
    storytest::GameplayTestWorld game;
    engine::HeadlessWorld& w = game.Play(kRows);
    // Read right after the start, while the line is still being written out. In debug mode the
    // same reading gives the whole line.
    EXPECT_NE(game.LineText(), "One") << "a player sees the line written out";
    EXPECT_FALSE(w.Find(kBadge)->activeSelf());
    EXPECT_FALSE(w.Find(kConsole)->activeSelf());
    w.PressKey(DebugManager::kConsoleKey);
    EXPECT_FALSE(w.Find(kConsole)->activeSelf());
    EXPECT_TRUE(w.Logs().ContainsAt(
        LogLevel::Info, "DebugManager: the debug console is off (start the game with --debug)"));
    EXPECT_FALSE(DebugManager::instance->ReadDebugMode());
}

TEST(DebugTest, InDebugModeTheKeyOpensTheConsoleInTheLibraryAndItsButtonsChangeTheWallet) {
    // Comes before the world, since the mode has to be on by the time the library starts.
    DebugMode on(true);
    librarytest::LibraryTestWorld game;
    engine::HeadlessWorld& w = game.OpenLibrary();
    EXPECT_TRUE(w.Find(kBadge)->activeSelf()) << "the badge shows in debug mode";
    EXPECT_FALSE(w.Find(kConsole)->activeSelf());
    w.PressKey(DebugManager::kConsoleKey);
    ASSERT_TRUE(w.Find(kConsole)->activeSelf());

    // Read before the taps, so the checks below are about the difference and not about what a new
    // player owns.
    const int32_t gems = DataInventory::instance->ReadGemCount();
    const int32_t keys = DataInventory::instance->ReadKeyCount();
    for (const char* button : {"Gems", "Keys", "Coins"})
        ASSERT_TRUE(w.Tap(std::string(kConsole) + "/" + button)) << w.LastInputError();
    EXPECT_EQ(DataInventory::instance->ReadGemCount(), gems + 100);
    EXPECT_EQ(DataInventory::instance->ReadKeyCount(), keys + 10);
    // The top bar has to follow the change by itself; the library is not loaded again in between.
    EXPECT_EQ(game.TextOf("Canvas/TopBar/Gems/Count"), std::to_string(gems + 100));

    // Any text that is not empty would do: the button is expected to bring it back to "", the
    // value for a gift never taken.
    PlayerPrefManager::instance->UpdateMembershipRewardLastObtainDate("yesterday");
    ASSERT_TRUE(w.Tap(std::string(kConsole) + "/Membership"));
    EXPECT_EQ(PlayerPrefManager::instance->ReadMembershipRewardLastObtainDate(), "");

    // Gives mission 4 some progress first, or the 0 read after the reset would prove nothing.
    PlayerPrefManager::instance->SetDailyMissionProgress(4, 3);
    ASSERT_TRUE(w.Tap(std::string(kConsole) + "/Missions"));
    EXPECT_EQ(PlayerPrefManager::instance->ReadDailyMissionProgress(4), 0) << "missions reset";

    PlayerPrefManager::instance->UnlockTouchEffect(3);
    ASSERT_TRUE(w.Tap(std::string(kConsole) + "/TouchEffects"));
    EXPECT_FALSE(PlayerPrefManager::instance->ReadTouchEffectUnlocked(3)) << "effects reset";

    ASSERT_TRUE(w.Tap(std::string(kConsole) + "/Close"));
    EXPECT_FALSE(w.Find(kConsole)->activeSelf());
    ASSERT_TRUE(w.Tap(kBadge)) << "the badge opens it too";
    EXPECT_TRUE(w.Find(kConsole)->activeSelf());
}

TEST(DebugTest, InAChapterTheBadgeFollowsTheRowAndTheFieldChoosesTheNextOne) {
    DebugMode on(true);
    storytest::GameplayTestWorld game;
    engine::HeadlessWorld& w = game.Play(kRows);
    EXPECT_EQ(game.LineText(), "One") << "a line shows whole at once in debug mode";
    ASSERT_TRUE(game.WaitForLine());
    // The number after the dash is the row: 0 here, and 3 once "Four" is on show.
    EXPECT_EQ(w.Widget<engine::Text>(std::string(kBadge) + "/Line")->text, "1-0");

    w.PressKey(DebugManager::kConsoleKey);
    ASSERT_TRUE(w.Find(kConsole)->activeSelf());
    auto* field = w.Widget<engine::InputField>(std::string(kConsole) + "/Row");
    // An empty field, a word and a number with a letter behind it all leave the story where it is.
    // Only a field that is a number throughout chooses a row.
    struct Case {
        const char* typed;
        int32_t next;  // the row the next advance runs
    } cases[] = {{"", 1}, {"two", 1}, {"3x", 1}, {"3", 3}};
    for (const Case& c : cases) {
        // Each case starts from row 0 again, so a refused entry has to give 0 + 1 = 1.
        game.Story().currentCommandID = 0;
        field->SetText(c.typed);
        ASSERT_TRUE(w.Tap(std::string(kConsole) + "/GoToRow"));
        // An advance adds one to the id before running the row. Choosing row 3 therefore stores 2,
        // and 2 + 1 = 3 is what comes next.
        EXPECT_EQ(game.Story().currentCommandID + 1, c.next) << "\"" << c.typed << "\"";
    }
    ASSERT_TRUE(w.Tap(std::string(kConsole) + "/Close"));
    // The last case left the id at 2, so this single advance runs row 3 and passes over "Two" and
    // "Three".
    ASSERT_TRUE(w.Tap("Canvas/NextButton")) << w.LastInputError();
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.LineText(), "Four");
    EXPECT_EQ(w.Widget<engine::Text>(std::string(kBadge) + "/Line")->text, "1-3");
}

// A test figure: one "outfit" slot with two outfits, three skins, two animations.
std::string Pic(const std::string& name) {
    // Gives one JSON member, with the name serving as key and as file name, ready to be joined
    // with commas in the figure below.
    return "\"" + name + "\": {\"picture\": \"t/" + name + ".png\", \"width\": 8, \"height\": 8}";
}

TEST(DebugRigTest, TheKeysDressAndAnimateTheTestFigureInEitherMode) {
    // All three pictures are in the default skin, and skin1 to skin3 are empty, so each outfit can
    // be found whichever skin is on. The figure begins in skin2 with outfit0.
    const std::string figure = R"({"name": "rig", "size": [100, 100], "skin": "skin2",
      "slots": [{"name": "outfit", "attachment": "outfit0"}],
      "skins": {"default": {"outfit": {)" +
                               Pic("outfit0") + "," + Pic("outfit1") + "," + Pic("outfit2") +
                               R"(}}, "skin1": {}, "skin2": {}, "skin3": {}},
      "animations": {"shock": {"duration": 1}, "annoyed": {"duration": 1}}})";
    // Unlike the console's own key, these keys work without debug mode, so both modes run the same
    // steps.
    for (bool debug : {false, true}) {
        DebugMode mode(debug);
        storytest::GameplayTestWorld game;
        engine::HeadlessWorld& w = game.Play(kRows);
        engine::GameObject* object = w.world().CreateObject("Rig");
        auto* rig = object->AddComponent<engine::SkeletonAnimation>(
            engine::LoadSkeletonData(figure, "rig"));
        DebugManager::instance->spineComponent = rig;
        struct Step {
            engine::Key key;
            const char* outfit;
            const char* animation;  // "" unchanged
            const char* skin;
        } steps[] = {{engine::Key::O, "outfit1", "shock", "skin2"},
                     {engine::Key::P, "outfit2", "annoyed", "skin2"},
                     {engine::Key::U, "outfit0", "", "skin1"},
                     {engine::Key::I, "outfit0", "", "skin3"}};
        for (const Step& step : steps) {
            // Read before the key is pressed, so that an empty name in the table can mean that the
            // animation stays as it was.
            const std::string before = rig->CurrentAnimation();
            w.PressKey(step.key);
            EXPECT_EQ(rig->SlotAttachment("outfit"), step.outfit) << debug;
            EXPECT_EQ(rig->CurrentAnimation(), *step.animation ? step.animation : before) << debug;
            EXPECT_EQ(rig->CurrentSkin(), step.skin) << debug;
        }
    }
}

}  // namespace
