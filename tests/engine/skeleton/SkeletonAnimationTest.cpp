/*
 * Plays a small figure in a world stepped by hand and checks what it would draw. The fixture
 * builds the figure from its skeleton data through a template and places it on a stage. Tests then
 * choose skins, attachments and animations by name, step the world, and read back bones, slots and
 * draw items. The skin decides which picture a slot's attachment name stands for, the animation
 * poses bones and switches attachments, and the rect and canvas group place and fade the result.
 * Expected values come from the key times and sizes in the figure's data.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SkeletonTestFigure.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonTemplate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr double kDt = 0.25;  // exact in binary: key times land on frames

// The doll stands on a full-screen stage with its origin (bottom centre) at (500, 100).
class SkeletonAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stage = world.CreateObject("Stage");
        EnsureRectTransform(*stage).Stretch();
        // The group sits on the stage, not on the figure, so its alpha reaches the figure from a
        // parent.
        group = stage->AddComponent<CanvasGroup>();
        data = LoadSkeletonData(skeletontest::kDoll, "doll.skel.json");
        GameObject* doll = world.Instantiate(SkeletonTemplate(data), stage, "Doll");
        figure = doll->GetComponent<SkeletonAnimation>();
        rect = RectOf(*doll);
        // Both anchors at the stage's lower-left corner make the position count from there. The
        // figure then stands at (500, 100) whatever the size of the screen, and the tests can use
        // plain numbers.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = {500, 100};
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kDt);
    }
    // Bone 1 is the head; bone 0 is the one that hop moves.
    float HeadRotation() const { return figure->GetSkeleton().Bones()[1].rotation; }
    // The pictures in drawing order, back to front. A slot with no attachment, or one faded out
    // completely, adds nothing.
    std::vector<std::string> Pictures() const {
        std::vector<std::string> out;
        for (const auto& item : figure->DrawItems()) out.push_back(item.picturePath);
        return out;
    }

    World world;
    GameObject* stage = nullptr;
    CanvasGroup* group = nullptr;
    std::shared_ptr<const SkeletonData> data;
    SkeletonAnimation* figure = nullptr;
    RectTransform* rect = nullptr;
};

TEST_F(SkeletonAnimationTest, TemplateSizesTheRectToTheFigure) {
    EXPECT_EQ(rect->sizeDelta, (Vec2{200, 400}));
    EXPECT_EQ(rect->pivot, (Vec2{0.5f, 0}));
    EXPECT_EQ(figure->Skins(), (std::vector<std::string>{"default", "red", "blue"}));
    EXPECT_EQ(figure->Animations(), (std::vector<std::string>{"nod", "hop", "fade"}));
    EXPECT_EQ(figure->CurrentAnimation(), "");
}

TEST_F(SkeletonAnimationTest, SkinsChangeWhichAttachmentsAreAvailable) {
    // The figure starts in "red", although "default" is listed first: the default skin is what the
    // others fall back on.
    EXPECT_EQ(figure->CurrentSkin(), "red");
    EXPECT_EQ(Pictures(), (std::vector<std::string>{"Doll/body_red.png", "Doll/eyes_open.png"}))
        << "the skin's body hides the default one";

    figure->SetAttachment("hat", "crown");
    figure->SetAttachment("eyes", "shut");  // from the default skin
    EXPECT_EQ(figure->SlotAttachment("hat"), "crown");
    EXPECT_EQ(figure->SlotAttachment("eyes"), "shut");

    // Blue has no crown, yet the hat slot goes on showing the one it got from red. Changing the
    // skin swaps the pictures that the new skin has and takes nothing off. Once the setup pose has
    // cleared the slot, the crown cannot be put back, because the lookup then covers only blue and
    // the default skin.
    figure->SetSkin("blue");
    EXPECT_EQ(figure->CurrentSkin(), "blue");
    EXPECT_EQ(Pictures(), (std::vector<std::string>{"Doll/body_blue.png", "Doll/eyes_shut.png",
                                                    "Doll/crown.png"}))
        << "slots keep their names and show the new skin's picture where it has one";

    figure->SetSlotsToSetupPose();
    EXPECT_EQ(figure->SlotAttachment("hat"), "");
    LogCapture log;
    figure->SetAttachment("hat", "crown");
    EXPECT_EQ(figure->SlotAttachment("hat"), "") << "blue has no crown";
    EXPECT_TRUE(log.ContainsAt(LogLevel::Warning,
                               "Figure 'doll' has no attachment 'crown' for slot 'hat' in skin "
                               "'blue' or the default skin"));
    figure->SetAttachment("hat", "cap");
    EXPECT_EQ(figure->SlotAttachment("hat"), "cap");
}

TEST_F(SkeletonAnimationTest, SetupPoseComesBackOnlyWhenAsked) {
    figure->SetAttachment("eyes", "shut");
    figure->SetAttachment("hat", "cap");
    // An empty name takes the attachment off; it is not looked up, and it is not a request for the
    // setup pose.
    figure->SetAttachment("body", "");
    EXPECT_EQ(figure->SetupAttachment("eyes"), "open");
    EXPECT_EQ(figure->SetupAttachment("hat"), "");
    EXPECT_EQ(figure->SlotAttachment("body"), "");

    figure->SetSlotsToSetupPose();
    EXPECT_EQ(figure->SlotAttachment("eyes"), "open");
    EXPECT_EQ(figure->SlotAttachment("hat"), "");
    EXPECT_EQ(figure->SlotAttachment("body"), "body");
}

TEST_F(SkeletonAnimationTest, MissingThingsWarnAndChangeNothing) {
    // Gives the figure a state that differs from its starting one, so that a failed call which
    // reset the animation or the hat would be noticed.
    figure->SetAnimation("nod");
    figure->SetAttachment("hat", "cap");
    struct Case {
        std::function<void()> call;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {[&] { figure->SetSkin("green"); }, "Figure 'doll' has no skin 'green'"},
        {[&] { figure->SetAttachment("wings", "big"); }, "Figure 'doll' has no slot 'wings'"},
        {[&] { figure->SetAttachment("eyes", "wide"); },
         "Figure 'doll' has no attachment 'wide' for slot 'eyes' in skin 'red' or the default "
         "skin"},
        {[&] { figure->SetAnimation("dance"); }, "Figure 'doll' has no animation 'dance'"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        c.call();
        EXPECT_EQ(log.Messages(LogLevel::Warning), std::vector<std::string>{c.warning});
        EXPECT_EQ(figure->CurrentSkin(), "red");
        EXPECT_EQ(figure->CurrentAnimation(), "nod");
        EXPECT_EQ(Pictures(), (std::vector<std::string>{"Doll/body_red.png", "Doll/eyes_open.png",
                                                        "Doll/cap.png"}));
    }
}

TEST_F(SkeletonAnimationTest, KeysPoseBonesAndSwitchAttachmentsAndTheAnimationLoops) {
    figure->SetAnimation("nod");
    EXPECT_EQ(figure->CurrentAnimation(), "nod");
    struct Expect {
        float time;  // seconds played
        float rotation;
        const char* eyes;
    };
    // rotate 0 → 90 → 0 over 2 s; eyes shut from 0.5 s to 1.5 s; then it starts over.
    const std::vector<Expect> frames = {{0.25f, 22.5f, "open"}, {0.5f, 45, "shut"},
                                        {1, 90, "shut"},        {1.5f, 45, "open"},
                                        {2, 0, "open"},         {2.5f, 45, "shut"}};
    // Carries on from row to row, so each row plays just the time since the last. Steps of 0.25
    // add up exactly, so the loop stops right on the row's time. At 2 s the animation has wrapped
    // to its start, and 2.5 s shows the same pose as 0.5 s.
    float played = 0;
    for (const auto& f : frames) {
        while (played < f.time) {
            Step();
            played += static_cast<float>(kDt);
        }
        SCOPED_TRACE(f.time);
        EXPECT_FLOAT_EQ(HeadRotation(), f.rotation);
        EXPECT_EQ(figure->SlotAttachment("eyes"), f.eyes);
    }
    // translate eases in: inQuad at half way is a quarter of the 40 up.
    figure->SetAnimation("nod");
    // One step of 0.25 s now plays 1 s, half of nod's 2 s. inQuad gives 0.5 squared, 0.25, so the
    // head rises 10 of the 40 above its resting height of 300.
    figure->timeScale = 4;
    Step();
    EXPECT_FLOAT_EQ(figure->GetSkeleton().Bones()[1].position.y, 310);

    figure->timeScale = 1;
    figure->SetAnimation("nod", false);
    // Twelve steps are 3 s, a full second past the end, and the time stays at 2.
    Step(12);
    EXPECT_FLOAT_EQ(figure->AnimationTime(), 2) << "not looping: holds the end";

    figure->SetAnimation("hop");  // loops from 1 s back to 2 s
    // Ten steps are 2.5 s. That is 0.5 s past the loop end at 2 s, so the time goes on from the
    // loop start: 1 + 0.5 = 1.5.
    Step(10);
    EXPECT_FLOAT_EQ(figure->AnimationTime(), 1.5f);
    EXPECT_FLOAT_EQ(figure->GetSkeleton().Bones()[0].position.y, 75);
}

TEST_F(SkeletonAnimationTest, AOneShotHoldsAndTheNextAnimationStartsFromTheSetupPose) {
    figure->SetAnimation("nod");
    Step(4);
    ASSERT_FLOAT_EQ(HeadRotation(), 90);

    figure->SetAnimation("fade");  // asked to loop, but the file makes it a one-shot
    // Read with no step in between: SetAnimation itself puts back what the old animation keyed and
    // applies the new one's first frame.
    EXPECT_FLOAT_EQ(HeadRotation(), 0) << "what nod keyed went back to the setup pose";
    EXPECT_EQ(figure->SlotAttachment("eyes"), "open");
    EXPECT_EQ(figure->SlotAttachment("hat"), "cap") << "the first frame shows at once";
    Step(6);
    EXPECT_EQ(Pictures(), (std::vector<std::string>{"Doll/eyes_open.png", "Doll/cap.png"}))
        << "the faded body is left out";

    // The same clean-up after fade: the hat it put on comes off, and the body it made transparent
    // is opaque again.
    figure->SetAnimation("nod");
    EXPECT_EQ(figure->SlotAttachment("hat"), "");
    EXPECT_EQ(figure->GetSkeleton().Slots()[0].color, Color::White());
}

TEST_F(SkeletonAnimationTest, DrawItemsFollowSlotOrderBonesAndTheRect) {
    auto near = [](Vec2 actual, Vec2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3);
        EXPECT_NEAR(actual.y, expected.y, 1e-3);
    };
    figure->SetAttachment("hat", "cap");
    auto items = figure->DrawItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].picturePath, "Doll/body_red.png");
    // Corners run counter-clockwise from the bottom-left. The body is 100 wide and 200 high,
    // centred on the origin at x = 500.
    const Vec2 body[4] = {{450, 100}, {550, 100}, {550, 300}, {450, 300}};
    for (int k = 0; k < 4; ++k) near(items[0].corners[k], body[k]);
    // eyes: the head bone is 300 up, the picture's centre 10 to the right of it.
    near(items[1].corners[0], {490, 395});
    // The picture's centre is at (510, 400) and it measures 40 by 10, so its top-right corner is
    // 20 right of the centre and 5 above it.
    near(items[1].corners[2], {530, 405});
    EXPECT_EQ(items[2].color, (Color{1, 0, 0, 128 / 255.0f}));
    // The box spans every drawn picture. The body ends at 300 and the eyes at 405, so the top at
    // 460 comes from the cap.
    EXPECT_EQ(figure->Bounds(), (Rect{450, 100, 100, 360}));

    // The head turned 90° counter-clockwise (and 10 up) turns the eyes with it.
    figure->SetAnimation("nod");
    // Four steps reach 1 s, where the head is at (500, 410) and turned by 90°. The bottom-left
    // corner was (-10, -5) from the head; turned, that is (5, -10), which gives (505, 400).
    Step(4);
    items = figure->DrawItems();
    near(items[1].corners[0], {505, 400});  // picture's bottom-left, now at the lower right
    near(items[1].corners[2], {495, 440});

    // The rect's scale and the colours of the figure and its canvas groups.
    rect->localScale = {2, 2};
    figure->color = {1, 1, 1, 0.5f};
    group->alpha = 0.5f;
    // Scaling works about the pivot at (500, 100): the left edge, 50 away, moves to 100 away, and
    // the top goes from 200 above it to 400. The two alphas multiply, 0.5 × 0.5 = 0.25.
    items = figure->DrawItems();
    near(items[0].corners[0], {400, 100});
    near(items[0].corners[2], {600, 500});
    EXPECT_FLOAT_EQ(items[0].color.a, 0.25f);
}

}  // namespace
}  // namespace engine
