#pragma once
// Textures of rendered text runs, white on transparent so one texture serves every
// colour (the renderer tints it). Keyed by font file, pixel size, faked style and
// text; the least recently used run goes when the cache holds `capacity` runs or
// `byteBudget` bytes of pixels (runs drawn for full-size screenshots are large).
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine-sdl/FontCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TextRunCache {
  public:
    struct RunTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    TextRunCache(SDL_Renderer* renderer, FontCache& fonts, size_t capacity = 768,
                 size_t byteBudget = 32u << 20);
    ~TextRunCache();
    TextRunCache(const TextRunCache&) = delete;
    TextRunCache& operator=(const TextRunCache&) = delete;

    // The run drawn at pixelSize (see FontCache::Get); nullptr for empty text or when
    // it cannot be drawn. Valid until the next Get.
    const RunTexture* Get(const FontFace& face, float pixelSize, std::string_view text);

    size_t Size() const { return entries.size(); }
    // Bytes of pixels the cached runs hold.
    size_t Bytes() const { return bytes; }
    size_t Capacity() const { return capacity; }
    // Runs rasterised since the cache was made (a hit costs none).
    int64_t RenderCount() const { return renders; }

  private:
    struct Entry {
        std::string key;
        RunTexture run;
    };

    SDL_Renderer* renderer;
    FontCache& fonts;
    size_t capacity;
    size_t byteBudget;
    size_t bytes = 0;
    std::list<Entry> entries;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    int64_t renders = 0;
};

}  // namespace engine
