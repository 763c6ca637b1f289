/*
 * Drives toggles through simulated taps in a headless world and checks their value, their
 * checkmark and the change events they send. The fixture gives each toggle a listener that writes
 * lines such as "Sound off" to a shared log, so tests can compare both the order and the number of
 * events.
 */
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {

using namespace engine;
using namespace uitest;

class UiToggleTest : public ::testing::Test {
  protected:
    // The value is set without notifying and before the listener is added, so the setup leaves the
    // log empty. The checkmark is centred at 50, 50 in a 100 by 100 box.
    Toggle* MakeToggle(const std::string& name, float x, bool on) {
        Image* box = MakeImage(canvas, name, {x, 960}, {100, 100});
        auto* toggle = box->Object().AddComponent<Toggle>();
        toggle->targetGraphic = box;
        toggle->graphic = MakeImage(&box->Object(), "Checkmark", {50, 50}, {60, 60});
        toggle->SetIsOnWithoutNotify(on);
        toggle->onValueChanged.AddListener(
            [this, name](bool v) { log.push_back(name + (v ? " on" : " off")); });
        return toggle;
    }
    // Must stay above canvas, whose initializer uses this world.
    HeadlessWorld w;
    GameObject* canvas = MakeCanvas(w.world());
    std::vector<std::string> log;
};

TEST_F(UiToggleTest, ClickFlipsTheValueAndTheCheckmark) {
    Toggle* t = MakeToggle("Sound", 540, true);
    w.Step();
    Graphic* mark = t->graphic.Get();
    EXPECT_EQ(mark->tint.a, 1);
    ASSERT_TRUE(w.Tap("Canvas/Sound"));
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(mark->tint.a, 0);
    ASSERT_TRUE(w.Tap("Canvas/Sound/Checkmark"));  // the mark is part of the toggle
    EXPECT_TRUE(t->isOn());
    t->interactable = false;
    // The tap still lands on the toggle, but the value stays and no third log line appears.
    ASSERT_TRUE(w.Tap("Canvas/Sound"));
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(log, (std::vector<std::string>{"Sound off", "Sound on"}));
}

TEST_F(UiToggleTest, GroupKeepsExactlyOneOn) {
    auto* group = MakeRect(canvas, "Tabs", {540, 500}, {10, 10})->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", 200, false);
    Toggle* b = MakeToggle("B", 540, false);
    Toggle* c = MakeToggle("C", 880, false);
    for (Toggle* t : {a, b, c}) t->SetGroup(group);
    w.Step();  // the group turns its first toggle on
    EXPECT_TRUE(a->isOn());
    log.clear();

    ASSERT_TRUE(w.Tap("Canvas/B"));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{b}));
    EXPECT_EQ(log, (std::vector<std::string>{"A off", "B on"}));
    ASSERT_TRUE(w.Tap("Canvas/B"));  // the last one on stays on
    EXPECT_TRUE(b->isOn());
    EXPECT_EQ(log.size(), 2u);

    group->allowSwitchOff = true;
    ASSERT_TRUE(w.Tap("Canvas/B"));
    EXPECT_FALSE(group->AnyTogglesOn());
    // Even with switching off allowed, turning A on turns C off, so at most one stays on.
    c->SetIsOn(true);
    a->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{a}));
}

}  // namespace
