/*
 * Walks the label's laid-out lines and draws each run in two steps: the glyphs as a tinted texture
 * from the run cache, then underline and strike-through bars filled on the renderer. The bars do
 * not depend on the glyphs, so a run whose font or texture is unavailable still gets its lines.
 */
#include "engine-sdl/TextDraw.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void DrawText(const Text& text, DrawContext& ctx, FontCache& fonts, TextRunCache& runCache) {
    Color base = text.EffectiveColor();
    if (base.a <= 0.001f || text.text.empty()) return;
    const TextLayoutResult& layout = text.Layout();
    const std::vector<TextRun>& runs = text.Runs();
    RectTransform& rt = text.rectTransform();
    Rect rect = rt.WorldRect();
    Vec2 scale = rt.LossyScale();
    // Vertical scale alone sets the glyph size; a label stretched only sideways moves its runs
    // apart without widening their letters.
    float unit = ctx.Scale() * std::fabs(scale.y);  // output pixels per layout unit
    if (unit <= 0) return;
    TextLayoutSettings settings = text.Settings(rt.Size().x, text.FontSizeUsed());
    SDL_Renderer* sdl = ctx.Sdl();

    for (const TextLine& line : layout.lines) {
        for (const LaidOutRun& laid : line.runs) {
            if (laid.run < 0 || laid.run >= static_cast<int>(runs.size())) continue;
            const TextStyle& style = runs[laid.run].style;
            const FontFace face = fonts.Covering(TextLayout::FaceOf(style, settings), laid.text);
            Color c = base;
            if (style.color) {
                // A tagged colour replaces the label's; the fades of the label still apply.
                c = *style.color * text.tint;
                // Overwrites the alpha left by the product above: a tag alpha of 0.5 under a label
                // alpha of 0.5 gives 0.25.
                c.a = style.color->a * base.a;
            }
            c.a *= ctx.groupAlpha;
            if (c.a <= 0.001f) continue;
            Vec2 baseline =
                ctx.ToOutput({rect.x + laid.x * scale.x, rect.yMax() - laid.baseline * scale.y});
            float runWidth = laid.width * std::fabs(scale.x) * ctx.Scale();
            float pixelSize = face.size * unit;

            // Trailing blanks would only enlarge the texture and add cache entries. The bars still
            // use the full laid-out width.
            std::string_view visible = laid.text;
            while (!visible.empty() && (visible.back() == ' ' || visible.back() == '\n'))
                visible.remove_suffix(1);
            if (TTF_Font* font = fonts.Get(face, pixelSize); font && !visible.empty()) {
                if (const auto* run = runCache.Get(face, pixelSize, visible)) {
                    // The texture starts one ascent above the baseline: baseline 100 with ascent
                    // 30 puts its top at 70.
                    float top = baseline.y - static_cast<float>(TTF_FontAscent(font));
                    SDL_FRect dst{std::round(baseline.x), std::round(top),
                                  static_cast<float>(run->width), static_cast<float>(run->height)};
                    // The modulation stays on the shared texture, so both calls are needed before
                    // every copy.
                    SDL_SetTextureColorMod(run->texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
                    SDL_SetTextureAlphaMod(run->texture, ToByte(c.a));
                    SDL_RenderCopyF(sdl, run->texture, nullptr, &dst);
                }
            }
            if (!style.underline && !style.strikethrough) continue;
            float px = face.size * unit;
            // At 40 pixels 2.6 rounds to 3; at 5 pixels 0.325 rounds to 0 and the minimum of 1
            // applies.
            float thickness = std::max(1.0f, std::round(px * 0.065f));
            SDL_SetRenderDrawColor(sdl, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
            if (style.underline) {
                SDL_FRect bar{baseline.x, std::round(baseline.y + px * 0.12f), runWidth, thickness};
                SDL_RenderFillRectF(sdl, &bar);
            }
            if (style.strikethrough) {
                SDL_FRect bar{baseline.x, std::round(baseline.y - px * 0.30f), runWidth, thickness};
                SDL_RenderFillRectF(sdl, &bar);
            }
        }
    }
}

}  // namespace engine
