// The celebration bursts: how many particles a grant's stream emits, and how fast.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "tests/playerdata/PlayerDataTestWorld.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::ParticleSystem;

// Starts celebration bursts on a ParticlePlayer, steps the world frame by frame and counts the
// particles that come out. A play call turns the granted amount into one burst with a number of
// particles per cycle, a number of cycles and an interval, and the emitter then streams it over
// time. The tests check these settings and also the total emitted, since a stream that is cut
// short would pass on settings alone. The step of 1/64 second is exact in binary, so 64 frames
// make exactly one second.
constexpr double kDt = 1.0 / 64;

class ParticlePlayerTest : public ::testing::Test {
  protected:
    // With a lifetime of 1000 seconds no particle dies during a test, which is what lets
    // particleCount stand for the number emitted.
    ParticlePlayerTest() {
        // Particles that outlive the longest stream, so the emitted total can be counted.
        for (ParticleSystem* e :
             {player.gemPS.Get(), player.keyPS.Get(), player.coinPS.Get(), player.vipPS.Get()})
            e->main.startLifetime = 1000;
    }
    // Runs the frames until the emitter stopped emitting; returns the particles emitted.
    int32_t Emitted(ParticleSystem* emitter) {
        // The limit of 3840 frames is 60 seconds, well above the longest stream of 500 cycles at
        // 0.04 seconds, or 20 seconds. It keeps a stuck emitter from hanging the test, and the
        // check after the loop then fails.
        for (int frame = 0; frame < 64 * 60 && emitter->isEmitting(); ++frame) w.world.Step(kDt);
        EXPECT_FALSE(emitter->isEmitting());
        return emitter->particleCount();
    }

    enginetest::TempFolder folder;
    playerdatatest::TestWorld w{folder};
    PlayerPrefManager& store = w.AddStore();
    ParticlePlayer& player = (w.AddEconomy(), *ParticlePlayer::instance);
};

// Up to 500 the stream emits one particle per cycle. From 501 it emits pairs, and halving drops an
// odd one: 501 gives 250 cycles of 2, or 500 particles. 5000 is first cut to 1000, giving 500
// cycles. Zero and negative counts still show one particle.
TEST_F(ParticlePlayerTest, BurstSizeFollowsTheCountCappedAt1000AndPairedFrom501) {
    struct Case {
        int32_t count;
        int32_t perCycle, cycles;
    };
    const std::vector<Case> cases{{0, 1, 1},     {-7, 1, 1},    {1, 1, 1},      {2, 1, 2},
                                  {500, 1, 500}, {501, 2, 250}, {1000, 2, 500}, {5000, 2, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ParticleSystem* gems = player.gemPS.Get();
        // Particles of the previous case are still alive and would be added to this count.
        gems->Clear();
        player.PlayGemEffect(c.count);
        ASSERT_EQ(gems->emission.burstCount(), 1);
        engine::Burst b = gems->emission.GetBurst(0);
        EXPECT_EQ(b.count, c.perCycle);
        EXPECT_EQ(b.cycles, c.cycles);
        EXPECT_FLOAT_EQ(b.time, 0);
        EXPECT_FLOAT_EQ(b.interval, 0.02f);
        EXPECT_FLOAT_EQ(b.probability, 1);
        EXPECT_EQ(Emitted(gems), c.perCycle * c.cycles) << "the whole stream is emitted";
    }
}

TEST_F(ParticlePlayerTest, KeysCoinsAndMembershipStreamAtHalfTheGemRate) {
    struct Case {
        const char* what;
        std::function<void(int32_t)> play;
        ParticleSystem* emitter;
    };
    // The lambdas copy this pointer and so do not need to capture the fixture.
    ParticlePlayer* p = &player;
    const std::vector<Case> cases{
        {"key", [=](int32_t n) { p->PlayKeyEffect(n); }, player.keyPS.Get()},
        {"coin", [=](int32_t n) { p->PlayCoinEffect(n); }, player.coinPS.Get()},
        {"vip", [=](int32_t n) { p->PlayVIPEffect(n); }, player.vipPS.Get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 501 becomes 250 pairs, and at 0.04 seconds apart they take about 10 seconds, twice as
        // long as the same gems.
        c.play(501);
        EXPECT_FLOAT_EQ(c.emitter->emission.GetBurst(0).interval, 0.04f);
        EXPECT_EQ(Emitted(c.emitter), 500);
        EXPECT_EQ(player.gemPS->particleCount(), 0) << "only its own emitter plays";
    }
}

// A new grant ends the running stream but keeps the particles already in the air. After 3 seconds
// at 0.02 seconds each about 150 of the 400 are out; the rest never come, and the 50 new ones are
// added in full.
TEST_F(ParticlePlayerTest, ANewGrantDuringAStreamPlaysItsWholeStream) {
    ParticleSystem* gems = player.gemPS.Get();
    player.PlayGemEffect(400);  // 8 seconds of stream
    for (int frame = 0; frame < 64 * 3; ++frame) w.world.Step(kDt);
    int32_t before = gems->particleCount();
    EXPECT_GT(before, 100);
    EXPECT_LT(before, 400);
    player.PlayGemEffect(50);
    EXPECT_EQ(Emitted(gems), before + 50);
}

TEST_F(ParticlePlayerTest, BuildMakesFourEmittersOverTheScreen) {
    engine::GameObject& root = player.Object();
    EXPECT_EQ(root.Name(), "ParticlePlayer");
    auto* canvas = root.GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, ParticlePlayer::kCelebrationSortingOrder);
    EXPECT_EQ(player.gemPS->texture, "Particles/ruby_mini.png");
    EXPECT_EQ(player.keyPS->texture, "Particles/key_mini.png");
    EXPECT_EQ(player.coinPS->texture, "Particles/lilac_mini.png");
    EXPECT_EQ(player.vipPS->texture, "Particles/star.png");
    // One frame has to pass first, so that an emitter set to play by itself would have started and
    // be caught.
    w.world.Step(kDt);
    for (ParticleSystem* e : root.GetComponentsInChildren<ParticleSystem>())
        EXPECT_TRUE(e->isStopped()) << e->Object().Path() << " plays only when granted";

    // The child emitter is not started by name; playing the coins has to start its sparkles as
    // well.
    player.PlayCoinEffect(20);
    w.world.Step(kDt);
    auto* sparkles = player.coinPS->Object().Find("Sparkles")->GetComponent<ParticleSystem>();
    EXPECT_EQ(sparkles->texture, "Particles/sparkle.png");
    EXPECT_GT(sparkles->particleCount(), 0) << "sparkles come with the stream";
    for (const engine::Particle& p : player.coinPS->Particles())
        EXPECT_GT(p.velocity.y, 0) << "minis shoot up";
}

// A missing emitter must lead to exactly one warning and no crash, so a grant can go on without
// its effect.
TEST_F(ParticlePlayerTest, AMissingEmitterIsWarnedAbout) {
    player.keyPS = nullptr;
    LogCapture log;
    player.PlayKeyEffect(3);
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>{"ParticlePlayer: no key emitter, the effect is not shown"});
}

}  // namespace
