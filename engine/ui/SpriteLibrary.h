#pragma once
// The authored facts about pictures that widgets need before anything is drawn:
// nine-slice borders and pixel sizes, read from UI/sprites.json in the content
// folder:
//
//   { "sprites": { "UI/panel_light.png": { "border": [24, 24, 24, 24], "size": [128, 128] } } }
//
// border is left, bottom, right, top; both keys are optional. A picture that is not
// listed is a plain sprite (no border, size unknown).
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/storage/ContentFolder.h"
#include "engine/ui/Sprite.h"

namespace engine {

class SpriteLibrary {
  public:
    static constexpr std::string_view kFile = "UI/sprites.json";

    // Reads kFile; a missing file leaves the library empty (true), a broken file is
    // logged and leaves it empty (false). Bad entries are logged and skipped.
    bool Load(const ContentFolder& content);
    bool LoadFromText(std::string_view json, std::string_view source = kFile);

    // The sprite for a path, with its borders and size when listed.
    Sprite Get(std::string_view path) const;
    bool Contains(std::string_view path) const { return sprites.count(std::string(path)) > 0; }
    size_t Count() const { return sprites.size(); }

  private:
    std::unordered_map<std::string, Sprite> sprites;
};

}  // namespace engine
