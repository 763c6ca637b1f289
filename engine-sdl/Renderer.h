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
//
// Unchanged frames cost little. A frame is first listed (what each graphic looks
// like: its picture, rect, colour, clip, fill; a label's layout; the triangles a
// hook draws, recorded through DrawContext), then drawn. On the software renderer,
// where blending costs a few nanoseconds a pixel, the renderer keeps the picture of
// the frame's leading part that looks as it did in the last frame (the backdrop and
// panels behind whatever moves) in a texture, copies it in and draws only the rest.
// That picture starts from the letterbox colour (kLetterboxRgb), which is what the
// callers clear the output to.
#include <cstdint>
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
#include "engine/ui/Image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Component;
class Graphic;
class Text;

class Renderer {
  public:
    Renderer(SDL_Renderer* renderer, FontCache& fonts, std::filesystem::path contentRoot);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws into the current render target through `view` (the caller clears it to
    // the letterbox colour and presents). Also ends the frame for the picture cache.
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

    // Keeps the picture of each frame's unchanged leading part (see above). On by
    // default, and only possible, on the software renderer: elsewhere drawing is
    // cheaper than the copy.
    void SetRetainUnchanged(bool on);
    bool RetainsUnchanged() const { return retain; }

    struct FrameStats {
        int graphics = 0;  // images and labels in the frame
        int hooks = 0;     // hook calls
        int canvases = 0;
        int retained = 0;  // of the graphics and hooks, those copied from the kept picture
    };
    const FrameStats& LastFrame() const { return stats; }
    SpriteTextures& Textures() { return textures; }
    TextRunCache& TextRuns() { return runs; }

  private:
    using Hook = std::function<void(Component&, DrawContext&)>;
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const PixelRect&) const = default;
    };
    // What the renderer needs to know about a component type, found once per type.
    struct TypeInfo {
        bool behaviour = false;
        bool graphic = false;
        bool image = false;
        bool text = false;
        const Hook* hook = nullptr;
    };
    // One thing to draw, with everything its pixels depend on.
    struct Item {
        enum class Kind { Image, Text, Hook } kind = Kind::Image;
        Component* component = nullptr;
        PixelRect clip;
        Rect rect;
        Color color, tint;
        Vec2 scale, pivot;
        float rotation = 0;
        // Images.
        TextureHandle texture;
        ImageType type = ImageType::Simple;
        FillMethod fillMethod = FillMethod::Horizontal;
        int fillOrigin = 0;
        float fillAmount = 0;
        bool fillClockwise = false;
        float border[4] = {0, 0, 0, 0};
        // Labels: changes whenever the label's layout was made again.
        uint64_t layoutVersion = 0;
        // Hooks: their triangles, unless the hook drew with Sdl() itself.
        const Hook* hook = nullptr;
        float groupAlpha = 1;
        bool recorded = false;
        DrawRecording recording;
        double area = 0;  // output pixels it covers (images and labels)

        bool LooksLike(const Item& other) const;
        // A rough cost of drawing it on the software renderer, in nanoseconds.
        double Cost() const;
    };
    // The kept picture of the first `items` items of the last frame, for one output.
    struct Retained {
        SDL_Texture* texture = nullptr;
        SDL_Texture* target = nullptr;  // the output it was made for (null: the window)
        int width = 0, height = 0;
        Letterbox view;
        size_t items = 0;
        bool valid = false;
    };

    void SetHook(std::type_index type, Hook hook);
    const TypeInfo& InfoOf(Component& component);
    void Collect(GameObject& object, DrawContext& ctx);
    // Subtrees that cannot show: under a group whose alpha is 0, or masked away.
    static bool HasFadedOut(const GameObject& object);
    void CollectUnfaded(GameObject& object, DrawContext& ctx);
    bool ClipsChildrenAway(const GameObject& object) const;
    void CollectComponent(Component& component, GameObject& object, DrawContext& ctx);
    void AddImage(Image& image, const PixelRect& clip, DrawContext& ctx);
    void AddText(Text& text, const PixelRect& clip);
    void AddHook(Component& component, const Hook& hook, const PixelRect& clip, float alpha,
                 DrawContext& ctx);
    // Output pixels of a canvas rect inside the clip.
    double OutputArea(const Rect& rect, const PixelRect& clip) const;
    // The output's clip for the object; nullopt when its masks hide it entirely.
    std::optional<PixelRect> ClipFor(const GameObject& object) const;
    bool IsOffClip(const Image& image, const PixelRect& clip) const;
    void SetClip(const PixelRect& clip);
    void DrawItems(size_t from, size_t to, DrawContext& ctx);
    // Draws the frame's items, the leading unchanged ones from the kept picture when
    // that pays.
    void DrawRetaining(DrawContext& ctx);
    bool PrepareRetained(SDL_Texture* target, const Letterbox& view);
    void ReleaseRetained();

    SDL_Renderer* sdl;
    FontCache& fonts;
    SpriteTextures textures;
    TextRunCache runs;
    std::unordered_map<std::type_index, Hook> hooks;
    std::unordered_map<const std::type_info*, TypeInfo> types;
    const Letterbox* view = nullptr;
    std::optional<PixelRect> currentClip;  // what the output's clip rect is set to
    PixelRect content;                     // the reference screen on the output
    std::vector<Item> items, lastItems;
    Retained retained;
    bool retain = false;
    FrameStats stats;
};

}  // namespace engine
