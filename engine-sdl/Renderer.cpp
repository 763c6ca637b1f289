#include "engine-sdl/Renderer.h"

#include <SDL.h>

#include <cmath>

#include "engine-sdl/CaretDraw.h"
#include "engine-sdl/EffectDraw.h"
#include "engine-sdl/ImageDraw.h"
#include "engine-sdl/SkeletonDraw.h"
#include "engine-sdl/TextDraw.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasTraversal.h"
#include "engine/ui/Clipping.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

namespace engine {

Renderer::Renderer(SDL_Renderer* renderer, FontCache& f, std::filesystem::path contentRoot)
    : sdl(renderer), fonts(f), textures(renderer, std::move(contentRoot)), runs(renderer, f) {
    SetDrawHook<ParticleSystem>(DrawParticles);
    SetDrawHook<TrailRenderer>(DrawTrail);
    SetDrawHook<InputField>(DrawInputCaret);
    SetDrawHook<SkeletonAnimation>(DrawSkeleton);
}

void Renderer::SetHook(std::type_index type, Hook hook) {
    if (hook)
        hooks[type] = std::move(hook);
    else
        hooks.erase(type);
}

const Renderer::Hook* Renderer::HookFor(const Component& component) {
    auto it = hooks.find(std::type_index(typeid(component)));
    return it == hooks.end() ? nullptr : &it->second;
}

void Renderer::Draw(World& world, const Letterbox& letterbox) {
    stats = {};
    view = &letterbox;
    // Everything stays inside the reference screen; whole pixels so bars stay clean.
    Vec2 topLeft = letterbox.ReferenceToWindow({0, letterbox.reference.y});
    Vec2 bottomRight = letterbox.ReferenceToWindow({letterbox.reference.x, 0});
    content = {static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
               static_cast<int>(std::lround(bottomRight.x - topLeft.x)),
               static_cast<int>(std::lround(bottomRight.y - topLeft.y))};
    currentClip.reset();
    DrawContext ctx(sdl, letterbox, textures);
    for (Canvas* canvas : CanvasesInDrawOrder(world)) {
        ++stats.canvases;
        DrawObject(canvas->Object(), ctx);
    }
    SDL_RenderSetClipRect(sdl, nullptr);
    view = nullptr;
    textures.EndFrame();
}

void Renderer::DrawObject(GameObject& object, DrawContext& ctx) {
    if (!object.activeSelf() || object.IsDestroyQueued()) return;
    for (const auto& component : object.Components()) DrawComponent(*component, object, ctx);
    for (const auto& child : object.Children()) DrawObject(*child, ctx);
}

void Renderer::DrawComponent(Component& component, GameObject& object, DrawContext& ctx) {
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (behaviour && !behaviour->enabled()) return;
    if (auto* graphic = dynamic_cast<Graphic*>(&component)) {
        // A mask that hides its own picture still clips its children.
        if (auto* mask = object.GetComponent<Mask>();
            mask && mask->enabled() && !mask->showMaskGraphic)
            return;
        auto* image = dynamic_cast<Image*>(graphic);
        auto* text = image ? nullptr : dynamic_cast<Text*>(graphic);
        if (!image && !text) {
            if (const Hook* hook = HookFor(component)) {
                if (!ApplyClip(object)) return;
                ctx.groupAlpha = CanvasGroup::AlphaOf(object);
                (*hook)(component, ctx);
                ++stats.hooks;
            }
            return;
        }
        if (graphic->EffectiveAlpha() <= 0.001f || !ApplyClip(object)) return;
        if (image && IsOffClip(*image)) return;
        // Graphics carry the groups' alpha in EffectiveColor already.
        ctx.groupAlpha = 1;
        if (image)
            DrawImage(*image, ctx);
        else
            DrawText(*text, ctx, fonts, runs);
        ++stats.graphics;
        return;
    }
    if (const Hook* hook = HookFor(component)) {
        ctx.groupAlpha = CanvasGroup::AlphaOf(object);
        if (ctx.groupAlpha <= 0.001f || !ApplyClip(object)) return;
        (*hook)(component, ctx);
        ++stats.hooks;
    }
}

bool Renderer::IsOffClip(const Image& image) const {
    // Pages of a scroll view outside its viewport cost nothing this way. Turned
    // pictures reach outside their rect, so they are always drawn.
    if (!currentClip || std::fabs(image.rectTransform().WorldRotation()) > 0.001f) return false;
    Rect r = image.WorldRect();
    Vec2 tl = view->ReferenceToWindow({r.x, r.yMax()});
    Vec2 br = view->ReferenceToWindow({r.xMax(), r.y});
    const PixelRect& c = *currentClip;
    return br.x <= c.x || tl.x >= c.x + c.w || br.y <= c.y || tl.y >= c.y + c.h;
}

bool Renderer::ApplyClip(const GameObject& object) {
    PixelRect clip = content;
    if (std::optional<Rect> mask = ClipRectOf(object)) {
        Vec2 tl = view->ReferenceToWindow({mask->x, mask->yMax()});
        Vec2 br = view->ReferenceToWindow({mask->xMax(), mask->y});
        int x0 = std::max(clip.x, static_cast<int>(std::floor(tl.x)));
        int y0 = std::max(clip.y, static_cast<int>(std::floor(tl.y)));
        int x1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(br.x)));
        int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(br.y)));
        if (x1 <= x0 || y1 <= y0) return false;  // clipped away entirely
        clip = {x0, y0, x1 - x0, y1 - y0};
    }
    if (currentClip != clip) {
        SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
        SDL_RenderSetClipRect(sdl, &r);
        currentClip = clip;
    }
    return true;
}

}  // namespace engine
