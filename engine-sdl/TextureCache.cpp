/*
 * Decodes pictures into SDL textures and shares them through weak references, so the table itself
 * keeps none alive. Both loaders look for a live texture first and pass a freshly decoded surface
 * to Keep, which uploads it, frees the surface and records the handle. Only file loads remember
 * failures.
 */
#include "engine-sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Runs when the last handle goes; the SDL texture must be destroyed before the struct that names
// it is deleted.
struct TextureDeleter {
    void operator()(const Texture* texture) const {
        if (texture->handle) SDL_DestroyTexture(texture->handle);
        std::default_delete<const Texture>()(texture);
    }
};
}  // namespace

TextureHandle TextureCache::Find(const std::string& path) const {
    auto it = live.find(path);
    return it == live.end() ? nullptr : it->second.lock();
}

TextureHandle TextureCache::Load(const std::string& path) {
    if (TextureHandle existing = Find(path)) return existing;
    if (failed.count(path)) return nullptr;
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        LogWarning("Picture could not be loaded: {} ({})", path, IMG_GetError());
        failed.insert(path);
        return nullptr;
    }
    TextureHandle handle = Keep(path, surface);
    if (!handle) failed.insert(path);
    return handle;
}

TextureHandle TextureCache::LoadBytes(const std::string& key,
                                      const std::shared_ptr<const std::string>& bytes) {
    if (!bytes) return nullptr;
    auto made = madeFrom.find(key);
    // Compares the identity of the buffer, not its contents: an equal copy in another buffer is
    // decoded again. An expired record locks to null and never matches.
    if (made != madeFrom.end() && made->second.lock() == bytes)
        if (TextureHandle existing = Find(key)) return existing;
    // SDL reads the caller's buffer in place, and the 1 makes IMG_Load_RW close the stream even
    // when decoding fails.
    SDL_RWops* in = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* surface = in ? IMG_Load_RW(in, 1) : nullptr;
    if (!surface) {
        LogWarning("Picture could not be loaded: {} ({})", key, IMG_GetError());
        return nullptr;
    }
    TextureHandle handle = Keep(key, surface);
    if (handle) madeFrom[key] = bytes;
    return handle;
}

TextureHandle TextureCache::Keep(const std::string& path, SDL_Surface* surface) {
    ++decodes;
    SDL_Texture* sdlTexture = SDL_CreateTextureFromSurface(renderer, surface);
    int width = surface->w, height = surface->h;
    SDL_FreeSurface(surface);
    if (!sdlTexture) {
        LogWarning("Picture could not be uploaded: {} ({})", path, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    auto texture = std::make_unique<Texture>(Texture{sdlTexture, width, height, path});
    TextureHandle handle(texture.release(), TextureDeleter{});
    // Drop expired entries now and then so the table does not grow with every path
    // ever seen.
    if (live.size() >= pruneAt) {
        std::erase_if(live, [](const auto& entry) { return entry.second.expired(); });
        // Runs after the expired textures are gone, so a source record goes together with its
        // texture.
        std::erase_if(madeFrom, [&](const auto& entry) { return !live.contains(entry.first); });
        // With 100 textures left the next sweep waits for 200 entries; with 10 left, for 64.
        pruneAt = std::max<size_t>(64, live.size() * 2);
    }
    // Replaces any earlier texture under this key; its holders keep it, but Find and LiveCount no
    // longer see it.
    live[path] = handle;
    return handle;
}

int TextureCache::LiveCount() const {
    int count = 0;
    for (const auto& [path, weak] : live)
        if (!weak.expired()) ++count;
    return count;
}

}  // namespace engine
