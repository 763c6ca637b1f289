/*
 * Drives ParticleSystem in small worlds and checks how many particles live, how they look and when
 * emission ends. MakeEmitter gives a system that emits nothing by itself; a test adds bursts or a
 * rate, starts the system and steps the world. Steps of 1/64 s let times fall on whole frames, and
 * the first frame after Play advances no time, so n frames show n - 1 frames of emission. The last
 * tests compare whole runs: with and without skipped frames, and with equal or different seeds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr double kDt = 1.0 / 64;  // about 60 fps, exact in binary

// An emitter at a canvas point that plays when told, with long-lived particles.
ParticleSystem* MakeEmitter(World& world, const char* name, Vec2 at = {0, 0},
                            GameObject* parent = nullptr) {
    GameObject* object = world.CreateObject(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->Place({0, 0}, at, {10, 10});
    auto* system = object->AddComponent<ParticleSystem>();
    system->main.playOnAwake = false;
    system->main.looping = false;
    system->main.duration = 1;
    // Ten seconds outlive the tests that keep this value, so no particle dies while they count.
    system->main.startLifetime = 10;
    system->emission.rateOverTime = 0;
    return system;
}

class ParticleSystemTest : public ::testing::Test {
  protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kDt);
    }
    World world;
};

TEST_F(ParticleSystemTest, BurstsFireTheirCountCyclesAndProbability) {
    struct Case {
        const char* what;
        // The fields are start time, count, cycles, interval and probability; 0 cycles repeats the
        // burst until the duration is over.
        Burst burst;
        int afterQuarter;  // particles after 0.25 s
        int afterCycle;    // after the whole (non-looping) cycle
    };
    const std::vector<Case> cases = {
        {"one shot", {0, 5, 1, 0.01f, 1}, 5, 5}, {"three cycles", {0, 5, 3, 0.25f, 1}, 10, 15},
        {"late", {0.5f, 4, 1, 0.01f, 1}, 0, 4},  {"every interval", {0, 2, 0, 0.25f, 1}, 4, 8},
        {"never", {0, 5, 3, 0.25f, 0}, 0, 0},    {"always", {0, 5, 3, 0.25f, 1}, 10, 15},
    };
    for (const auto& c : cases) {
        ParticleSystem* system = MakeEmitter(world, c.what);
        system->emission.bursts = {c.burst};
        system->Play();
        // One frame to start and 16 for 0.25 s. Three cycles of 5 fire at 0, 0.25 and 0.5 s: 10 so
        // far, 15 later. The endless burst of 2 fires at 0, 0.25, 0.5 and 0.75 s but not at 1 s,
        // where the cycle ends, so it gives 8.
        Step(1 + 16);
        EXPECT_EQ(system->particleCount(), c.afterQuarter) << c.what;
        Step(64);
        EXPECT_EQ(system->particleCount(), c.afterCycle) << c.what;
        EXPECT_FALSE(system->isEmitting()) << c.what;
        // The cases share one world, so each removes its emitter.
        world.Destroy(&system->Object());
    }
}

TEST_F(ParticleSystemTest, BurstSetFromCodeFiresOnPlay) {
    ParticleSystem* system = MakeEmitter(world, "Reward");
    // A new emitter has no bursts; setting index 0 makes the list grow to hold it.
    system->emission.SetBurst(0, {0, 12, 1, 0.01f, 1});
    EXPECT_EQ(system->emission.burstCount(), 1);
    system->Play();
    Step();
    EXPECT_EQ(system->particleCount(), 12);
    Step(10);
    EXPECT_EQ(system->particleCount(), 12);
}

TEST_F(ParticleSystemTest, RateOverTimeReachesASteadyCount) {
    ParticleSystem* system = MakeEmitter(world, "Sparkles");
    system->main.looping = true;
    system->main.startLifetime = 0.5f;
    system->emission.rateOverTime = 64;  // one a frame
    system->Play();
    // Frames since Play and the count expected there. Frame 10 has seen 9 births. A life of 0.5 s
    // is 32 frames, so once 32 are alive one dies for each one born.
    const std::vector<std::pair<int, int>> timeline = {{1, 0}, {10, 9}, {40, 32}, {100, 32}};
    int frame = 0;
    for (auto [at, count] : timeline) {
        Step(at - frame);
        frame = at;
        EXPECT_EQ(system->particleCount(), count) << "frame " << at;
    }
}

TEST_F(ParticleSystemTest, StopEmittingLetsParticlesDieStopAndClearRemovesThem) {
    ParticleSystem* system = MakeEmitter(world, "Confetti");
    system->main.looping = true;
    system->main.startLifetime = 0.5f;
    system->emission.rateOverTime = 64;
    system->Play();
    Step(40);
    system->Stop(true, ParticleStopBehavior::StopEmitting);
    EXPECT_FALSE(system->isEmitting());
    EXPECT_TRUE(system->isPlaying()) << "playing until the last particle dies";
    // The 32 living particles were born one a frame, so they also die one a frame, and 16 are left
    // after 16 frames.
    Step(16);
    EXPECT_EQ(system->particleCount(), 16);
    Step(16);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());

    system->Play();
    Step(20);
    EXPECT_GT(system->particleCount(), 0);
    // Clearing acts at once, without a step.
    system->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(system->isStopped());
    Step(5);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmitAndBursts) {
    ParticleSystem* system = MakeEmitter(world, "Capped");
    system->main.maxParticles = 10;
    // Emit works on a system that is not playing and fills it up to the cap. The burst of 30 then
    // finds no room while these ten live.
    system->Emit(25);
    EXPECT_EQ(system->particleCount(), 10);
    system->emission.bursts = {{0, 30, 1, 0.01f, 1}};
    system->Play();
    Step(3);
    EXPECT_EQ(system->particleCount(), 10);
}

TEST_F(ParticleSystemTest, PauseFreezesAndChildrenFollowTheParent) {
    ParticleSystem* parent = MakeEmitter(world, "Fx");
    ParticleSystem* child = MakeEmitter(world, "Glow", {0, 0}, &parent->Object());
    parent->emission.rateOverTime = child->emission.rateOverTime = 64;
    // Play, Pause and Stop reach emitters on child objects, and the state changes before the next
    // step. Passing false to Play leaves the children out.
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    Step(5);
    parent->Pause();
    // If time still ran for the child, it would gain a particle in each of the next frames.
    int frozen = child->particleCount();
    Step(5);
    EXPECT_TRUE(child->isPaused());
    EXPECT_EQ(child->particleCount(), frozen);
    parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child->isStopped());

    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenActivated) {
    GameObject* holder = world.CreateObject("Holder");
    holder->SetActive(false);
    ParticleSystem* system = MakeEmitter(world, "Auto", {0, 0}, holder);
    system->main.playOnAwake = true;
    system->emission.bursts = {{0, 3, 1, 0.01f, 1}};
    // The emitter's holder is inactive, which must be enough to keep the emitter from starting in
    // this step.
    Step();
    EXPECT_FALSE(system->isPlaying());
    holder->SetActive(true);
    // Starting and firing the burst at time 0 both happen in this one step.
    Step();
    EXPECT_TRUE(system->isPlaying());
    EXPECT_EQ(system->particleCount(), 3);
}

TEST_F(ParticleSystemTest, LifetimeModulesShapeColourSizeAndMotion) {
    ParticleSystem* system = MakeEmitter(world, "Fade", {100, 200});
    system->shape.shape = ParticleShape::Point;
    system->main.startSpeed = 0;
    system->main.startLifetime = 1;
    system->main.startSize = 20;
    system->main.gravity = {0, -64};
    system->colorOverLifetime.enabled = true;
    system->colorOverLifetime.color.keys = {{0, Color::White()}, {1, Color::White().WithAlpha(0)}};
    system->sizeOverLifetime.enabled = true;
    system->sizeOverLifetime.size.keys = {{0, 1}, {1, 0}};
    // The particle starts at the emitter's place on the canvas, and it ages and falls although
    // Play is never called.
    system->Emit(1);
    EXPECT_EQ(system->Particles()[0].position, (Vec2{100, 200}));
    // Half of the 1 s life: alpha is half way from 1 to 0, size is 20 * 0.5 = 10 and vertical
    // speed is -64 * 0.5 = -32.
    Step(32);
    const Particle& p = system->Particles().at(0);
    EXPECT_FLOAT_EQ(p.color.a, 0.5f);
    EXPECT_FLOAT_EQ(p.size, 10);
    EXPECT_FLOAT_EQ(p.velocity.y, -32);
    EXPECT_LT(p.position.y, 200);
    Step(32);
    EXPECT_EQ(system->particleCount(), 0);
}

// Runs one effect in a world of its own and returns its particles.
std::vector<Particle> RunEffect(uint32_t seed) {
    // This world ends with the function, so the particles are returned as a copy. The 20 frames
    // cover about 0.3 s, enough for both bursts, at 0 and 0.1 s. Each fires with a probability of
    // 0.5, and speed, size and colour come from ranges, so the result hangs on the seed.
    World world;
    ParticleSystem* system = MakeEmitter(world, "Burst");
    system->randomSeed = seed;
    system->shape.shape = ParticleShape::Circle;
    system->shape.radius = 30;
    system->main.startSpeed = {50, 150};
    system->main.startSize = {8, 16};
    system->main.startColor = {Color::White(), Color::FromHex(0xEC407A)};
    system->emission.bursts = {{0, 20, 2, 0.1f, 0.5f}};
    system->Play();
    for (int i = 0; i < 20; ++i) world.Step(kDt);
    return system->Particles();
}

bool SameParticles(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    // Values and order must match exactly; a tolerance would hide runs that drift apart.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].position == b[i].position) || !(a[i].velocity == b[i].velocity) ||
            a[i].size != b[i].size || !(a[i].color == b[i].color))
            return false;
    return true;
}

// A run that leaves out frames lets a burst's particles move in light frames; the
// frame in which the emission ends or the last particle dies must still run in full,
// the same frame as when every frame runs.
TEST(ParticleFrameSkipTest, TheEndOfABurstIsSeenInTheFrameItHappens) {
    struct Case {
        const char* what;
        float speed;
        bool unscaled;
        bool stopEmitting;  // at once: particles outlive the emission
    } cases[] = {
        {"a cycle runs to its end", 1, false, false},
        {"at half speed", 0.5f, false, false},
        {"on real time while the game runs slow", 1.5f, true, false},
        {"the last particle dies", 1, false, true},
        {"the last particle dies on real time", 0.75f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs the effect in a world of its own, with every frame in full or with skipping, and
        // returns the frame count at which the end was seen.
        auto play = [&](bool everyFrame, HeadlessWorld::FrameCounts& counts) {
            HeadlessWorld w;
            // A time scale other than 1 sets game time and real time apart, so an end worked out
            // on the wrong clock would land in another frame.
            w.world().clock.timeScale = 0.8f;
            ParticleSystem* system = MakeEmitter(w.world(), "Burst");
            system->main.duration = 0.7f;
            system->main.startLifetime = MinMax(0.3f, 1.1f);
            system->main.simulationSpeed = c.speed;
            system->main.useUnscaledTime = c.unscaled;
            system->emission.rateOverTime = 40;
            system->Play();
            w.Step(20);
            if (c.stopEmitting) system->Stop(true, ParticleStopBehavior::StopEmitting);
            EXPECT_GT(system->particleCount(), 0);
            auto ended = [&] {
                // Emission can end while particles still live, so after Stop the end to wait for
                // is the last death.
                return c.stopEmitting ? !system->IsAlive() : !system->isEmitting();
            };
            if (everyFrame)
                EXPECT_TRUE(w.RunUntil(ended, 10));
            else
                EXPECT_TRUE(w.RunUntilSkipping(ended, 10, FrameSkip::Unseen));
            counts = w.Frames();
            return w.world().clock.frameCount;
        };
        HeadlessWorld::FrameCounts every, skipped;
        EXPECT_EQ(play(false, skipped), play(true, every));
        // With no light frames both runs would be alike and their equal frame counts would prove
        // nothing.
        EXPECT_GT(skipped.light, 0) << "the particles moved in light frames";
    }
}

TEST(ParticleDeterminismTest, SameSeedSameParticles) {
    auto first = RunEffect(7);
    // Both bursts can fail to fire, and two empty lists would compare as equal.
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(SameParticles(first, RunEffect(7)));
    EXPECT_FALSE(SameParticles(first, RunEffect(8)));
    // Seed 0 gives a repeatable run like the others; it does not ask for a random seed.
    EXPECT_TRUE(SameParticles(RunEffect(0), RunEffect(0))) << "the default seed is fixed too";
}

}  // namespace
}  // namespace engine
