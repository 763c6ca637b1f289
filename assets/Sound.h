#pragma once
// One sound as authored (content/Sounds/sounds.json): its clip, output group and how it
// plays. AudioManager gives each its own player when it starts.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"

struct Sound {
    std::shared_ptr<engine::AudioClip> sClip;
    engine::AudioMixerGroup* sAudioMixerGroup = nullptr;  // music or effects
    std::string sName;                                    // replaced by the clip's name at start-up
    float sVolume = 1;
    float sPitch = 1;
    bool sLoop = false;
    bool sPlayOnAwake = false;
    engine::AudioSource* source = nullptr;  // made at start-up
};
