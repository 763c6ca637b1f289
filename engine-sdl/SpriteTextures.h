#pragma once
// The pictures the renderer is drawing, by content path. A picture stays loaded while
// it was drawn within the last `keepFrames` frames of the world; after that its handle
// is let go, so the texture cache frees it once nobody else holds it. World frames,
// not drawn ones: a fast headless run draws only its screenshots, far apart, and
// would otherwise keep every picture it ever showed. Paths come from data, so each is
// checked to stay inside the content folder.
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

    // The texture of a content path ("UI/panel_light.png"), or of `bytes` when given
    // (the path then only names them); nullptr when refused or unreadable (logged once).
    TextureHandle Get(std::string_view contentPath,
                      const std::shared_ptr<const std::string>& bytes = nullptr);
    // Called after each drawn frame with the world's frame count: lets go of pictures
    // unused for keepFrames frames. A count lower than the last (a new world) starts
    // the count again.
    void EndFrame(int64_t worldFrame);

    TextureCache& Cache() { return cache; }
    size_t HeldCount() const { return held.size(); }

  private:
    struct Slot {
        TextureHandle texture;
        int64_t lastUsed = 0;                      // world frame
        bool used = true;                          // since the last EndFrame
        std::shared_ptr<const std::string> bytes;  // what the texture was made from, if not a file
    };
    TextureCache cache;
    std::filesystem::path root;
    int64_t keepFrames;
    int64_t frame = 0;
    std::unordered_map<std::string, Slot> held;
};

}  // namespace engine
