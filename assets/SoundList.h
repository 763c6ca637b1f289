#pragma once
// Reads the authored sound list (content/Sounds/sounds.json):
//
//   {"sounds": [{"name": "romance", "file": "Sounds/bgm/romance.ogg", "group": "bgm",
//                "volume": 0.7, "pitch": 1.0, "loop": true, "playOnAwake": false}]}
//
// "group" is "bgm" (music) or "sfx" (effects). Files must stay inside the content
// folder. A bad entry is logged and left out; the rest still load.
#include <string_view>
#include <vector>

#include "assets/Sound.h"
#include "engine/audio/AudioMixer.h"

namespace engine {
class ContentFolder;
}

struct SoundList {
    std::vector<Sound> sfxSounds;
    std::vector<Sound> bgmSounds;
};

// The lists in file order, each sound routed to the mixer's music or effects group.
// Empty (logged) when the file is missing or not such a list.
SoundList ReadSoundList(const engine::ContentFolder& content, std::string_view path,
                        engine::AudioMixer& mixer);
