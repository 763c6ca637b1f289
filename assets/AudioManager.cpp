/*
 * Keeps one audio source per listed sound and finds it by name for playing, stopping and fading.
 * Awake fills the lists and the name dictionary that the play calls look in, and Start applies the
 * stored volumes to the mixer. The music calls add one piece of state, the current track's name,
 * on top of the general ones. Fades run as routines over several frames, and a list of fading
 * names keeps a second fade off the same sound.
 */
#include "assets/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "assets/SoundList.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"

namespace {

constexpr std::string_view kBGMVolumeKey = "BGMVolume";
constexpr std::string_view kSFXVolumeKey = "SFXVolume";
constexpr float kSilentMixerLevel = -144;

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

void Remove(std::vector<std::string>& list, std::string_view name) {
    list.erase(std::remove(list.begin(), list.end(), name), list.end());
}

bool Contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

void AudioManager::Awake() {
    if (!sfxMixerGroup) sfxMixerGroup = &masterMixer->EffectsGroup();
    const engine::ContentFolder* content = GetWorld().services.content;
    // One filled list is enough to keep the file from being read.
    if (sfxSounds.empty() && bgmSounds.empty() && !soundListFile.empty() && content) {
        SoundList list = ReadSoundList(*content, soundListFile, *masterMixer);
        sfxSounds = std::move(list.sfxSounds);
        bgmSounds = std::move(list.bgmSounds);
    }
    // The dictionary points into these two vectors, so they must not grow or shrink after this; a
    // reallocation would leave its pointers dangling.
    SetUpSounds(sfxSounds);
    SetUpSounds(bgmSounds);
    playOneShotAS = Object().AddComponent<engine::AudioSource>();
    playOneShotAS->playOnAwake = false;
    playOneShotAS->outputAudioMixerGroup = sfxMixerGroup;
}

void AudioManager::SetUpSounds(std::vector<Sound>& sounds) {
    for (Sound& s : sounds) {
        auto* source = Object().AddComponent<engine::AudioSource>();
        s.source = source;
        // The clip's name replaces the listed one before it becomes the dictionary key.
        if (s.sClip) s.sName = s.sClip->name;
        source->playOnAwake = false;  // set first, so the player does not start half set up
        source->clip = s.sClip;
        source->outputAudioMixerGroup = s.sAudioMixerGroup;
        source->volume = s.sVolume;
        source->pitch = s.sPitch;
        source->loop = s.sLoop;
        source->playOnAwake = s.sPlayOnAwake;
        if (s.sPlayOnAwake) source->Play();
        // emplace keeps the entry that is already there. The later sound of that name still gets
        // its own source, but no lookup by name reaches it.
        if (!audioDict.emplace(s.sName, &s).second)
            engine::LogWarning("AudioManager: two sounds are named {}; the first one plays",
                               s.sName);
    }
}

void AudioManager::Start() {
    UpdateAudioMixer();
}

Sound* AudioManager::Find(std::string_view name) const {
    auto it = audioDict.find(std::string(name));
    return it == audioDict.end() ? nullptr : it->second;
}

void AudioManager::PlayAudio(std::string_view _audioName) {
    Sound* s = Find(_audioName);
    if (!s) {
        engine::LogWarning("AudioPlayer does not have audio clip(name) to play: {}", _audioName);
        return;
    }
    // A sound that is already playing goes on and is not started over.
    if (s->source->isPlaying()) return;
    s->source->Play();
    // A clip that ends by itself is not taken off the list, so its name may still be there from an
    // earlier play.
    if (!Contains(audioPlayingList, s->sName)) audioPlayingList.push_back(s->sName);
}

void AudioManager::StopAudio(std::string_view _audioName) {
    Sound* s = Find(_audioName);
    if (!s) {
        engine::LogWarning("AudioPlayer does not have audio clip(name) to stop: {}", _audioName);
        return;
    }
    if (!s->source->isPlaying()) return;
    s->source->Stop();
    Remove(audioPlayingList, s->sName);
}

void AudioManager::PlayOneShot(std::string_view _audioName) {
    Sound* s = Find(_audioName);
    if (!s) {
        engine::LogWarning("AudioPlayer does not have audio clip(name) to playOneShot: {}",
                           _audioName);
        return;
    }
    // Goes through the shared player, so the sound's own source and the playing list stay
    // untouched.
    playOneShotAS->PlayOneShot(s->sClip, s->sVolume);
}

void AudioManager::FadeAudio(bool _isFadeIn, std::string_view _audioName) {
    Sound* s = Find(_audioName);
    if (!s) {
        engine::LogWarning(
            "AudioPlayer does not have audio clip(name) to Fade: {} (is fade in): {}", _audioName,
            TrueFalse(_isFadeIn));
        return;
    }
    // Two fades of one sound would both write its volume in each frame.
    if (Contains(audioFadingList, s->sName)) {
        engine::LogWarning("AudioPlayer is Fading audio(name): {} (is fade in): {}", _audioName,
                           TrueFalse(_isFadeIn));
        return;
    }
    if (s->source->isPlaying() == _isFadeIn) return;
    StartRoutine(IEFadeAudio(_isFadeIn, s->sName));
}

// Takes the name as its own string because the routine runs on after the caller's view may have
// ended.
engine::Routine AudioManager::IEFadeAudio(bool _isFadeIn, std::string _audioName) {
    Sound* s = Find(_audioName);
    if (!s) co_return;
    engine::AudioSource* source = s->source;
    const engine::Clock& clock = GetWorld().clock;
    audioFadingList.push_back(_audioName);
    if (_isFadeIn) {
        // Silenced before it plays, so the first frame is not heard at full volume.
        source->volume = 0;
        source->Play();
        if (!Contains(audioPlayingList, _audioName)) audioPlayingList.push_back(_audioName);
        const float target = s->sVolume;
        // With a duration of 1, a sound volume of 0.8 and frames of 0.25 s, the volume goes 0.2,
        // 0.4, 0.6, 0.8.
        for (float t = 0; t < audioFadeDuration;) {
            t += clock.deltaTime;
            source->volume = target * t / audioFadeDuration;
            // Until the fade ends, the next frame only changes the volume.
            co_await (t < audioFadeDuration ? engine::NextFrame().OnlyRedraws()
                                            : engine::NextFrame());
        }
    } else {
        // Falls from full volume whatever the sound's own volume is.
        for (float t = audioFadeDuration; t > 0;) {
            t -= clock.deltaTime;
            source->volume = t / audioFadeDuration;
            co_await (t > 0 ? engine::NextFrame().OnlyRedraws() : engine::NextFrame());
        }
        // Stopped before the volume is put back below, or the sound would jump up again at the end
        // of its fade.
        source->Stop();
        Remove(audioPlayingList, _audioName);
    }
    // Frame times rarely add up to the exact duration, so this sets the exact volume after a
    // fade-in. After a fade-out it readies the source for the next plain play, which does not set
    // the volume itself.
    source->volume = s->sVolume;
    // From here on FadeAudio accepts this sound again.
    Remove(audioFadingList, _audioName);
}

// ---------------------------------------------------------------- volumes

float AudioManager::VolumeToDecibels(float volume) {
    // Zero needs its own case because its logarithm is minus infinity. A volume of 1 gives 0 dB,
    // 0.5 about -6 dB and 0.1 gives -20 dB.
    return volume <= 0 ? kSilentMixerLevel : 20.0f * std::log10(volume);
}

float AudioManager::ReadVolume(std::string_view key) const {
    const engine::PreferenceStore* prefs = GetWorld().services.prefs;
    // Without a preference store the volume counts as 1, the same as for an absent key.
    const float stored = prefs ? prefs->GetFloat(key, 1) : 1;
    // An edited store can hold anything; the mixer gets a level it can take.
    if (!std::isfinite(stored)) {
        engine::LogWarning("AudioManager: the stored {} is not a number; full volume is used", key);
        return 1;
    }
    if (stored < 0 || stored > 1) {
        // A stored 1.7 becomes 1 and a stored -0.2 becomes 0; the store itself is not corrected.
        const float clamped = std::clamp(stored, 0.0f, 1.0f);
        engine::LogWarning("AudioManager: the stored {} {} is outside 0 to 1; {} is used", key,
                           stored, clamped);
        return clamped;
    }
    return stored;
}

void AudioManager::StoreVolume(std::string_view key, float value) {
    if (engine::PreferenceStore* prefs = GetWorld().services.prefs)
        prefs->SetFloat(key, std::clamp(value, 0.0f, 1.0f));
    // The mixer reads the value back from the store, so without a store a change has no effect and
    // the level stays at full.
    UpdateAudioMixer();
}

float AudioManager::ReadBGMVolumeFloat() const {
    return ReadVolume(kBGMVolumeKey);
}
float AudioManager::ReadSFXVolumeFloat() const {
    return ReadVolume(kSFXVolumeKey);
}
void AudioManager::ChangeBGMVolume(float _value) {
    StoreVolume(kBGMVolumeKey, _value);
}
void AudioManager::ChangeSFXVolume(float _value) {
    StoreVolume(kSFXVolumeKey, _value);
}

void AudioManager::UpdateAudioMixer() {
    masterMixer->SetFloat(kBGMVolumeKey, VolumeToDecibels(ReadBGMVolumeFloat()));
    masterMixer->SetFloat(kSFXVolumeKey, VolumeToDecibels(ReadSFXVolumeFloat()));
}

// ---------------------------------------------------------------- music

void AudioManager::PlayBGM(std::string_view _audioName) {
    // Stopping first means that asking for the running track starts it again, since PlayAudio
    // alone would leave it playing.
    if (!currentBGMName.empty()) StopAudio(currentBGMName);
    PlayAudio(_audioName);
    currentBGMName = std::string(_audioName);
}

void AudioManager::StopBGM() {
    if (!currentBGMName.empty()) StopAudio(currentBGMName);
    currentBGMName.clear();
}

void AudioManager::FadeBGM(bool _isFadeIn, std::string_view _audioName) {
    if (!_isFadeIn) {
        // The current name is kept here; once the fade has stopped the track, a later StopAudio on
        // that name returns without doing anything.
        FadeAudio(false, _audioName);
        return;
    }
    // A different track is cut at once and only the new one fades in. When the same track is
    // already playing, it is left alone and FadeAudio returns early.
    if (!currentBGMName.empty() && currentBGMName != _audioName) {
        StopAudio(currentBGMName);
        currentBGMName.clear();
    }
    FadeAudio(true, _audioName);
    currentBGMName = std::string(_audioName);
}
