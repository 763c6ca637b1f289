#pragma once
// The game's mixer: a music group and an effects group, with their levels exposed as
// named float parameters in decibels, the way the settings screen drives them:
//   "BGMVolume" -> the music group, "SFXVolume" -> the effects group.
// Levels are clamped to [-80, 0] dB (-80 is silent) and pushed to the backend at once.
#include <optional>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixerGroup.h"

namespace engine {

class AudioMixer {
  public:
    // Without a backend the mixer talks to the current world's services.audio.
    explicit AudioMixer(AudioBackend* backend = nullptr);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    AudioMixerGroup& MusicGroup() { return music; }
    AudioMixerGroup& EffectsGroup() { return effects; }
    // "Music"/"BGM" or "SFX"/"Effects"; nullptr for other names.
    AudioMixerGroup* FindGroup(std::string_view name);

    // False (with a warning) for a parameter the mixer does not expose.
    bool SetFloat(std::string_view parameter, float decibels);
    // False, and `value` untouched, for an unknown parameter.
    bool GetFloat(std::string_view parameter, float& value) const;
    // Back to full level (0 dB).
    bool ClearFloat(std::string_view parameter) { return SetFloat(parameter, kFullDecibels); }

    // Switches backends and pushes both levels to the new one.
    void SetBackend(AudioBackend* value);
    AudioBackend* Backend() const;

  private:
    static std::optional<AudioGroup> GroupOfParameter(std::string_view parameter);
    float& Level(AudioGroup group) {
        return group == AudioGroup::Music ? musicDecibels : effectsDecibels;
    }

    AudioBackend* backend;
    AudioMixerGroup music{"Music", AudioGroup::Music, this};
    AudioMixerGroup effects{"SFX", AudioGroup::Effects, this};
    float musicDecibels = kFullDecibels;
    float effectsDecibels = kFullDecibels;
};

}  // namespace engine
