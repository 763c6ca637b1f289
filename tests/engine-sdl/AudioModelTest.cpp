/*
 * Checks the decibel conversions as plain functions, then runs the mixer and the audio sources
 * against a NullAudioBackend, whose group volumes, voices and call log can be read back. The
 * fixture ties the three together: sources reach the backend through the world's services, and the
 * mixer pushes its group levels to that same backend. A test acts on a source or the mixer and
 * then looks at what arrived at the backend.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

TEST(DecibelTest, LevelsMapToLinearGain) {
    struct Case {
        float decibels;
        float gain;
    };
    // Gain is 10 to the power dB / 20, so -20 gives 0.1 and -6 gives 0.501. NaN needs its own row
    // because comparisons with it are false, so it can slip through an ordinary clamp.
    const Case cases[] = {
        {-80, 0},   // the bottom of the range is silence, not 0.0001
        {-200, 0},  // below the range: clamped to silence
        {-40, 0.01f},
        {-20, 0.1f},
        {-6, 0.50119f},  // "half as loud" on the settings slider
        {0, 1},
        {12, 1},  // above the range: clamped to full
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DecibelsToGain(c.decibels), c.gain, 1e-4f) << c.decibels << " dB";
}

TEST(DecibelTest, GainToDecibelsIsTheInverseInsideTheRange) {
    // Zero and negative gains have no finite logarithm, so both must give the floor. A gain of 4
    // would be about +12 dB and is held at 0.
    EXPECT_FLOAT_EQ(GainToDecibels(0), kSilentDecibels);
    EXPECT_FLOAT_EQ(GainToDecibels(-1), kSilentDecibels);
    EXPECT_FLOAT_EQ(GainToDecibels(1), 0);
    EXPECT_FLOAT_EQ(GainToDecibels(4), 0);
    for (float db : {-60.0f, -20.0f, -6.0f, -1.0f})
        EXPECT_NEAR(GainToDecibels(DecibelsToGain(db)), db, 1e-3f);
}

class AudioModelTest : public ::testing::Test {
  protected:
    AudioModelTest() { world.services.audio = &backend; }

    AudioSource* AddSource(const char* name, AudioGroup group, const char* file) {
        auto* source = world.CreateObject(name)->AddComponent<AudioSource>();
        // Switched off so that a sound starts when the test calls Play() and at no other moment.
        source->playOnAwake = false;
        source->clip = std::make_shared<AudioClip>(name, file);
        source->outputAudioMixerGroup =
            group == AudioGroup::Music ? &mixer.MusicGroup() : &mixer.EffectsGroup();
        return source;
    }

    // Declared first, so it is built before and destroyed after the world and the mixer, which
    // both keep pointers to it.
    NullAudioBackend backend;
    World world;
    AudioMixer mixer{&backend};
};

TEST_F(AudioModelTest, MixerParametersDriveTheGroupsClamped) {
    EXPECT_TRUE(mixer.SetFloat("BGMVolume", -6));
    // -120 lies below the floor. The clamped level is what gets stored, so GetFloat below returns
    // kSilentDecibels and not the number passed in.
    EXPECT_TRUE(mixer.SetFloat("SFXVolume", -120));
    EXPECT_FLOAT_EQ(backend.GroupVolume(AudioGroup::Music), -6);
    EXPECT_FLOAT_EQ(backend.GroupVolume(AudioGroup::Effects), kSilentDecibels);
    float value = 1;
    EXPECT_TRUE(mixer.GetFloat("SFXVolume", value));
    EXPECT_FLOAT_EQ(value, kSilentDecibels);

    LogCapture log;
    value = 7;
    EXPECT_FALSE(mixer.SetFloat("MasterVolume", 0));
    EXPECT_FALSE(mixer.GetFloat("MasterVolume", value));
    EXPECT_FLOAT_EQ(value, 7) << "an unknown parameter leaves the out value alone";
    EXPECT_TRUE(log.Contains("Audio mixer has no parameter MasterVolume"));
}

TEST_F(AudioModelTest, MixerPushesItsLevelsToANewBackend) {
    // Set before the second backend exists, so that backend can learn the level only from
    // SetBackend. The effects level was not touched and arrives as its default, 0.
    mixer.SetFloat("BGMVolume", -12);
    NullAudioBackend other;
    mixer.SetBackend(&other);
    EXPECT_FLOAT_EQ(other.GroupVolume(AudioGroup::Music), -12);
    EXPECT_FLOAT_EQ(other.GroupVolume(AudioGroup::Effects), 0);
}

TEST_F(AudioModelTest, OneMusicTrackAtATime) {
    AudioSource* title = AddSource("title", AudioGroup::Music, "bgm/title.ogg");
    AudioSource* night = AddSource("night", AudioGroup::Music, "bgm/night.ogg");
    // A looping track does not end by itself, so it can stop below only because the other one
    // started.
    title->loop = true;
    title->Play();
    EXPECT_TRUE(title->isPlaying());
    night->Play();
    EXPECT_TRUE(night->isPlaying());
    EXPECT_FALSE(title->isPlaying()) << "starting a track ends the one that played";
    EXPECT_EQ(backend.ClipPath(backend.FindVoice(backend.MusicVoice())->clip), "bgm/night.ogg");
}

TEST_F(AudioModelTest, SourceStatesFollowPlayPauseStopAndDisable) {
    AudioSource* rain = AddSource("rain", AudioGroup::Effects, "sfx/rain.ogg");
    rain->loop = true;
    rain->volume = 0.5f;
    rain->Play();
    ASSERT_TRUE(rain->isPlaying());
    // The log line holds the voice number, the group, "loop" for a looping source, and the volume
    // at the start.
    EXPECT_EQ(backend.Calls().back(), "PlaySound 1 effects loop volume=0.5");
    rain->volume = 0.25f;
    // Assigning the field does not reach the backend by itself; the source passes the new volume
    // on during the world's next step.
    world.Step(1.0 / 60);
    EXPECT_EQ(backend.Calls().back(), "SetVoiceVolume 1 0.25")
        << "a changed volume reaches the voice";

    rain->Pause();
    EXPECT_FALSE(rain->isPlaying());
    rain->UnPause();
    EXPECT_TRUE(rain->isPlaying());

    // The source is not told about this pause. Its isPlaying() still turns false, so the answer
    // must take the backend's state into account.
    backend.PauseAll();
    EXPECT_FALSE(rain->isPlaying()) << "the app going to the background pauses everything";
    backend.ResumeAll();
    EXPECT_TRUE(rain->isPlaying());

    rain->Object().SetActive(false);
    EXPECT_FALSE(rain->isPlaying()) << "a disabled source stops";
}

TEST_F(AudioModelTest, PlayOnAwakeStartsWhenEnabledAndOneShotsLeaveTheClipAlone) {
    GameObject* o = world.CreateObject("door");
    // The object is inactive while the source is added, which leaves time to assign the clip.
    // Activating it is then what starts the sound, with playOnAwake left at its default.
    o->SetActive(false);
    auto* source = o->AddComponent<AudioSource>();
    source->clip = std::make_shared<AudioClip>("creak", "sfx/creak.ogg");
    o->SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    // Clearing the log makes the count below cover the one-shot alone. It gets voice 2, since the
    // creak still holds voice 1.
    backend.ClearCalls();
    source->PlayOneShot(std::make_shared<AudioClip>("knock", "sfx/knock.ogg"), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(backend.Calls().size(), 2u);
    EXPECT_EQ(backend.Calls()[1], "PlaySound 2 effects volume=0.5");
}

TEST_F(AudioModelTest, AMissingClipPlaysNothingAndSaysSo) {
    // Set before the source exists, so the load fails whether it happens early or at Play().
    backend.failingPaths = {"sfx/gone.ogg"};
    AudioSource* gone = AddSource("gone", AudioGroup::Effects, "sfx/gone.ogg");
    LogCapture log;
    gone->Play();
    EXPECT_FALSE(gone->isPlaying());
    EXPECT_TRUE(log.Contains("Audio clip could not be loaded: sfx/gone.ogg"));
}

}  // namespace
}  // namespace engine
