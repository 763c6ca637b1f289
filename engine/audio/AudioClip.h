#pragma once
// A sound the game can play: a name (what data files call it) and the file it comes
// from. Clips are shared between sources; the backend loads each file once.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"

namespace engine {

class ContentFolder;

class AudioClip {
  public:
    AudioClip(std::string clipName, std::string filePath)
        : name(std::move(clipName)), path(std::move(filePath)) {}

    // The clip of a content file ("Sounds/bgm/title.ogg"), named after the file
    // without its extension. The path comes from data, so it must stay inside the
    // content folder; a refused or missing file logs a warning and answers nullptr.
    static std::shared_ptr<AudioClip> FromContent(const ContentFolder& content,
                                                  std::string_view relativePath);

    // The backend's id for this clip (0 when it cannot be loaded; logged there).
    AudioClipId Load(AudioBackend& backend) const { return backend.LoadClip(path); }

    std::string name;
    std::string path;  // a checked file path
};

}  // namespace engine
