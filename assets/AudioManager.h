#pragma once
// Plays every sound of the game: one music track at a time (started, stopped or faded),
// fire-and-forget effects, and the player's two volume settings, kept in the preference
// store ("BGMVolume", "SFXVolume": 0..1, 1 when absent) and applied through the mixer's
// decibel parameters of the same names. Sounds are asked for by their clip's name.
//
// Without a sound output (a headless tool) every play is a quiet no-op: nothing is
// ever playing, while the bookkeeping lists still follow what was asked.
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "assets/Sound.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Singleton.h"

class AudioManager : public engine::PersistentSingleton<AudioManager> {
  public:
    static constexpr std::string_view duplicateMessage =
        "AudioManager already exists, destory object";
    static inline float audioFadeDuration = 1;

    // Editor fields. The mixer defaults to the manager's own; the lists, when left
    // empty, are read from soundListFile in the content folder when the manager wakes.
    engine::AudioMixer* masterMixer = &ownMixer;
    engine::AudioMixerGroup* sfxMixerGroup = nullptr;  // default: the mixer's effects group
    std::vector<Sound> sfxSounds;
    std::vector<Sound> bgmSounds;
    std::string soundListFile;  // "" reads nothing

    std::unordered_map<std::string, Sound*> audioDict;  // into the two lists
    std::vector<std::string> audioFadingList;
    std::vector<std::string> audioPlayingList;
    engine::AudioSource* playOneShotAS = nullptr;
    std::string currentBGMName;

    void PlayAudio(std::string_view _audioName);
    void StopAudio(std::string_view _audioName);
    // Plays the clip once on the shared effects player at the sound's volume; it may
    // overlap itself.
    void PlayOneShot(std::string_view _audioName);
    // Refused (logged) for an unknown name or while that sound fades; nothing happens
    // when it already is where the fade would take it.
    void FadeAudio(bool _isFadeIn, std::string_view _audioName);
    engine::Routine IEFadeAudio(bool _isFadeIn, std::string _audioName);

    void UpdateAudioMixer();
    float ReadBGMVolumeFloat() const;
    float ReadSFXVolumeFloat() const;
    // Stores the value clamped to 0..1, then updates the mixer.
    void ChangeBGMVolume(float _value);
    void ChangeSFXVolume(float _value);

    void PlayBGM(std::string_view _audioName);
    void StopBGM();
    void FadeBGM(bool _isFadeIn, std::string_view _audioName);
    void PlaySFX(std::string_view _audioName) { PlayOneShot(_audioName); }
    void PlayPremiumButtonSFX() { PlayOneShot("premium"); }

    // A stored volume as the mixer's level: 20 × log10(v) dB, and -144 dB for 0.
    static float VolumeToDecibels(float volume);

  protected:
    void Awake() override;
    void Start() override;

  private:
    Sound* Find(std::string_view name) const;
    void SetUpSounds(std::vector<Sound>& sounds);
    float ReadVolume(std::string_view key) const;
    void StoreVolume(std::string_view key, float value);

    engine::AudioMixer ownMixer;
    // Keys whose stored volume made no sense, already logged.
    mutable std::set<std::string> warnedVolumeKeys;
};
