#pragma once
// The pictures the renderer is drawing, by content path. A picture stays loaded while
// it was drawn within the last `keepFrames` frames; after that its handle is let go,
// so the texture cache frees it once nobody else holds it. Paths come from data, so
// each is checked to stay inside the content folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine-sdl/TextureCache.h"

namespace engine {

class SpriteTextures {
  public:
    SpriteTextures(SDL_Renderer* renderer, std::filesystem::path contentRoot,
                   int64_t keepFrames = 180);

    // The texture of a content path ("UI/panel_light.png"); nullptr when refused or
    // unreadable (logged once).
    TextureHandle Get(std::string_view contentPath);
    // Called once per drawn frame: lets go of pictures unused for keepFrames frames.
    void EndFrame();

    TextureCache& Cache() { return cache; }
    size_t HeldCount() const { return held.size(); }

  private:
    struct Slot {
        TextureHandle texture;
        int64_t lastUsed = 0;
    };
    TextureCache cache;
    std::filesystem::path root;
    int64_t keepFrames;
    int64_t frame = 0;
    std::unordered_map<std::string, Slot> held;
};

}  // namespace engine
