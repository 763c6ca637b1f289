/*
 * Rasterises text runs on demand and keeps them in a list ordered by last use, with a map from key
 * to list position for lookup. A hit moves its entry to the front; a miss renders, evicts from the
 * back, then inserts. Failed renders are not remembered, so they are tried again on the next call.
 */
#include "engine-sdl/TextRunCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fmt/format.h>

namespace engine {

namespace {
size_t BytesOf(const TextRunCache::RunTexture& run) {
    return static_cast<size_t>(run.width) * static_cast<size_t>(run.height) * 4;
}
}  // namespace

TextRunCache::TextRunCache(SDL_Renderer* r, FontCache& f, size_t cap, size_t budget)
    : renderer(r), fonts(f), capacity(std::max<size_t>(1, cap)), byteBudget(budget) {}

TextRunCache::~TextRunCache() {
    for (Entry& e : entries)
        if (e.run.texture) SDL_DestroyTexture(e.run.texture);
}

const TextRunCache::RunTexture* TextRunCache::Get(const FontFace& face, float pixelSize,
                                                  std::string_view text) {
    if (text.empty()) return nullptr;
    FontCache::Choice choice = fonts.Choose(face);
    std::string key = fmt::format("{}|{}|{}|{}", choice.path, FontCache::OpenedSize(pixelSize),
                                  choice.fakedStyle, text);
    if (auto it = index.find(key); it != index.end()) {
        // Splicing relinks the node without copying it, so the iterator held in the index stays
        // valid.
        entries.splice(entries.begin(), entries, it->second);
        return &it->second->run;
    }
    TTF_Font* font = fonts.Get(face, pixelSize);
    if (!font) return nullptr;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    std::string terminated(text);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, terminated.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    ++renders;
    RunTexture run;
    run.texture = SDL_CreateTextureFromSurface(renderer, surface);
    run.width = surface->w;
    run.height = surface->h;
    SDL_FreeSurface(surface);
    if (!run.texture) return nullptr;
    SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
    // Makes room before inserting: at 768 of 768 runs, one goes. A run larger than the whole
    // budget empties the cache and is still kept, so the byte count can exceed the budget.
    while (!entries.empty() && (entries.size() >= capacity || bytes + BytesOf(run) > byteBudget)) {
        Entry& last = entries.back();
        if (last.run.texture) SDL_DestroyTexture(last.run.texture);
        bytes -= BytesOf(last.run);
        index.erase(last.key);
        entries.pop_back();
    }
    bytes += BytesOf(run);
    entries.push_front(Entry{key, run});
    index[key] = entries.begin();
    return &entries.front().run;
}

}  // namespace engine
