#pragma once
// Pictures on the GPU, decoded from PNG files by SDL2_image and shared: every user of
// a path holds the same handle, the texture is freed when the last handle goes, and
// a path is never decoded twice while a handle to it lives. Handles must be released
// before the renderer they were made with is destroyed.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

struct Texture {
    SDL_Texture* handle = nullptr;
    int width = 0;
    int height = 0;
    std::string path;
};

using TextureHandle = std::shared_ptr<const Texture>;

class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer(renderer) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of the file, or nullptr when it cannot be read (logged once; the
    // path is not tried again, so a missing picture costs nothing per frame).
    TextureHandle Load(const std::string& path);
    // The texture of an encoded picture held in memory, shared under `key` like a path
    // (the caller makes keys that cannot be file paths) while the bytes are the same;
    // other bytes under the key make a new texture. Nullptr when they cannot be decoded
    // (logged each time: other bytes may well decode).
    TextureHandle LoadBytes(const std::string& key,
                            const std::shared_ptr<const std::string>& bytes);
    // The live texture of the path without loading it (nullptr when none lives).
    TextureHandle Find(const std::string& path) const;

    // Textures alive now.
    int LiveCount() const;
    // Files decoded since the cache was made.
    int DecodeCount() const { return decodes; }
    // Lets a failed path be tried again (after the content was rebuilt).
    void ForgetFailures() { failed.clear(); }

  private:
    // Uploads and shares a decoded picture; nullptr (logged) when it cannot be uploaded.
    TextureHandle Keep(const std::string& key, SDL_Surface* surface);
    SDL_Renderer* renderer;
    std::unordered_map<std::string, std::weak_ptr<const Texture>> live;
    std::set<std::string> failed;
    std::unordered_map<std::string, std::weak_ptr<const std::string>> madeFrom;  // LoadBytes
    int decodes = 0;
    size_t pruneAt = 64;
};

}  // namespace engine
