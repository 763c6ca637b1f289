#pragma once
// Draws the world's interface: every active root canvas (the scene's and the
// persistent ones) in ascending sortingOrder, each canvas's objects parents first and
// siblings in order. Images and labels are drawn by the renderer itself; any other
// component type can have a draw hook (particles, trails and the input caret have
// built-in ones; the skeletal figures register theirs). Masks clip through the output's clip rect
// and canvas groups fade whole subtrees; nothing is ever drawn on the letterbox bars.
//
//   renderer.SetDrawHook<SkeletonAnimation>([](SkeletonAnimation& s, DrawContext& ctx) {
//       ctx.DrawTriangles(texture, vertices, indices);  // canvas units, y up
//   });
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine-sdl/DrawContext.h"
#include "engine-sdl/FontCache.h"
#include "engine-sdl/Letterbox.h"
#include "engine-sdl/SpriteTextures.h"
#include "engine-sdl/TextRunCache.h"
#include "engine/core/World.h"

struct SDL_Renderer;

namespace engine {

class Component;
class Graphic;
class Image;

class Renderer {
  public:
    Renderer(SDL_Renderer* renderer, FontCache& fonts, std::filesystem::path contentRoot);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws into the current render target through `view` (the caller clears and
    // presents). Also ends the frame for the picture cache.
    void Draw(World& world, const Letterbox& view);

    // Calls `hook` for every active, enabled component of exactly type T met while drawing,
    // at its place in the hierarchy, with the clip of its masks set and the alpha of
    // its canvas groups in context.groupAlpha. Replaces an earlier hook for T.
    template <typename T>
    void SetDrawHook(std::function<void(T&, DrawContext&)> hook) {
        SetHook(typeid(T), [hook = std::move(hook)](Component& c, DrawContext& ctx) {
            hook(static_cast<T&>(c), ctx);
        });
    }
    template <typename T>
    void RemoveDrawHook() {
        SetHook(typeid(T), nullptr);
    }

    struct FrameStats {
        int graphics = 0;  // images and labels drawn
        int hooks = 0;     // hook calls
        int canvases = 0;
    };
    const FrameStats& LastFrame() const { return stats; }
    SpriteTextures& Textures() { return textures; }
    TextRunCache& TextRuns() { return runs; }

  private:
    using Hook = std::function<void(Component&, DrawContext&)>;
    void SetHook(std::type_index type, Hook hook);
    void DrawObject(GameObject& object, DrawContext& ctx);
    void DrawComponent(Component& component, GameObject& object, DrawContext& ctx);
    // Sets the output's clip for the object; false when its masks hide it entirely.
    bool ApplyClip(const GameObject& object);
    bool IsOffClip(const Image& image) const;
    const Hook* HookFor(const Component& component);

    SDL_Renderer* sdl;
    FontCache& fonts;
    SpriteTextures textures;
    TextRunCache runs;
    std::unordered_map<std::type_index, Hook> hooks;
    const Letterbox* view = nullptr;
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const PixelRect&) const = default;
    };
    std::optional<PixelRect> currentClip;  // what the output's clip rect is set to
    PixelRect content;                     // the reference screen on the output
    FrameStats stats;
};

}  // namespace engine
