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
    EXPECT_EQ(input.MousePosition(), Vec2(5, 5));
    EXPECT_FALSE(input.GetMouseButton());

    input.QueuePointer({0, PointerPhase::Down, {7, 7}, {}});
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown());
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.Touches()[0].phase, PointerPhase::Move);  // held still

    input.QueuePointer({1, PointerPhase::Move, {30, 40}, {}});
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

}  // namespace
