/*
 * Checks how queued input events become the per-frame state that game code reads. Events wait in a
 * queue until BeginFrame, which applies them, returns the pointer events to be routed, and resets
 * whatever lasts a single frame: key flags, typed text, movement, wheel and ended touches. Held
 * keys and touches carry over until their Up event. The tests use a bare Input, with no world
 * around it.
 */
#include "engine/ui/Input.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(UiInputTest, KeysAreHeldFromDownToUpAndFlaggedInTheirFrame) {
    Input input;
    input.QueueKey({Key::A, KeyPhase::Down});
    input.QueueText("aé");
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::A));
    EXPECT_TRUE(input.GetKey(Key::A));
    EXPECT_EQ(input.TypedText(), "aé");
    // A frame without events drops the Down flag and the typed text but keeps the key held.
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(Key::A));
    EXPECT_TRUE(input.GetKey(Key::A));
    EXPECT_EQ(input.TypedText(), "");
    input.QueueKey({Key::A, KeyPhase::Up});
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp(Key::A));
    EXPECT_FALSE(input.GetKey(Key::A));
}

TEST(UiInputTest, TouchesAndMouseFollowPointerEvents) {
    Input input;
    input.QueuePointer({0, PointerPhase::Move, {5, 5}, {}});  // hover: not a touch
    input.QueuePointer({1, PointerPhase::Down, {10, 20}, {}});
    auto routed = input.BeginFrame();
    EXPECT_EQ(routed.size(), 2u);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, PointerPhase::Down);
    // Pointer 0 doubles as the mouse. Pointer 1 pressed at (10, 20), and that changes neither the
    // mouse position nor its button.
    EXPECT_EQ(input.MousePosition(), Vec2(5, 5));
    EXPECT_FALSE(input.GetMouseButton());

    input.QueuePointer({0, PointerPhase::Down, {7, 7}, {}});
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown());
    ASSERT_EQ(input.TouchCount(), 2);
    // Touches keep the order in which they landed, so index 0 is still pointer 1. It had no event
    // this frame and reads as Move.
    EXPECT_EQ(input.Touches()[0].phase, PointerPhase::Move);  // held still

    input.QueuePointer({1, PointerPhase::Move, {30, 40}, {}});
    // Both events of pointer 1 fall in one frame, and the later one decides the phase that is
    // seen.
    input.QueuePointer({1, PointerPhase::Up, {30, 40}, {}});
    input.QueuePointer({0, PointerPhase::Up, {8, 8}, {}});
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_FALSE(input.GetMouseButton());
    EXPECT_EQ(input.Touches()[0].phase, PointerPhase::Up);
    EXPECT_EQ(input.Touches()[0].position, Vec2(30, 40));
    EXPECT_TRUE(input.BeginFrame().empty());
    EXPECT_EQ(input.TouchCount(), 0);  // ended touches last one frame
}

TEST(UiInputTest, TouchesTellTheirMovementInTheFrame) {
    Input input;
    input.QueuePointer({0, PointerPhase::Down, {100, 100}, {}});
    input.QueuePointer({0, PointerPhase::Move, {110, 100}, {}});  // same frame as the landing
    input.BeginFrame();
    // A finger that lands and moves in the same frame is measured from its landing point: 110 -
    // 100 = 10.
    EXPECT_EQ(input.Touches()[0].deltaPosition, Vec2(10, 0)) << "from where it landed";

    input.QueuePointer({0, PointerPhase::Move, {120, 90}, {}});
    input.QueuePointer({0, PointerPhase::Move, {130, 80}, {}});
    input.QueuePointer({1, PointerPhase::Down, {500, 500}, {}});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    // Both moves add up: from (110, 100) to (130, 80) is (20, -20).
    EXPECT_EQ(input.Touches()[0].deltaPosition, Vec2(20, -20)) << "every move of the frame";
    EXPECT_EQ(input.Touches()[1].deltaPosition, Vec2(0, 0)) << "a new finger has not moved";

    input.BeginFrame();
    EXPECT_EQ(input.Touches()[0].deltaPosition, Vec2(0, 0)) << "held still";

    input.QueuePointer({1, PointerPhase::Up, {480, 520}, {}});
    input.BeginFrame();
    // The Up event's own position counts as movement: 480 - 500 = -20 and 520 - 500 = 20.
    EXPECT_EQ(input.Touches()[1].deltaPosition, Vec2(-20, 20)) << "lifted somewhere else";
}

TEST(UiInputTest, TheWheelIsSummedForItsFrameOnly) {
    Input input;
    EXPECT_EQ(input.ScrollDelta(), Vec2(0, 0));
    input.QueuePointer({0, PointerPhase::Scroll, {300, 400}, {0, 1}});
    input.QueuePointer({0, PointerPhase::Scroll, {300, 400}, {0.5f, 2}});
    input.BeginFrame();
    // Both turns are summed per axis: 0 + 0.5 and 1 + 2.
    EXPECT_EQ(input.ScrollDelta(), Vec2(0.5f, 3));
    EXPECT_EQ(input.MousePosition(), Vec2(300, 400));
    EXPECT_EQ(input.TouchCount(), 0) << "a turn of the wheel is no touch";
    input.BeginFrame();
    EXPECT_EQ(input.ScrollDelta(), Vec2(0, 0));
}

}  // namespace
