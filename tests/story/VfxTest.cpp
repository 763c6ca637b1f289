// The full-screen overlays on the real gameplay scene: how long the chapter waits for
// each kind of row, the black backing behind effect pictures, and what a resumed
// chapter shows.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Image.h"
#include "story/VfxManager.h"
#include "tests/characters/StageTestWorld.h"

namespace storytest {
namespace {

using stagetest::Row;
using stagetest::Say;

// The world sits behind a pointer so that one test can play several chapters, each in a world of
// its own.
class VfxTest : public ::testing::Test {
  protected:
    void Play(const std::vector<std::string>& rows, int resumeAt = 0) {
        world->Play({"remote/vfx/dream.png", "remote/vfx/tv.png", "remote/vfx/blackout.png",
                     "remote/vfx/letter.png"},
                    rows, resumeAt);
    }
    // The old world is destroyed before the new one is built. Assigning alone would construct the
    // new one first, and two worlds would exist at once while the manager is reached through a
    // single static instance.
    void Fresh() {
        world.reset();
        world = std::make_unique<stagetest::StageTestWorld>();
    }
    // Looked up on each call, so it follows the manager of the current world after Fresh(); a
    // reference kept across Fresh() would dangle.
    VfxManager& Vfx() { return *VfxManager::instance; }
    double Now() { return world->W().world().clock.time; }
    void Tap() { ASSERT_TRUE(world->W().Tap("Canvas/NextButton")) << world->W().LastInputError(); }
    // Whether the backing is switched on is separate from its alpha, which stays at 1 while the
    // picture over it fades.
    bool BackingShown() { return Vfx().blackBG->activeSelf(); }
    float BackingAlpha() { return Vfx().blackBG->GetComponent<engine::Image>()->color.a; }

    std::unique_ptr<stagetest::StageTestWorld> world =
        std::make_unique<stagetest::StageTestWorld>();
};

TEST_F(VfxTest, TimedRowsFadeInHoldAndFadeOutBeforeTheChapterMovesOn) {
    struct Case {
        std::string row;
        // The seconds the chapter should wait: "a while" is no number and holds for 2 seconds,
        // giving 3.5, while "in" only fades in and moves on after 0.75.
        double fadeAndHold;  // 0.75 in + hold + 0.75 out
        // A pointer to member, because the manager whose image it picks is created anew for every
        // case, after this table is built.
        engine::Image* VfxManager::*overlay;
    } cases[] = {
        {Row("vfx", "3", "", "dream"), 0.75 + 3 + 0.75, &VfxManager::dreamImage},
        {Row("vfx", "a while", "", "Dream"), 0.75 + 2 + 0.75, &VfxManager::dreamImage},
        {Row("vfx", "1.5", "", "letter"), 0.75 + 1.5 + 0.75, &VfxManager::vfxImage},
        {Row("vfxpopup", "1", "", "letter"), 0.75 + 1 + 0.75, &VfxManager::vfxImage},
        {Row("vfx", "in", "", "television"), 0.75, &VfxManager::tvImage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Fresh();
        Play({Say("narrator", "A"), c.row, Say("narrator", "B")});
        ASSERT_TRUE(world->WaitForLine());
        Tap();
        const double start = Now();
        // Just past the 0.75 second fade-in and still inside the shortest hold, so a timed overlay
        // must be fully opaque here.
        world->W().StepSeconds(0.8);
        engine::Image* overlay = Vfx().*c.overlay;
        EXPECT_EQ(overlay->color.a, 1) << "faded in";
        ASSERT_TRUE(world->WaitForLine());
        // One frame after the fades, then the one-letter line.
        EXPECT_NEAR(Now() - start, c.fadeAndHold + 0.05, 0.07);
        // The quotes make this match a whole value of "in", the one kind of row here that leaves
        // its overlay up.
        const bool stays = c.row.find("\"in\"") != std::string::npos;
        EXPECT_EQ(overlay->color.a, stays ? 1 : 0);
    }
}

// The order matters: each tap leaves a line and runs the vfx row after it, and the checks look
// once in the middle of the fade and once after the next line has come.
TEST_F(VfxTest, AnEffectPictureShowsOverTheBlackBackingUntilItHasFadedOut) {
    Play({Say("narrator", "A"), Row("vfx", "in", "", "letter"), Say("narrator", "B"),
          Row("vfx", "out", "", "letter"), Say("narrator", "C"), Row("vfx", "in", "", "dream"),
          Say("narrator", "D")});
    EXPECT_FALSE(BackingShown());
    EXPECT_EQ(Vfx().vfxImage->color.a, 0) << "transparent at the start";
    ASSERT_TRUE(world->WaitForLine());
    Tap();
    // Less than half of the 0.75 second fade-in, so the picture is still partly transparent while
    // the backing is already solid.
    world->W().StepSeconds(0.3);
    EXPECT_TRUE(BackingShown()) << "the backing shows at once";
    EXPECT_EQ(BackingAlpha(), 1) << "it does not fade with the picture";
    EXPECT_LT(Vfx().vfxImage->color.a, 1);
    ASSERT_TRUE(world->WaitForLine());
    EXPECT_TRUE(BackingShown());
    EXPECT_EQ(Vfx().vfxImage->color.a, 1);
    ASSERT_TRUE(Vfx().vfxImage->sprite);
    EXPECT_EQ(Vfx().vfxImage->sprite->path, "remote/vfx/letter.png");
    EXPECT_EQ(Vfx().ShownOverlays(), std::vector<std::string>{"letter"});

    Tap();
    // Still inside the 0.75 second fade-out, so the picture has not gone yet and the backing must
    // not go before it.
    world->W().StepSeconds(0.5);
    EXPECT_TRUE(BackingShown()) << "until the fade-out ends";
    EXPECT_EQ(BackingAlpha(), 1);
    EXPECT_GT(Vfx().vfxImage->color.a, 0);
    ASSERT_TRUE(world->WaitForLine());
    EXPECT_FALSE(BackingShown());
    EXPECT_EQ(Vfx().vfxImage->color.a, 0);

    Tap();
    ASSERT_TRUE(world->WaitForLine());
    EXPECT_FALSE(BackingShown()) << "presets show without it";
    EXPECT_EQ(Vfx().ShownOverlays(), std::vector<std::string>{"dream"});
}

TEST_F(VfxTest, AResumeShowsTheOverlaysThatWereOn) {
    const std::vector<std::string> rows = {
        Row("vfx", "in", "", "television"), Row("vfx", "in", "", "dream"),
        Row("vfx", "in", "", "blackout"),   Row("vfx", "out", "", "blackout"),
        Row("vfx", "in", "", "letter"),     Say("narrator", "A")};
    // Resumes on the spoken row 5, so the five vfx rows before it are not played but decide what
    // is on. The blackout was turned on and off again and stays away.
    Play(rows, 5);
    ASSERT_TRUE(world->WaitForLine());
    world->W().StepSeconds(0.5);
    // The list does not follow the order of the rows: television was turned on before dream, yet
    // dream comes first.
    EXPECT_EQ(Vfx().ShownOverlays(), (std::vector<std::string>{"dream", "television", "letter"}));
    EXPECT_EQ(Vfx().blackoutImage->color.a, 0);
    EXPECT_FALSE(BackingShown()) << "the backing is not rebuilt";

    // A timed row restores nothing; neither does a picture faded out again.
    Fresh();
    // Resuming at row 3 leaves the letter's in and out and the timed dream behind it, which add up
    // to nothing shown.
    Play({Row("vfx", "in", "", "letter"), Row("vfx", "2", "", "dream"),
          Row("vfx", "out", "", "letter"), Say("narrator", "A")},
         3);
    ASSERT_TRUE(world->WaitForLine());
    world->W().StepSeconds(0.5);
    EXPECT_EQ(Vfx().ShownOverlays(), std::vector<std::string>{});
}

}  // namespace
}  // namespace storytest
