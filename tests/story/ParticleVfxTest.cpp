// The named particle effects on the real gameplay scene: every documented look plays
// on screen, stopping clears some at once and lets the others die out, timed effects
// run on their own, the affection heart stops by itself, and a resume restarts the
// latest effect.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "story/ParticleVFXManager.h"
#include "tests/characters/StageTestWorld.h"

namespace storytest {
namespace {

using stagetest::Row;
using stagetest::Say;

// Runs particle rows and direct calls to the particle manager in a stage world, then judges each
// effect by whether it emits and by how many particles are alive. These two differ on purpose: an
// effect that has stopped emitting may still have particles in flight. Tests step the clock by
// hand between a change and its check, so the waiting times must fit the lifetimes of the effects.
// Tests with several cases build a new world for each, because effects and saved progress would
// otherwise carry over.
std::string Particle(const std::string& value, const std::string& name) {
    return Row("particlevfx", value, "", name);
}

class ParticleVfxTest : public ::testing::Test {
  protected:
    // Progress has to be stored before the world starts; 0 means a start from the first row.
    void Play(const std::vector<std::string>& rows, int resumeAt = 0) {
        world->WriteChapter(rows);
        if (resumeAt > 0) world->game.prefs.SetInt("chapterProgress_Book1Ch1", resumeAt);
        world->Start();
    }
    // Destroys the old world before building the next. A plain assignment would build the new one
    // first, and both would exist for a moment.
    void Fresh() {
        world.reset();
        world = std::make_unique<stagetest::StageTestWorld>();
    }
    ParticleVFXManager& Particles() { return *ParticleVFXManager::instance; }
    // Looks the name up exactly as given, and the dictionary keys are lower case. An unknown name
    // gives nullptr, which Live does not check, so Live needs a name that exists.
    engine::ParticleSystem* Effect(const std::string& name) {
        auto it = Particles().particleVFXDict.find(name);
        return it == Particles().particleVFXDict.end() ? nullptr : it->second.Get();
    }
    // Live particles of the effect and its parts.
    int Live(const std::string& name) {
        int count = 0;
        for (auto* ps :
             Effect(name)->Object().GetComponentsInChildren<engine::ParticleSystem>(true))
            count += ps->particleCount();
        return count;
    }
    // A failed assertion here leaves only this helper; the calling test goes on and fails at its
    // next check.
    void Tap() { ASSERT_TRUE(world->W().Tap("Canvas/NextButton")) << world->W().LastInputError(); }

    std::unique_ptr<stagetest::StageTestWorld> world =
        std::make_unique<stagetest::StageTestWorld>();
};

TEST_F(ParticleVfxTest, EveryNamedLookPlaysOnScreen) {
    Play({Say("narrator", "A")});
    ASSERT_TRUE(world->WaitForLine());
    for (const char* name :
         {"petals", "sparkles", "snow", "hearts", "confetti", "rain", "fireflies", "heart",
          "redeyes", "greeneyes", "blueeyes", "zioneyes", "premiumoutfit"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Effect(name));
        EXPECT_EQ(Live(name), 0) << "still until played";
        Particles().EnableParticle(name, true);
        // The heart is a short burst that ends by itself, so it is sampled early; the other looks
        // get 2.5 seconds to fill the screen.
        world->W().StepSeconds(std::string(name) == "heart" ? 0.3 : 2.5);
        EXPECT_GT(Live(name), 0);
        // A good share inside the screen (weather starts beyond its edges): a look
        // placed off screen would show nothing.
        int inside = 0, all = 0;
        for (auto* ps :
             Effect(name)->Object().GetComponentsInChildren<engine::ParticleSystem>(true))
            for (const auto& p : ps->Particles()) {
                ++all;
                inside += p.position.x > 0 && p.position.x < 1080 && p.position.y > 0 &&
                          p.position.y < 1920;
            }
        // More than a third must be inside: of 30 particles 11 are enough (33 > 30) and 10 are
        // not. With no particles at all the check fails too.
        EXPECT_GT(inside * 3, all);
        Particles().EnableParticle(name, false);
    }
}

TEST_F(ParticleVfxTest, StoppingClearsTheInstantEffectsAndLetsTheOthersDieOut) {
    // The script's spelling and the dictionary name are kept apart, because "RedEyes" and "Snow"
    // must find their lower-case effects. The "OUT" in the rows below tests the same for the
    // value.
    struct Case {
        std::string row;  // as written in the script
        std::string name;
        bool instant;
    } cases[] = {
        {"RedEyes", "redeyes", true},
        {"premiumoutfit", "premiumoutfit", true},
        {"Snow", "snow", false},
        {"fireflies", "fireflies", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Play({Particle("in", c.row), Say("narrator", "A"), Particle("OUT", c.row),
              Say("narrator", "B")});
        ASSERT_TRUE(world->WaitForLine());
        world->W().StepSeconds(2);
        EXPECT_TRUE(Effect(c.name)->isEmitting());
        ASSERT_GT(Live(c.name), 0);
        // Moves on from line A, which runs the row that stops the effect before line B shows.
        Tap();
        ASSERT_TRUE(world->WaitForLine());
        EXPECT_FALSE(Effect(c.name)->isEmitting());
        if (c.instant) {
            EXPECT_EQ(Live(c.name), 0);
        } else {
            EXPECT_GT(Live(c.name), 0) << "the live ones fly on";
            // Long enough for the last particles of the slow effects to reach the end of their
            // lives.
            world->W().StepSeconds(25);
            EXPECT_EQ(Live(c.name), 0);
        }
    }
}

TEST_F(ParticleVfxTest, TimedEffectsRunOnTheirOwnAndTheHeartStopsByItself) {
    // Three kinds of value in one chapter: a duration, a word that is no number and an effect name
    // that does not exist. Line A must still come up after all of them.
    Play({Particle("1.5", "sparkles"), Particle("soon", "snow"), Particle("in", "nosuch"),
          Say("narrator", "A")});
    ASSERT_TRUE(world->WaitForLine());
    // Far less than the 1.5 seconds of the sparkles, so the effect ran beside the chapter.
    EXPECT_LT(world->W().world().clock.time, 0.2) << "the chapter does not wait";
    EXPECT_TRUE(Effect("sparkles")->isEmitting());
    EXPECT_FALSE(Effect("snow")->isEmitting()) << "a time that is not a number starts nothing";
    EXPECT_TRUE(world->W().Logs().ContainsAt(
        engine::LogLevel::Warning,
        "ParticleVFXManager: row 1 (particlevfx): \"soon\" is not a number"));
    // Just past the 1.5 seconds, so the timer and not a later row has ended it.
    world->W().StepSeconds(1.6);
    EXPECT_FALSE(Effect("sparkles")->isEmitting());

    Particles().EnableParticle("heart", true);
    world->W().StepSeconds(0.1);
    EXPECT_EQ(Particles().PlayingEffects(), std::vector<std::string>{"heart"});
    world->W().StepSeconds(3);
    EXPECT_EQ(Live("heart"), 0);
    EXPECT_TRUE(Particles().PlayingEffects().empty());
}

TEST_F(ParticleVfxTest, AResumeRestartsOnlyTheLatestEffectWhenItWasOn) {
    struct Case {
        std::vector<std::string> rows;
        std::vector<std::string> playing;
    } cases[] = {
        {{Particle("in", "snow"), Particle("in", "Petals"), Say("narrator", "A")}, {"petals"}},
        {{Particle("in", "snow"), Particle("out", "snow"), Say("narrator", "A")}, {}},
        {{Particle("in", "snow"), Particle("3", "petals"), Say("narrator", "A")}, {}},
    };
    for (const auto& c : cases) {
        Fresh();
        // Row 2 is the line, so both particle rows lie before the resume. Snow never returns, even
        // in the first case where nothing stopped it, since only the latest row counts; a latest
        // row that is "out" or timed restarts nothing.
        Play(c.rows, 2);
        ASSERT_TRUE(world->WaitForLine());
        EXPECT_EQ(Particles().PlayingEffects(), c.playing) << c.rows[1];
    }
}

}  // namespace
}  // namespace storytest
