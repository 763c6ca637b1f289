/*
 * Draws a frame in two passes: Collect walks the canvases and appends an Item for each thing that
 * can show, then the items are drawn in that same order. Because an Item stores the values its
 * look depends on, this frame's list can be compared with the last one. DrawRetaining uses that to
 * copy the unchanged leading part from a texture and draw only the rest. The view pointer, content
 * rect and items are valid only within Draw, and the clip cache must be reset whenever the render
 * target changes.
 */
#include "engine-sdl/Renderer.h"

#include <SDL.h>

#include <cmath>

#include "engine-sdl/CaretDraw.h"
#include "engine-sdl/EffectDraw.h"
#include "engine-sdl/ImageDraw.h"
#include "engine-sdl/SdlWindow.h"
#include "engine-sdl/SkeletonDraw.h"
#include "engine-sdl/TextDraw.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasTraversal.h"
#include "engine/ui/Clipping.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Rough costs on the software renderer, nanoseconds per output pixel.
constexpr double kBlendCost = 3.0;
constexpr double kFillCost = 0.2;
constexpr double kCopyCost = 0.3;
constexpr double kHookCost = 2000;  // per call, whatever it draws
// The kept picture is used when drawing its part would cost this many times the copy.
constexpr double kRetainWorth = 2.0;

bool IsSoftware(SDL_Renderer* sdl) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

// The built-in hooks go through the same table as those added later, so SetDrawHook for one of
// these types replaces it.
Renderer::Renderer(SDL_Renderer* renderer, FontCache& f, std::filesystem::path contentRoot)
    : sdl(renderer), fonts(f), textures(renderer, std::move(contentRoot)), runs(renderer, f) {
    SetDrawHook<ParticleSystem>(DrawParticles);
    SetDrawHook<TrailRenderer>(DrawTrail);
    SetDrawHook<InputField>(DrawInputCaret);
    SetDrawHook<SkeletonAnimation>(DrawSkeleton);
    retain = IsSoftware(sdl);
}

// The kept texture belongs to the SDL renderer, which is not owned here and must still exist at
// this point.
Renderer::~Renderer() {
    ReleaseRetained();
}

void Renderer::SetHook(std::type_index type, Hook hook) {
    if (hook)
        hooks[type] = std::move(hook);
    else
        hooks.erase(type);
    // TypeInfo holds pointers into hooks, and erasing a hook would leave them dangling, so they
    // are all looked up afresh.
    types.clear();
    // What an old hook drew says nothing about the new one.
    ReleaseRetained();
}

void Renderer::SetRetainUnchanged(bool on) {
    // Asking for it on another kind of renderer leaves it off, so RetainsUnchanged can answer
    // false right after a call with true.
    retain = on && IsSoftware(sdl);
    if (!retain) ReleaseRetained();
}

// The casts accept subclasses, while the hook is looked up by the exact dynamic type. A class
// derived from Image therefore counts as an image but does not inherit a hook set for Image.
const Renderer::TypeInfo& Renderer::InfoOf(Component& component) {
    const std::type_info* key = &typeid(component);
    if (auto it = types.find(key); it != types.end()) return it->second;
    TypeInfo info;
    info.behaviour = dynamic_cast<Behaviour*>(&component) != nullptr;
    info.graphic = dynamic_cast<Graphic*>(&component) != nullptr;
    info.image = info.graphic && dynamic_cast<Image*>(&component);
    info.text = info.graphic && !info.image && dynamic_cast<Text*>(&component);
    if (auto it = hooks.find(std::type_index(*key)); it != hooks.end()) info.hook = &it->second;
    return types.emplace(key, info).first->second;
}

void Renderer::Draw(World& world, const Letterbox& letterbox) {
    stats = {};
    view = &letterbox;
    // Everything stays inside the reference screen; whole pixels so bars stay clean.
    Vec2 topLeft = letterbox.ReferenceToWindow({0, letterbox.reference.y});
    // With scale 1 and offsetY 240, the corners of a 1080 x 1920 reference map to y 240 and 2160,
    // so content is 1080 x 1920 at (0, 240).
    Vec2 bottomRight = letterbox.ReferenceToWindow({letterbox.reference.x, 0});
    content = {static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
               static_cast<int>(std::lround(bottomRight.x - topLeft.x)),
               static_cast<int>(std::lround(bottomRight.y - topLeft.y))};
    // The clip may have been changed outside since the last frame, so the remembered one cannot be
    // relied on.
    currentClip.reset();
    DrawContext ctx(sdl, letterbox, textures);
    items.clear();
    for (Canvas* canvas : CanvasesInDrawOrder(world)) {
        ++stats.canvases;
        Collect(canvas->Object(), ctx);
    }
    for (const Item& item : items) ++(item.kind == Item::Kind::Hook ? stats.hooks : stats.graphics);
    if (retain && content.w > 0 && content.h > 0)
        DrawRetaining(ctx);
    else
        DrawItems(0, items.size(), ctx);
    SDL_RenderSetClipRect(sdl, nullptr);
    view = nullptr;
    // What is left of the frame before last holds pictures nobody draws any more.
    items.clear();
    textures.EndFrame(world.clock.frameCount);
}

// ---------------------------------------------------------------- listing the frame

void Renderer::Collect(GameObject& object, DrawContext& ctx) {
    // An inactive or dying object takes its whole subtree with it, since the children are reached
    // only from here.
    if (!object.activeSelf() || object.IsDestroyQueued()) return;
    if (HasFadedOut(object)) {
        CollectUnfaded(object, ctx);
        return;
    }
    // The object's own components are listed before its children, which puts the children on top.
    for (const auto& component : object.Components()) CollectComponent(*component, object, ctx);
    if (object.ChildCount() > 0 && ClipsChildrenAway(object)) return;
    for (const auto& child : object.Children()) Collect(*child, ctx);
}

// Looks for an enabled group on the object itself before asking for the alpha, so objects without
// a group skip that call.
bool Renderer::HasFadedOut(const GameObject& object) {
    bool grouped = false;
    object.ForEachComponent<CanvasGroup>(
        [&](const CanvasGroup& g) { grouped = grouped || g.enabled(); });
    // Whatever is below multiplies its alpha by 0: nothing there is drawn.
    return grouped && CanvasGroup::AlphaOf(object) == 0;
}

// The object's own components are skipped too. Once a child has a group that ignores its parents,
// normal collecting resumes from that child.
void Renderer::CollectUnfaded(GameObject& object, DrawContext& ctx) {
    // Below a faded-out group only a group that ignores its parents shows again.
    for (const auto& child : object.Children()) {
        if (!child->activeSelf() || child->IsDestroyQueued()) continue;
        bool ignores = false;
        child->ForEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
            ignores = ignores || (g.IsActiveAndEnabled() && g.ignoreParentGroups);
        });
        if (ignores)
            Collect(*child, ctx);
        else
            CollectUnfaded(*child, ctx);
    }
}

// Needs at least one child, which Collect checks first. Without an active mask on this object it
// answers false, and each child then finds its own clip.
bool Renderer::ClipsChildrenAway(const GameObject& object) const {
    bool masks = false;
    object.ForEachComponent<Mask>([&](const Mask& m) { masks = masks || m.IsActiveAndEnabled(); });
    object.ForEachComponent<RectMask2D>(
        [&](const RectMask2D& m) { masks = masks || m.IsActiveAndEnabled(); });
    // Every child has the same masks above it: when the first is clipped away, all are.
    return masks && !ClipFor(*object.Child(0));
}

// Decides whether a component becomes an Item. Images and labels are drawn by the renderer even if
// a hook exists for their type; other graphics show only through a hook, as do components that are
// not graphics.
void Renderer::CollectComponent(Component& component, GameObject& object, DrawContext& ctx) {
    const TypeInfo& info = InfoOf(component);
    if (info.behaviour && !static_cast<Behaviour&>(component).enabled()) return;
    if (info.graphic) {
        // A mask that hides its own picture still clips its children.
        if (auto* mask = object.GetComponent<Mask>();
            mask && mask->enabled() && !mask->showMaskGraphic)
            return;
        auto& graphic = static_cast<Graphic&>(component);
        if (!info.image && !info.text) {
            if (!info.hook) return;
            if (auto clip = ClipFor(object))
                AddHook(component, *info.hook, *clip, CanvasGroup::AlphaOf(object), ctx);
            return;
        }
        // Checked before the clip so that invisible graphics cost no walk over their masks.
        if (graphic.EffectiveAlpha() <= 0.001f) return;
        std::optional<PixelRect> clip = ClipFor(object);
        if (!clip) return;
        if (info.text) {
            AddText(static_cast<Text&>(component), *clip);
            return;
        }
        auto& image = static_cast<Image&>(component);
        if (!IsOffClip(image, *clip)) AddImage(image, *clip, ctx);
        return;
    }
    if (!info.hook) return;
    float alpha = CanvasGroup::AlphaOf(object);
    if (alpha <= 0.001f) return;
    if (auto clip = ClipFor(object)) AddHook(component, *info.hook, *clip, alpha, ctx);
}

// The size of the overlap between rect and clip, used only to estimate cost. The top-left corner
// comes from yMax because window y runs down.
double Renderer::OutputArea(const Rect& r, const PixelRect& clip) const {
    Vec2 tl = view->ReferenceToWindow({r.x, r.yMax()});
    Vec2 br = view->ReferenceToWindow({r.xMax(), r.y});
    double w = std::min<double>(br.x, clip.x + clip.w) - std::max<double>(tl.x, clip.x);
    double h = std::min<double>(br.y, clip.y + clip.h) - std::max<double>(tl.y, clip.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// Copies the values that LooksLike compares. The drawing itself still reads the live component, so
// a new property that affects the pixels must be stored here and compared there, or a stale
// picture would be kept.
void Renderer::AddImage(Image& image, const PixelRect& clip, DrawContext& ctx) {
    Item& item = items.emplace_back();
    item.kind = Item::Kind::Image;
    item.component = &image;
    item.clip = clip;
    const RectTransform& rt = image.rectTransform();
    item.rect = image.DrawRect();
    item.color = image.EffectiveColor();
    item.scale = rt.LossyScale();
    item.rotation = rt.WorldRotation();
    // The pivot matters only for a turned picture. Left at its default otherwise, it cannot make
    // an unturned item look changed.
    if (std::fabs(item.rotation) >= 0.001f) item.pivot = rt.WorldPosition();
    item.type = image.type;
    item.fillMethod = image.fillMethod;
    item.fillOrigin = image.fillOrigin;
    item.fillAmount = image.fillAmount;
    item.fillClockwise = image.fillClockwise;
    item.area = OutputArea(item.rect, clip);
    if (image.sprite) {
        item.texture = ctx.Texture(image.sprite->path);
        std::copy(std::begin(image.sprite->border), std::end(image.sprite->border), item.border);
    }
}

void Renderer::AddText(Text& text, const PixelRect& clip) {
    Item& item = items.emplace_back();
    item.kind = Item::Kind::Text;
    item.component = &text;
    item.clip = clip;
    // Must run before the version is read, so that a layout made again now already counts as a
    // change in this frame.
    text.Layout();
    item.layoutVersion = text.LayoutVersion();
    const RectTransform& rt = text.rectTransform();
    item.rect = rt.WorldRect();
    item.scale = rt.LossyScale();
    item.color = text.EffectiveColor();
    item.tint = text.tint;
    item.area = OutputArea(item.rect, clip);
}

// Runs the hook while listing and keeps its triangles in the item. A hook that used SDL itself
// cannot be replayed, so DrawItems calls it again.
void Renderer::AddHook(Component& component, const Hook& hook, const PixelRect& clip, float alpha,
                       DrawContext& ctx) {
    Item& item = items.emplace_back();
    item.kind = Item::Kind::Hook;
    item.component = &component;
    item.clip = clip;
    item.hook = &hook;
    item.groupAlpha = alpha;
    ctx.groupAlpha = alpha;
    ctx.Record(&item.recording);
    hook(component, ctx);
    // Recording must stop here: the next item added may move this one in memory and leave the
    // context with a stale pointer.
    ctx.Record(nullptr);
    item.recorded = !ctx.UsedSdl();
}

// Compares stored values only and never follows the component or hook pointers, since an item of
// the last frame may point to an object that is gone.
bool Renderer::Item::LooksLike(const Item& o) const {
    if (kind != o.kind || !(clip == o.clip)) return false;
    switch (kind) {
        case Kind::Image:
            return rect == o.rect && color == o.color && scale == o.scale &&
                   rotation == o.rotation && pivot == o.pivot && texture == o.texture &&
                   type == o.type && fillMethod == o.fillMethod && fillOrigin == o.fillOrigin &&
                   fillAmount == o.fillAmount && fillClockwise == o.fillClockwise &&
                   std::equal(std::begin(border), std::end(border), std::begin(o.border));
        case Kind::Text:
            return layoutVersion == o.layoutVersion && rect == o.rect && scale == o.scale &&
                   color == o.color && tint == o.tint;
        case Kind::Hook:
            // A hook that was not recorded never matches, not even itself, so the unchanged part
            // ends before it.
            return recorded && o.recorded && recording == o.recording;
    }
    return false;
}

double Renderer::Item::Cost() const {
    switch (kind) {
        case Kind::Image:
            // An opaque flat 1080 x 1920 backdrop counts 2,073,600 x 0.2, about 0.41 ms; with a
            // texture it counts about 6.2 ms.
            return area * (!texture && color.a >= 1 ? kFillCost : kBlendCost);
        case Kind::Text:
            return area * kBlendCost / 2;
        case Kind::Hook:
            return kHookCost;
    }
    return 0;
}

// ---------------------------------------------------------------- clipping

std::optional<Renderer::PixelRect> Renderer::ClipFor(const GameObject& object) const {
    PixelRect clip = content;
    if (std::optional<Rect> mask = ClipRectOf(object)) {
        Vec2 tl = view->ReferenceToWindow({mask->x, mask->yMax()});
        Vec2 br = view->ReferenceToWindow({mask->xMax(), mask->y});
        // Rounds outwards so partly covered pixels stay visible: a mask from x 10.4 to 20.2 gives
        // 10 to 21, a width of 11. The content rect still bounds the result.
        int x0 = std::max(clip.x, static_cast<int>(std::floor(tl.x)));
        int y0 = std::max(clip.y, static_cast<int>(std::floor(tl.y)));
        int x1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(br.x)));
        int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(br.y)));
        if (x1 <= x0 || y1 <= y0) return std::nullopt;  // clipped away entirely
        clip = {x0, y0, x1 - x0, y1 - y0};
    }
    return clip;
}

bool Renderer::IsOffClip(const Image& image, const PixelRect& c) const {
    // Pages of a scroll view outside its viewport cost nothing this way. Turned
    // pictures reach outside their rect, so they are always drawn.
    if (std::fabs(image.rectTransform().WorldRotation()) > 0.001f) return false;
    Rect r = image.WorldRect();
    Vec2 tl = view->ReferenceToWindow({r.x, r.yMax()});
    Vec2 br = view->ReferenceToWindow({r.xMax(), r.y});
    // Merely touching an edge counts as outside, because no pixel is shared.
    return br.x <= c.x || tl.x >= c.x + c.w || br.y <= c.y || tl.y >= c.y + c.h;
}

// Skips the SDL call when neighbouring items share a clip. This holds only while currentClip
// matches the output, hence the resets around each change of target.
void Renderer::SetClip(const PixelRect& clip) {
    if (currentClip == clip) return;
    SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(sdl, &r);
    currentClip = clip;
}

// ---------------------------------------------------------------- drawing

void Renderer::DrawItems(size_t from, size_t to, DrawContext& ctx) {
    for (size_t i = from; i < to; ++i) {
        // Expects items in list order, since later ones paint over earlier ones.
        const Item& item = items[i];
        SetClip(item.clip);
        switch (item.kind) {
            case Item::Kind::Image:
                // Graphics carry the groups' alpha in EffectiveColor already.
                ctx.groupAlpha = 1;
                DrawImage(static_cast<const Image&>(*item.component), ctx);
                break;
            case Item::Kind::Text:
                ctx.groupAlpha = 1;
                DrawText(static_cast<const Text&>(*item.component), ctx, fonts, runs);
                break;
            case Item::Kind::Hook:
                if (item.recorded) {
                    item.recording.Replay(sdl);
                } else {
                    ctx.groupAlpha = item.groupAlpha;
                    (*item.hook)(*item.component, ctx);
                }
                break;
        }
    }
}

// Makes sure a kept texture exists that matches the output's size, its fit and the target itself.
// False means that none can be had, and the caller then draws directly.
bool Renderer::PrepareRetained(SDL_Texture* target, const Letterbox& fit) {
    int width = 0, height = 0;
    Uint32 format = 0;
    if (target) {
        if (SDL_QueryTexture(target, &format, nullptr, &width, &height) != 0) return false;
    } else {
        SDL_Window* window = SDL_RenderGetWindow(sdl);
        SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
        if (!surface) return false;
        format = surface->format->format;
        width = surface->w;
        height = surface->h;
    }
    Retained& r = retained;
    bool same = r.texture && r.target == target && r.width == width && r.height == height &&
                r.view.scale == fit.scale && r.view.offsetX == fit.offsetX &&
                r.view.offsetY == fit.offsetY && r.view.reference == fit.reference;
    if (same) return true;
    // This also empties lastItems, so after a resize the next comparison finds nothing stable and
    // the frame is drawn in full.
    ReleaseRetained();
    // The same format as the output, so blending into it gives the output's pixels.
    r.texture = SDL_CreateTexture(sdl, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!r.texture) return false;
    // The copy must replace the output's pixels, not blend with them.
    SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_NONE);
    r.target = target;
    r.width = width;
    r.height = height;
    r.view = fit;
    return true;
}

// Forgets the last frame's list along with the texture, so nothing is taken as unchanged until
// another frame has been drawn.
void Renderer::ReleaseRetained() {
    if (retained.texture) SDL_DestroyTexture(retained.texture);
    retained = {};
    lastItems.clear();
}

void Renderer::DrawRetaining(DrawContext& ctx) {
    // Remembered because drawing into the kept texture switches the target; null stands for the
    // window.
    SDL_Texture* target = SDL_GetRenderTarget(sdl);
    if (!PrepareRetained(target, *view)) {
        DrawItems(0, items.size(), ctx);
        lastItems.clear();
        return;
    }
    Retained& r = retained;
    // The last frame drawn on this output: how far this one looks the same.
    size_t stable = 0;
    // Only an unbroken run from the start counts: an unchanged item behind a changed one may have
    // that one's pixels under it, so it has to be drawn again.
    while (stable < items.size() && stable < lastItems.size() &&
           items[stable].LooksLike(lastItems[stable]))
        ++stable;

    // The picture can grow but not shrink. With 5 items kept and 8 stable, items 5 to 7 are added
    // to it; with only 3 stable, it contains something outdated and must be started again or
    // dropped.
    size_t from = r.items;
    if (!r.valid || r.items > stable) {
        double cost = 0;
        for (size_t i = 0; i < stable; ++i) cost += items[i].Cost();
        double copy = static_cast<double>(content.w) * content.h * kCopyCost;
        // For 1080 x 1920 the copy counts about 0.62 ms, so the stable items must cost at least
        // 1.24 ms. One full-screen sprite does; a flat opaque backdrop alone does not.
        if (stable == 0 || cost < kRetainWorth * copy) {
            r.valid = false;
            r.items = 0;
            DrawItems(0, items.size(), ctx);
            // Even a frame drawn directly becomes the reference for the next one; without this
            // swap nothing would ever become stable.
            std::swap(items, lastItems);
            return;
        }
        // Start the picture again from the letterbox colour.
        from = 0;
        SDL_SetRenderTarget(sdl, r.texture);
        // The clip goes with the render target, so the remembered value is void after each switch.
        currentClip.reset();
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, (kLetterboxRgb >> 16) & 0xFF, (kLetterboxRgb >> 8) & 0xFF,
                               kLetterboxRgb & 0xFF, 255);
        SDL_RenderClear(sdl);
        SDL_SetRenderTarget(sdl, target);
        currentClip.reset();
    }
    if (from < stable) {
        // Items that have kept their looks since the picture was made join it.
        SDL_SetRenderTarget(sdl, r.texture);
        currentClip.reset();
        DrawItems(from, stable, ctx);
        SDL_SetRenderTarget(sdl, target);
        currentClip.reset();
    }
    r.items = stable;
    r.valid = true;
    // Keeps the copy inside the reference screen, so the bars stay as the caller cleared them.
    SetClip(content);
    SDL_Rect area{content.x, content.y, content.w, content.h};
    // Source and destination are the same rect because the texture has the output's size.
    SDL_RenderCopy(sdl, r.texture, &area, &area);
    stats.retained = static_cast<int>(stable);
    // The rest goes straight to the output on top of the copy, including what moves in each frame.
    DrawItems(stable, items.size(), ctx);
    std::swap(items, lastItems);
}

}  // namespace engine
