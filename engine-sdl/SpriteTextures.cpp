#include "engine-sdl/SpriteTextures.h"

#include "engine/core/Log.h"
#include "engine/storage/SafePath.h"

namespace engine {

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::filesystem::path contentRoot,
                               int64_t keep)
    : cache(renderer), root(std::move(contentRoot)), keepFrames(keep) {}

TextureHandle SpriteTextures::Get(std::string_view contentPath) {
    if (contentPath.empty()) return nullptr;
    auto it = held.find(std::string(contentPath));
    if (it == held.end()) {
        Slot slot;
        if (auto file = ResolveInside(root, contentPath))
            slot.texture = cache.Load(file->string());
        else
            LogWarning("Picture path refused: {}", contentPath);
        // A failed path keeps its empty slot, so it is not looked up every frame.
        it = held.emplace(std::string(contentPath), std::move(slot)).first;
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
