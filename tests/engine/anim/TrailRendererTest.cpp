/*
 * Moves an object 4 units a frame and checks the points its TrailRenderer leaves: where they are
 * recorded, how they fade and when they go. A point lives for 0.5 s, which is 32 frames of 1/64 s.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/TrailRenderer.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr double kDt = 1.0 / 64;

class TrailRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* star = world.CreateObject("Star");
        rect = star->AddComponent<RectTransform>();
        rect->Place({0, 0}, {0, 0}, {10, 10});
        trail = star->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 10;
        trail->startWidth = 8;
        trail->endWidth = 0;
        trail->startColor = Color::White();
        trail->endColor = Color::White().WithAlpha(0);
    }
    // Moves 4 units right before each frame.
    void Move(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Frame n sees x = 4 * (n - 1), as the object moves after the step. At 8 the distance
            // is still under 10, so points fall at 0, 12, 24 and 36, in frames 1, 4, 7 and 10.
            world.Step(kDt);
            rect->anchoredPosition.x += 4;
        }
    }
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (const auto& p : trail->Points()) xs.push_back(p.position.x);
        return xs;
    }

    World world;
    RectTransform* rect = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, RecordsPointsAtTheMinimumDistance) {
    Move(10);
    EXPECT_EQ(Xs(), (std::vector<float>{0, 12, 24, 36}));
    // The object moves on without leaving points, and the old ones stay because none is 32 frames
    // old yet.
    trail->emitting = false;
    Move(5);
    EXPECT_EQ(Xs().size(), 4u);
    trail->Clear();
    EXPECT_TRUE(trail->Points().empty());
}

TEST_F(TrailRendererTest, PointsFadeThinAndExpireAfterTime) {
    Move(7);  // points at frames 1, 4 and 7
    trail->emitting = false;
    Move(9);  // frame 16: the oldest point is 15 frames old
    const TrailPoint& oldest = trail->Points().front();
    EXPECT_FLOAT_EQ(oldest.age, 15.0f / 64);
    EXPECT_FLOAT_EQ(oldest.width, 8 * (1 - 15.0f / 32));
    EXPECT_FLOAT_EQ(oldest.color.a, 1 - 15.0f / 32);
    Move(17);  // frame 33: the first point is 32 frames (0.5 s) old
    EXPECT_EQ(Xs(), (std::vector<float>{12, 24}));
    // Frame 39, where the point of frame 7 reaches 32 frames too.
    Move(6);
    EXPECT_TRUE(trail->Points().empty());
}

}  // namespace
}  // namespace engine
