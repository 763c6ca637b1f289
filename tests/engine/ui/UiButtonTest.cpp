/*
 * Drives a button through simulated pointer events and checks its state, tint and click count,
 * then checks how an Event handles a listener list that changes while it is being invoked. The
 * button tests build a canvas in a headless world, queue input and step the world, because queued
 * input takes effect only in a step. The event test needs no world.
 */
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/ui/Event.h"

namespace {

using namespace engine;
using namespace uitest;

// Queues one event for pointer 0 and steps one frame, so successive calls land in separate frames
// and the state can be checked between them.
void Pointer(HeadlessWorld& w, PointerPhase phase, Vec2 at) {
    w.GetInput().QueuePointer({0, phase, at, {}});
    w.Step();
}

TEST(UiButtonTest, VisualStateFollowsThePointer) {
    HeadlessWorld w;
    GameObject* canvas = MakeCanvas(w.world());
    int clicks = 0;
    Button* button = MakeButton(canvas, "Button", {540, 960}, {200, 100}, &clicks);
    // With no fade the tint reaches its target within the step, so the exact colour comparisons
    // below hold after a single frame.
    button->colors.fadeDuration = 0;
    w.Step();
    Graphic* g = button->TargetGraphic();
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Normal);

    Pointer(w, PointerPhase::Move, {540, 960});  // a mouse hovering
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Highlighted);
    EXPECT_EQ(g->tint, button->colors.highlightedColor);
    Pointer(w, PointerPhase::Down, {540, 960});
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(g->tint, button->colors.pressedColor);
    // Sliding off a button (there is no drag target here) and letting go: no click.
    Pointer(w, PointerPhase::Move, {100, 100});
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Normal);
    Pointer(w, PointerPhase::Up, {100, 100});
    EXPECT_EQ(clicks, 0);
    // Coming back before letting go still clicks.
    Pointer(w, PointerPhase::Down, {540, 960});
    // The button spans x 440 to 640, so 800 is outside it and 560 in the next move is inside
    // again.
    Pointer(w, PointerPhase::Move, {800, 960});
    Pointer(w, PointerPhase::Move, {560, 970});
    Pointer(w, PointerPhase::Up, {560, 970});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Normal);  // the finger left
    // The colour the game animates is left alone: only the tint moves.
    EXPECT_EQ(g->color, Color::White());
}

TEST(UiButtonTest, TintFadesOverTheFadeDuration) {
    HeadlessWorld w;
    GameObject* canvas = MakeCanvas(w.world());
    int clicks = 0;
    Button* button = MakeButton(canvas, "Button", {540, 960}, {200, 100}, &clicks);
    button->colors.pressedColor = Color::Black();
    button->colors.fadeDuration = 0.1f;
    w.Step();
    w.GetInput().QueuePointer({0, PointerPhase::Down, {540, 960}, {}});
    w.Step(3);  // 0.05 s: half way
    EXPECT_NEAR(button->TargetGraphic()->tint.r, 0.5f, 0.02f);
    // Seven steps of 1/60 s make about 0.117 s, past the 0.1 s fade, so the tint can be compared
    // exactly.
    w.Step(4);
    EXPECT_EQ(button->TargetGraphic()->tint, Color::Black());
}

TEST(UiEventTest, ListenersRunInOrderAndMayChangeTheListDuringInvoke) {
    Event<int> e;
    std::vector<std::string> calls;
    int second = 0;
    // Captures by reference because the id in second is assigned only after this listener has been
    // added.
    e.AddListener([&](int v) {
        calls.push_back("a" + std::to_string(v));
        e.RemoveListener(second);  // still called this time
        e.AddListener([&](int) { calls.push_back("late"); });
    });
    second = e.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
    calls.clear();
    // The first call removed b and added one "late" listener. This call adds another, which must
    // wait for the next Invoke, so "late" appears once.
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "late"}));
    e.RemoveAllListeners();
    e.Invoke(3);
    EXPECT_EQ(e.ListenerCount(), 0);
}

}  // namespace
