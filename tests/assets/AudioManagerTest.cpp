// The audio manager on the silent test backend: volumes through the mixer's decibel
// parameters, music switching and fades with their refusals, one-shots.
#include <gtest/gtest.h>

#include "assets/AudioManager.h"
#include "assets/SoundList.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/storage/ContentFolder.h"
#include "tests/story/StoryTestWorld.h"

namespace {

using engine::LogLevel;

// Runs an audio manager with two music tracks and one effect, stepping the world by hand at 60
// frames a second so that fade lengths can be counted in frames. Make() builds and wakes the
// manager, and most tests call it first, since the helpers go through the pointer it fills.
// Results are read from two sides: the manager's own lists, names and sources, and the calls and
// group volumes the backend recorded. Tests of the stored volumes and of the sound list build what
// they need themselves.
class AudioManagerTest : public ::testing::Test {
  protected:
    AudioManagerTest() { test.world.services.audio = &backend; }

    // Music "a" (volume 0.5) and "b", effect "pop" (0.8).
    AudioManager& Make() {
        engine::GameObject* object = test.world.CreateObject("AudioManager");
        object->SetActive(false);  // the fields are set before it wakes, as a scene does
        audio = object->AddComponent<AudioManager>();
        auto sound = [&](const char* name, engine::AudioMixerGroup& group, float volume,
                         bool loop) {
            Sound s;
            s.sClip =
                std::make_shared<engine::AudioClip>(name, std::string("/sounds/") + name + ".ogg");
            s.sAudioMixerGroup = &group;
            s.sVolume = volume;
            s.sLoop = loop;
            return s;
        };
        // The groups come from the manager's own mixer, which is already there while the object is
        // inactive.
        audio->bgmSounds = {sound("a", audio->masterMixer->MusicGroup(), 0.5f, true),
                            sound("b", audio->masterMixer->MusicGroup(), 1, true)};
        audio->sfxSounds = {sound("pop", audio->masterMixer->EffectsGroup(), 0.8f, false)};
        object->SetActive(true);
        // One frame lets the manager finish starting before a test uses it.
        Step();
        return *audio;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) test.world.Step(1.0 / 60);
    }
    // Valid only after Make() and for a name it registered; the reference leads to the live
    // source, so later reads see a running fade.
    engine::AudioSource& Source(const std::string& name) {
        return *audio->audioDict.at(name)->source;
    }
    bool Playing(const std::string& name) { return Source(name).isPlaying(); }

    engine::NullAudioBackend backend;  // outlives the world, whose players talk to it
    storytest::StoryTestWorld test;
    AudioManager* audio = nullptr;
};

// Each case needs a world of its own from the start (one world lives at a time).
TEST(AudioManagerVolumeTest, StoredVolumesBecomeMixerDecibels) {
    struct Case {
        std::optional<float> stored;
        float decibels;  // what the volume converts to
        // Volume converts as 20 * log10(v), so 0.5 gives -6.0206 dB. Zero has no logarithm and
        // becomes -144, which the mixer then raises to its floor of -80; a missing preference
        // counts as full volume, 0 dB.
        float mixer;     // what the mixer holds (it stops at silence, -80 dB)
    } cases[] = {{std::nullopt, 0, 0}, {0.5f, -6.0206f, -6.0206f}, {0, -144, -80}};
    for (const auto& c : cases) {
        // Declared before the world so that it is destroyed after it.
        engine::NullAudioBackend out;
        storytest::StoryTestWorld world;
        world.world.services.audio = &out;
        // Must be stored before the manager is created, because the manager reads it when it
        // starts.
        if (c.stored) world.prefs.SetFloat("BGMVolume", *c.stored);
        auto* manager = world.world.CreateObject("AudioManager")->AddComponent<AudioManager>();
        world.world.Step(1.0 / 60);  // the mixer is set when the manager starts
        EXPECT_NEAR(AudioManager::VolumeToDecibels(manager->ReadBGMVolumeFloat()), c.decibels,
                    1e-3);
        // No case expects 1, so a GetFloat that left the variable untouched would be noticed.
        float level = 1;
        ASSERT_TRUE(manager->masterMixer->GetFloat("BGMVolume", level));
        EXPECT_NEAR(level, c.mixer, 1e-3);
        EXPECT_NEAR(out.GroupVolume(engine::AudioGroup::Music), c.mixer, 1e-3);
        ASSERT_TRUE(manager->masterMixer->GetFloat("SFXVolume", level));
        EXPECT_EQ(level, 0) << "SFXVolume absent: full level";
    }
}

TEST_F(AudioManagerTest, VolumeChangesAreClampedStoredAndApplied) {
    Make();
    audio->ChangeSFXVolume(1.7f);
    // The default of -1 lies outside the valid range, so it tells a value that was never stored
    // from a stored 0 or 1.
    EXPECT_EQ(test.prefs.GetFloat("SFXVolume", -1), 1);
    audio->ChangeSFXVolume(-2);
    EXPECT_EQ(test.prefs.GetFloat("SFXVolume", -1), 0);
    EXPECT_EQ(backend.GroupVolume(engine::AudioGroup::Effects), engine::kSilentDecibels);
    audio->ChangeBGMVolume(0.25f);
    EXPECT_EQ(audio->ReadBGMVolumeFloat(), 0.25f);
    // 20 * log10(0.25) is about -12.04 dB.
    EXPECT_NEAR(backend.GroupVolume(engine::AudioGroup::Music), -12.04f, 1e-2);
}

TEST_F(AudioManagerTest, PlayDoesNotRestartAPlayingSoundAndOneShotsOverlap) {
    Make();
    audio->PlayBGM("a");
    // The voice is compared before and after the second play: a restart would have to show as a
    // different voice.
    const auto voice = backend.MusicVoice();
    audio->PlayAudio("a");
    EXPECT_EQ(backend.MusicVoice(), voice) << "not restarted";
    // Drops the calls made for the music so that only the one-shots are counted below.
    backend.ClearCalls();
    audio->PlayOneShot("pop");
    audio->PlayOneShot("pop");
    int shots = 0;
    // Each comparison adds 0 or 1, counting the calls that begin with "PlaySound".
    for (const auto& call : backend.Calls()) shots += call.rfind("PlaySound", 0) == 0;
    EXPECT_EQ(shots, 2);
    EXPECT_TRUE(Playing("a")) << "one-shots leave the music alone";

    audio->PlayBGM("b");
    EXPECT_FALSE(Playing("a"));
    EXPECT_TRUE(Playing("b"));
    audio->StopBGM();
    EXPECT_FALSE(Playing("b"));
    EXPECT_EQ(audio->currentBGMName, "");
    EXPECT_TRUE(audio->audioPlayingList.empty());
}

TEST_F(AudioManagerTest, UnknownNamesOnlyWarn) {
    Make();
    struct Case {
        std::function<void()> call;
        std::string warning;
    } cases[] = {
        {[&] { audio->PlayAudio("x"); }, "AudioPlayer does not have audio clip(name) to play: x"},
        {[&] { audio->StopAudio("x"); }, "AudioPlayer does not have audio clip(name) to stop: x"},
        {[&] { audio->PlayOneShot("x"); },
         "AudioPlayer does not have audio clip(name) to playOneShot: x"},
        {[&] { audio->FadeAudio(true, "x"); },
         "AudioPlayer does not have audio clip(name) to Fade: x (is fade in): True"},
        {[&] { audio->FadeAudio(false, "x"); },
         "AudioPlayer does not have audio clip(name) to Fade: x (is fade in): False"},
    };
    for (const auto& c : cases) {
        engine::LogCapture logs;
        // Cleared for each case so the check below proves that an unknown name never reaches the
        // backend.
        backend.ClearCalls();
        c.call();
        EXPECT_EQ(logs.Messages(LogLevel::Warning), std::vector<std::string>{c.warning});
        EXPECT_TRUE(backend.Calls().empty()) << c.warning;
    }
    // Kept out of the table because PlayBGM also changes the manager's state: the name is recorded
    // before or regardless of whether the sound exists.
    audio->PlayBGM("x");
    EXPECT_EQ(audio->currentBGMName, "x") << "kept even though nothing plays";
}

TEST_F(AudioManagerTest, FadingInAnotherTrackStopsTheFirstAndFadesOverOneSecond) {
    Make();
    audio->PlayBGM("a");
    audio->FadeBGM(true, "b");
    EXPECT_FALSE(Playing("a")) << "stopped at once";
    EXPECT_TRUE(Playing("b"));
    EXPECT_EQ(audio->currentBGMName, "b");
    // The fade adds the frame time over one second, so a step is 1/60, about 0.0167; the bound
    // allows for one having been taken already.
    EXPECT_LE(Source("b").volume, 1.0f / 60 + 1e-4f) << "from silence, one frame's step in";
    {
        // The inner scope ends this capture before the frames are stepped. The opposite fade is
        // refused while one is running, and the loop below shows that the fade in carries on
        // undisturbed.
        engine::LogCapture logs;
        audio->FadeBGM(false, "b");
        EXPECT_EQ(
            logs.Messages(LogLevel::Warning),
            std::vector<std::string>{"AudioPlayer is Fading audio(name): b (is fade in): False"});
    }
    float last = 0;
    int frames = 0;
    // 120 frames are twice the fade's length, so a fade that never ends fails the count below
    // instead of looping forever.
    while (!audio->audioFadingList.empty() && frames < 120) {
        Step();
        ++frames;
        EXPECT_GE(Source("b").volume,
                  last - 0.02f);  // the last step may pass the target by a frame
        last = Source("b").volume;
    }
    // One second is 60 frames; the two extra leave room for rounding in the summed frame times.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 62);
    EXPECT_EQ(Source("b").volume, 1);

    // Fading in the track that already plays does nothing at all.
    engine::LogCapture logs;
    // b is already the current track and playing, so there is neither a new fade nor a warning.
    audio->FadeBGM(true, "b");
    EXPECT_TRUE(audio->audioFadingList.empty());
    EXPECT_TRUE(logs.Entries().empty());
}

TEST_F(AudioManagerTest, AFadeOutFallsFromFullVolumeThenStopsAndRestoresTheSoundsVolume) {
    Make();
    audio->PlayBGM("a");
    audio->FadeBGM(false, "a");
    Step();
    // One or two steps down from 1 leave about 0.98 or 0.97, whereas a fade from the sound's own
    // volume could not exceed 0.5.
    EXPECT_GT(Source("a").volume, 0.9f) << "from 1, not from the sound's 0.5";
    // 70 frames are about 1.17 seconds, enough to pass the end of the fade.
    Step(70);
    EXPECT_FALSE(Playing("a"));
    // Without this the source would stay at the fade's last level and the next play would be
    // silent.
    EXPECT_EQ(Source("a").volume, 0.5f);
    EXPECT_EQ(audio->currentBGMName, "a") << "a fade-out keeps the current name";
    EXPECT_TRUE(audio->audioPlayingList.empty());
}

TEST_F(AudioManagerTest, TheSoundListKeepsItsFilesInsideTheContentFolder) {
    test.WriteContent("Sounds/bgm/night.ogg", "ogg");
    test.WriteContent("Sounds/sfx/pop.ogg", "ogg");
    // "odd" names a file that exists and is accepted for "pop", so its unknown group alone can be
    // why it is left out. "secret" has a valid group but a path that climbs out of the content
    // folder.
    test.WriteContent("Sounds/sounds.json", R"({"sounds": [
      {"name": "night", "file": "Sounds/bgm/night.ogg", "group": "bgm", "volume": 0.7, "loop": true},
      {"name": "pop", "file": "Sounds/sfx/pop.ogg", "group": "sfx"},
      {"name": "secret", "file": "../secret.ogg", "group": "sfx"},
      {"name": "odd", "file": "Sounds/sfx/pop.ogg", "group": "voice"}]})");
    // The sounds hold pointers to this mixer's groups, so it has to live as long as the list is
    // used.
    engine::AudioMixer mixer;
    engine::LogCapture logs;
    SoundList list = ReadSoundList(test.content, "Sounds/sounds.json", mixer);
    // Fatal checks, since the lines below index the first element of each list.
    ASSERT_EQ(list.bgmSounds.size(), 1u);
    ASSERT_EQ(list.sfxSounds.size(), 1u);
    EXPECT_EQ(list.bgmSounds[0].sClip->name, "night");
    EXPECT_EQ(list.bgmSounds[0].sAudioMixerGroup, &mixer.MusicGroup());
    EXPECT_EQ(list.bgmSounds[0].sVolume, 0.7f);
    EXPECT_TRUE(list.bgmSounds[0].sLoop);
    EXPECT_EQ(list.sfxSounds[0].sAudioMixerGroup, &mixer.EffectsGroup());
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Warning, "Audio clip path refused: ../secret.ogg"));
    EXPECT_EQ(logs.Messages(LogLevel::Warning).size(), 2u)
        << "the refused file and the unknown group";
}

TEST_F(AudioManagerTest, WithoutASoundOutputEverythingIsQuiet) {
    // Replaces the backend set in the constructor, and must come before Make() so the manager
    // never sees an output.
    test.world.services.audio = nullptr;
    Make();
    audio->FadeBGM(true, "a");
    audio->PlayOneShot("pop");
    Step(70);
    // Nothing sounds without an output, yet the fade still advances with the frames and leaves the
    // fading list, so code waiting for its end is not stuck.
    EXPECT_FALSE(Playing("a"));
    EXPECT_TRUE(audio->audioFadingList.empty()) << "the fade ran to its end";
    EXPECT_EQ(audio->currentBGMName, "a");
}

}  // namespace
