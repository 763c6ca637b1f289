/*
 * Holds the music and effects levels and forwards them to an audio backend. The mixer's own two
 * floats are what counts: SetFloat stores the level before pushing it and GetFloat reads it back
 * without asking the backend, so a level set while there is no backend is kept.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

AudioMixer::AudioMixer(AudioBackend* backendIn) : backend(backendIn) {}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) {
    if (name == "Music" || name == "BGM") return &music;
    if (name == "SFX" || name == "Effects") return &effects;
    return nullptr;
}

std::optional<AudioGroup> AudioMixer::GroupOfParameter(std::string_view parameter) {
    if (parameter == "BGMVolume") return AudioGroup::Music;
    if (parameter == "SFXVolume") return AudioGroup::Effects;
    return std::nullopt;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    auto group = GroupOfParameter(parameter);
    if (!group) {
        LogWarning("Audio mixer has no parameter {}", parameter);
        return false;
    }
    float& level = Level(*group);
    // NaN is tested first because clamp would let it through: its comparisons are all false.
    level = std::isnan(decibels) ? kSilentDecibels
                                 : std::clamp(decibels, kSilentDecibels, kFullDecibels);
    if (AudioBackend* b = Backend()) b->SetGroupVolume(*group, level);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto group = GroupOfParameter(parameter);
    if (!group) return false;
    value = *group == AudioGroup::Music ? musicDecibels : effectsDecibels;
    return true;
}

void AudioMixer::SetBackend(AudioBackend* value) {
    backend = value;
    // Goes through Backend(), so passing null pushes the levels to the current world's backend if
    // there is one.
    if (AudioBackend* b = Backend()) {
        b->SetGroupVolume(AudioGroup::Music, musicDecibels);
        b->SetGroupVolume(AudioGroup::Effects, effectsDecibels);
    }
}

// Looked up on each use, so without a backend of its own the mixer follows a change of world.
AudioBackend* AudioMixer::Backend() const {
    if (backend) return backend;
    World* world = World::CurrentOrNull();
    return world ? world->services.audio : nullptr;
}

}  // namespace engine
