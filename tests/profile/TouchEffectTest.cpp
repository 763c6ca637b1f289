// Touch effects: effect 0 follows a new player's finger from the first touch (a burst
// where it lands, sparks and a ribbon along the drag), previews last until the page
// closes, buying equips at once and is refused when the gems do not cover it, and
// effects that are unknown or not owned fall back to effect 0.
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/ui/RectTransform.h"
#include "profile/TouchEffectSlot.h"
#include "tests/profile/ProfileTestWorld.h"

namespace profiletest {
namespace {

using engine::LogLevel;
using engine::PointerPhase;
using engine::Vec2;

// Rows are looked up by name, not by place in the list, so these paths still hold after the page
// sorts owned effects to the front.
std::string Entry(int id) {
    return std::string(kEffects) + "/List/Viewport/Content/Effect" + std::to_string(id);
}

class TouchEffectTest : public ::testing::Test {
  protected:
    // Looked up afresh at each call, since a new copy of the manager or a new launch replaces the
    // instance.
    TouchEffectManager& Effects() { return *TouchEffectManager::instance; }
    // Goes through the manager's current touchEffectPos, so it gives the place of whichever effect
    // is shown at that moment, preview included.
    Vec2 EffectAt() { return engine::RectOf(*Effects().touchEffectPos.Get())->WorldPosition(); }
    // ASSERT_TRUE returns from the function it stands in, so this helper has to return void, and a
    // failure here ends the helper but not the test that called it.
    void OpenPage() {
        game.OpenProfile();
        ASSERT_TRUE(game.W().Tap(std::string(kPage) + "/TouchEffects"))
            << game.W().LastInputError();
        ASSERT_TRUE(game.Active(kEffects));
    }
    // Sets the balance in a session of its own and quits, so call it before OpenPage: the page is
    // then built with these gems already in the wallet.
    void GiveGems(int32_t gems) {
        game.OpenLibrary();
        game.SetGems(gems);
        game.Quit();
    }
    ProfileTestWorld game;
};

TEST_F(TouchEffectTest, EffectZeroFollowsANewPlayersFingerFromTheFirstTouch) {
    game.OpenLibrary();
    EXPECT_TRUE(game.Store().ReadTouchEffectUnlocked(0));
    EXPECT_EQ(Effects().ReadCurrentTouchEffect(), 0);
    // These pointers belong to the effect current now. They stay the right ones here only because
    // nothing in this test previews or applies another effect.
    auto* tap = Effects().touchEffectTap.Get();
    auto* trail = Effects().touchEffectTrail.Get();
    auto* ribbon = Effects().touchEffectTrailRenderer.Get();
    ASSERT_TRUE(tap && trail && ribbon);
    // The manager's current references are those of one entry in touchEffectList, so comparing
    // pointers tells which effect is selected. The tests below use the same check.
    EXPECT_EQ(Effects().touchEffectPos.Get(), Effects().touchEffectList[0].touchEffectPos.Get());

    // A drag across the shelves: the effect is under the finger every frame.
    game.Finger(PointerPhase::Down, {200, 900});
    EXPECT_EQ(EffectAt(), Vec2(200, 900));
    EXPECT_GT(tap->particleCount(), 0) << "a burst where the finger lands";
    std::vector<Vec2> path;
    for (int i = 1; i <= 20; ++i) {
        // Each step adds (30, 10) to the landing point: i = 1 gives (230, 910) and i = 20 gives
        // (800, 1100). x never falls, which the ribbon check further down relies on.
        const Vec2 at{200 + 30.0f * static_cast<float>(i), 900 + 10.0f * static_cast<float>(i)};
        game.Finger(PointerPhase::Move, at);
        EXPECT_EQ(EffectAt(), at);
        EXPECT_EQ(Effects().targetPosition, at);
        path.push_back(at);
    }
    EXPECT_TRUE(trail->isEmitting());
    EXPECT_GT(trail->particleCount(), 0);
    // The drag has 20 moves and the test asks for at least 10 points, so the exact number the
    // ribbon keeps is left open. This also guards the call to back() below.
    ASSERT_GE(ribbon->Points().size(), 10u);
    EXPECT_EQ(ribbon->Points().back().position, path.back()) << "the ribbon ends at the finger";
    // The drag starts at x = 200 and only goes right, so a point further left could only come from
    // where the effect stood before the touch.
    for (const engine::TrailPoint& p : ribbon->Points())
        EXPECT_GE(p.position.x, 200) << "the ribbon lies along the drag";

    game.Finger(PointerPhase::Up, path.back());
    // Lifting the finger ends the emission at once, while what is already drawn lives on for a
    // while. That is why emptiness is checked only after a second has passed.
    EXPECT_FALSE(trail->isEmitting());
    EXPECT_FALSE(ribbon->emitting);
    game.W().StepSeconds(1);
    EXPECT_TRUE(ribbon->Points().empty()) << "what was drawn fades away";
    EXPECT_EQ(trail->particleCount(), 0);

    // The next touch starts a ribbon of its own, not one from where the last ended.
    game.Finger(PointerPhase::Down, {800, 300});
    game.Finger(PointerPhase::Move, {810, 300});
    for (const engine::TrailPoint& p : ribbon->Points()) EXPECT_GE(p.position.x, 800);
    game.Finger(PointerPhase::Up, {810, 300});
}

// Two things are kept apart here: touchEffectTap is the effect on show, ReadCurrentTouchEffect the
// equipped ID. During a preview they differ, 2 against 0.
TEST_F(TouchEffectTest, APreviewFollowsTheFingerUntilThePageCloses) {
    OpenPage();
    ASSERT_TRUE(game.W().Tap(Entry(2) + "/Preview")) << game.W().LastInputError();
    EXPECT_EQ(Effects().touchEffectTap.Get(), Effects().touchEffectList[2].touchEffectTap.Get());
    game.Finger(PointerPhase::Down, {500, 500});
    // Read from list entry 2 itself, so the burst is known to come from the previewed effect.
    EXPECT_GT(Effects().touchEffectList[2].touchEffectTap->particleCount(), 0);
    game.Finger(PointerPhase::Up, {500, 500});
    EXPECT_EQ(Effects().ReadCurrentTouchEffect(), 0) << "a preview is not bought nor worn";
    ASSERT_TRUE(game.W().Tap(std::string(kEffects) + "/Back"));
    // Closing the page puts the equipped effect back on show, here effect 0.
    EXPECT_EQ(Effects().touchEffectTap.Get(), Effects().touchEffectList[0].touchEffectTap.Get());
}

TEST_F(TouchEffectTest, BuyingEquipsAtOnceAndSwapsTheApplyButtons) {
    GiveGems(100);
    OpenPage();
    // Owned effects come right after the first entry; the rest follow by ID.
    EXPECT_EQ(game.Find(Entry(0))->SiblingIndex(), 0);
    // An entry's Apply button has three states: hidden while the effect is not owned, shown but
    // disabled while it is in use, and enabled when it is owned but not worn.
    EXPECT_TRUE(game.Active(Entry(0) + "/Apply"));
    EXPECT_FALSE(game.Interactable(Entry(0) + "/Apply"));
    EXPECT_EQ(game.TextOf(Entry(0) + "/Apply/Label"), "In use");
    EXPECT_FALSE(game.Active(Entry(1) + "/Apply"));
    EXPECT_TRUE(game.Interactable(Entry(1) + "/Buy"));
    EXPECT_EQ(game.TextOf(Entry(1) + "/Cost/Count"), "30");
    EXPECT_EQ(game.TextOf(Entry(1) + "/Name"), "Rose petals");

    ASSERT_TRUE(game.W().Tap(Entry(1) + "/Buy"));
    // The entry's Buy only opens this dialog, which repeats the name and cost; the dialog's own
    // Buy makes the purchase.
    EXPECT_EQ(game.TextOf("Canvas/TouchEffectConfirm/Panel/Text"),
              "Unlock Rose petals for 30 rubies?");
    ASSERT_TRUE(game.W().Tap("Canvas/TouchEffectConfirm/Panel/Buy"));
    // 100 gems less the cost of 30.
    EXPECT_EQ(game.Gems(), 70);
    EXPECT_TRUE(game.Store().ReadTouchEffectUnlocked(1));
    EXPECT_EQ(Effects().ReadCurrentTouchEffect(), 1);
    EXPECT_EQ(Effects().touchEffectTap.Get(), Effects().touchEffectList[1].touchEffectTap.Get());
    EXPECT_FALSE(game.Active("Canvas/TouchEffectConfirm"));
    EXPECT_TRUE(game.Active(Entry(1) + "/Apply"));
    EXPECT_FALSE(game.Interactable(Entry(1) + "/Apply"));
    EXPECT_FALSE(game.Active(Entry(1) + "/Buy"));
    // Equipping effect 1 frees effect 0, so its Apply button must become usable again without
    // reopening the page.
    EXPECT_TRUE(game.Interactable(Entry(0) + "/Apply"));

    ASSERT_TRUE(game.W().Tap(Entry(0) + "/Apply"));
    EXPECT_EQ(Effects().ReadCurrentTouchEffect(), 0);
    EXPECT_TRUE(game.Interactable(Entry(1) + "/Apply"));

    // Next time the page opens the owned effect sits after the first entry.
    game.Quit();
    OpenPage();
    EXPECT_EQ(game.Find(Entry(1))->SiblingIndex(), 1);
    EXPECT_EQ(game.Find(Entry(2))->SiblingIndex(), 2);
}

TEST_F(TouchEffectTest, AnEffectDearerThanTheGemsCannotBeBought) {
    // 44 lies between the two costs: enough for effect 1 at 30, one gem short of effect 2 at 45.
    GiveGems(44);
    OpenPage();
    EXPECT_TRUE(game.Interactable(Entry(1) + "/Buy")) << "30";
    EXPECT_FALSE(game.Interactable(Entry(2) + "/Buy")) << "45";
    EXPECT_TRUE(game.Interactable(Entry(2) + "/Preview"));
    // The wallet changing while the page shows changes the buttons too.
    DataInventory::instance->AddGem(1);
    // 44 + 1 = 45 is exactly the cost, so a balance equal to the price is enough. The next line
    // takes the gem back for the refusal below.
    EXPECT_TRUE(game.Interactable(Entry(2) + "/Buy"));
    DataInventory::instance->AddGem(-1);

    // Asked to anyway, the manager takes nothing and gives nothing.
    Effects().PurchaseTouchEffect(2);
    // The call went past the disabled button, so the refusal comes from the manager's own check of
    // the balance.
    EXPECT_EQ(game.Gems(), 44);
    EXPECT_FALSE(game.Store().ReadTouchEffectUnlocked(2));
    EXPECT_EQ(Effects().ReadCurrentTouchEffect(), 0);
    EXPECT_TRUE(game.W().Logs().ContainsAt(
        LogLevel::Warning,
        "TouchEffectManager: 44 gems do not pay for touch effect 2 (45 gems); nothing is bought"));
}

TEST_F(TouchEffectTest, UnknownAndUnownedEffectsFallBackToEffectZero) {
    // One stored setting and its outcome. A null warning means the stored effect is valid and is
    // shown; otherwise effect 0 is shown and this text is logged.
    struct Case {
        int32_t stored;
        bool owned;
        const char* warning;
    };
    const Case cases[] = {
        {42, false,
         "TouchEffectManager: the equipped touch effect 42 is not in the catalogue; effect 0 is "
         "shown"},
        {-3, false,
         "TouchEffectManager: the equipped touch effect -3 is not in the catalogue; effect 0 is "
         "shown"},
        {3, false,
         "TouchEffectManager: the equipped touch effect 3 is not owned; effect 0 is shown"},
        {3, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A fresh world for each case. The manager is reached through one static instance, so the
        // fixture's own game is opened only after this loop.
        ProfileTestWorld world;
        // Both settings must be in place before OpenLibrary, because the equipped effect is chosen
        // as the game starts.
        world.prefs.SetInt("CurrentTouchEffect", c.stored);
        if (c.owned) world.prefs.SetInt("Unlocked_TouchEffect_3", 1);
        world.OpenLibrary();
        TouchEffectManager& effects = *TouchEffectManager::instance;
        // Stored 42 has a warning, so 0 is expected; the owned 3 has none, so 3 is. The -3 case
        // also becomes 0 and never reaches the cast to size_t below.
        const int32_t shown = c.warning ? 0 : c.stored;
        EXPECT_EQ(effects.touchEffectTap.Get(),
                  effects.touchEffectList[static_cast<size_t>(shown)].touchEffectTap.Get());
        if (c.warning) {
            EXPECT_TRUE(world.W().Logs().ContainsAt(LogLevel::Warning, c.warning));
        }
        EXPECT_EQ(world.prefs.GetInt("CurrentTouchEffect", 0), c.stored) << "left as stored";
    }

    // Applying one the player does not own, or the catalogue lacks, changes nothing.
    game.OpenLibrary();
    // Effect 4 is in the catalogue but not bought, and 77 is not in it at all: two different
    // refusals, each with its own message.
    Effects().ApplyCurrentTouchEffect(4);
    Effects().ApplyCurrentTouchEffect(77);
    EXPECT_EQ(Effects().ReadCurrentTouchEffect(), 0);
    auto& logs = game.W().Logs();
    EXPECT_TRUE(logs.ContainsAt(
        LogLevel::Warning, "TouchEffectManager: touch effect 4 is not owned; it is not applied"));
    EXPECT_TRUE(
        logs.ContainsAt(LogLevel::Warning,
                        "TouchEffectManager: touch effect 77 is not in the catalogue; it is not "
                        "applied"));
    // Showing an unknown one stops the current effect and starts nothing.
    game.Finger(PointerPhase::Down, {300, 300});
    auto* trail = Effects().touchEffectTrail.Get();
    EXPECT_TRUE(trail->isEmitting());
    // The finger is still down here, so the emission stops because of this call and not because
    // the touch ended.
    Effects().EnableTouchEffect(77);
    EXPECT_FALSE(trail->isEmitting());
    EXPECT_EQ(Effects().touchEffectTrail.Get(), trail) << "the last one stays, stopped";
    game.Finger(PointerPhase::Up, {300, 300});
    // The catalogue's questions about an ID it lacks.
    EXPECT_FALSE(Effects().ReadTouchEffectActive(9));
    EXPECT_EQ(Effects().ReadTouchEffectName(9), "");
    EXPECT_EQ(Effects().ReadTouchEffectCost(9), 0);
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Warning,
                                "Touch effect manager: cannot find touch effect of id: 9"));
    // Both spellings must match the logged text letter for letter. The two messages counted are
    // one for the name and one for the cost.
    EXPECT_EQ(logs.Count("Touch effect manager: cannot find touch erffect of id: 9"), 2);
}

TEST_F(TouchEffectTest, ANewCopyTakesOverAndTheOldOneLeaves) {
    game.OpenLibrary();
    TouchEffectManager* first = TouchEffectManager::instance;
    // A weak reference lets the test see the old object go without keeping it alive. The raw
    // pointer `first` must not be used after the steps below.
    engine::WeakRef<engine::GameObject> firstObject(&first->Object());
    TouchEffectManager* second = TouchEffectManager::Build(game.W().world().SceneRoot());
    // The new copy takes over inside Build, before any frame has run.
    EXPECT_EQ(TouchEffectManager::instance, second);
    game.W().Step(2);
    EXPECT_FALSE(firstObject) << "one effect follows the finger";
    // Checked again after the old copy is gone: its removal must not clear an instance that now
    // belongs to the new one.
    EXPECT_EQ(TouchEffectManager::instance, second);
    // It survives the next scene, as the first did.
    game.W().LoadScene("Gameplay");
    EXPECT_EQ(TouchEffectManager::instance, second);
}

TEST_F(TouchEffectTest, TheDebugResetTakesEveryBoughtEffectAway) {
    game.OpenLibrary();
    // Unlocked straight in the store, without gems. Leaving out 3 makes a gap, so the reset has to
    // go on past an effect that is not owned.
    for (int32_t id : {1, 2, 4}) game.Store().UnlockTouchEffect(id);
    // Equipping a bought effect first makes the reset deal with the worn one too: it must end on
    // effect 0, which stays owned.
    Effects().ApplyCurrentTouchEffect(4);
    Effects().ButtonResetTouchEffectPurchase();
    for (int32_t id : {1, 2, 4}) EXPECT_FALSE(game.Store().ReadTouchEffectUnlocked(id)) << id;
    EXPECT_TRUE(game.Store().ReadTouchEffectUnlocked(0));
    EXPECT_EQ(Effects().ReadCurrentTouchEffect(), 0);
}

}  // namespace
}  // namespace profiletest
