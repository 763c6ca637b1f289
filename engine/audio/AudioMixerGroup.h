#pragma once
// One output of the mixer that sources route to (music or effects).
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioMixer;

struct AudioMixerGroup {
    std::string name;
    AudioGroup group = AudioGroup::Effects;
    AudioMixer* mixer = nullptr;
};

}  // namespace engine
