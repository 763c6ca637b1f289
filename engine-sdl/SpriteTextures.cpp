#include "engine-sdl/SpriteTextures.h"

#include "engine/core/Log.h"
#include "engine/storage/SafePath.h"

namespace engine {

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::filesystem::path contentRoot,
                               int64_t keep)
    : cache(renderer), root(std::move(contentRoot)), keepFrames(keep) {}

TextureHandle SpriteTextures::Get(std::string_view contentPath,
                                  const std::shared_ptr<const std::string>& bytes) {
    if (contentPath.empty()) return nullptr;
    // Pictures from memory are held apart from files of the same path; new bytes under
    // a path (a republished picture) replace the texture of the old ones.
    const std::string key = bytes ? "memory:" + std::string(contentPath) : std::string(contentPath);
    auto it = held.find(key);
    if (it != held.end() && it->second.bytes != bytes) {
        held.erase(it);
        it = held.end();
    }
    if (it == held.end()) {
        Slot slot;
        if (bytes) {
            slot.texture = cache.LoadBytes(key, bytes);
            slot.bytes = bytes;
        } else if (auto file = ResolveInside(root, contentPath)) {
            slot.texture = cache.Load(file->string());
        } else {
            LogWarning("Picture path refused: {}", contentPath);
        }
        // A failed path keeps its empty slot, so it is not looked up every frame.
        it = held.emplace(key, std::move(slot)).first;
    }
    it->second.used = true;
    return it->second.texture;
}

void SpriteTextures::EndFrame(int64_t worldFrame) {
    bool restarted = worldFrame < frame;
    frame = worldFrame;
    for (auto& [path, slot] : held) {
        if (slot.used || restarted) slot.lastUsed = frame;
        slot.used = false;
    }
    std::erase_if(held, [&](const auto& entry) {
        return entry.second.texture && frame - entry.second.lastUsed > keepFrames;
    });
}

}  // namespace engine
