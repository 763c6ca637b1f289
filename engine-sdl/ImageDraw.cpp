/*
 * Draws a UI image in the way its type asks for. DrawImage works out colour, rotation and
 * rectangle, then sends the image down one of three paths: a radial fan, a nine-piece stretch for
 * bordered sprites, or a plain or partly filled rectangle. Upright rectangles and nine-piece
 * images go through SDL's own copy and fill calls, which need output pixels and the group alpha
 * worked out here. The fan and turned shapes without a plain texture copy go through the context's
 * triangle helpers, which do that mapping themselves.
 */
#include "engine-sdl/ImageDraw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

// Clamping first keeps colours outside 0..1 from wrapping round in the byte: 1.2 gives 255, and
// 0.5 gives 127.5, rounded to 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A rotation about the image's pivot in canvas units, with the sine and cosine worked out once for
// all its corners. While inactive it returns points unchanged.
struct Turn {
    Vec2 pivot;
    float cosA = 1, sinA = 0;
    bool active = false;
    Vec2 operator()(Vec2 p) const {
        if (!active) return p;
        Vec2 d = p - pivot;
        // Counter-clockwise with y up: at 90 degrees an offset of (10, 0) from the pivot becomes
        // (0, 10).
        return {pivot.x + d.x * cosA - d.y * sinA, pivot.y + d.x * sinA + d.y * cosA};
    }
};

Turn TurnOf(const Image& image) {
    Turn t;
    float degrees = image.rectTransform().WorldRotation();
    // Angles this close to zero count as upright, which lets the image take the cheaper
    // axis-aligned paths.
    if (std::fabs(degrees) < 0.001f) return t;
    float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    t.pivot = image.rectTransform().WorldPosition();
    t.cosA = std::cos(radians);
    t.sinA = std::sin(radians);
    t.active = true;
    return t;
}

// The uv rect (v down) of the part `part` of `whole`, both canvas rects (y up).
Rect UvOf(const Rect& part, const Rect& whole) {
    if (whole.width <= 0 || whole.height <= 0) return {0, 0, 1, 1};
    float u0 = (part.x - whole.x) / whole.width;
    float u1 = (part.xMax() - whole.x) / whole.width;
    // v is flipped because the canvas has y up. For the bottom quarter of a rect 100 high, v0 is 1
    // - 25 / 100 = 0.75 and v1 is 1, so the lower part of the picture is taken.
    float v0 = 1 - (part.yMax() - whole.y) / whole.height;
    float v1 = 1 - (part.y - whole.y) / whole.height;
    return {u0, v0, u1 - u0, v1 - v0};
}

// A rectangle copy: the renderer's own scaled (and turned) blit filters smoothly on
// every backend, the software one included.
void DrawRectPart(DrawContext& ctx, const Texture* texture, const Rect& r, const Color& color,
                  const Rect& uv, const Image& image, const Turn& turn) {
    SDL_Renderer* sdl = ctx.Sdl();
    // SDL places a rectangle by its top-left corner, which is at yMax on the canvas.
    Vec2 topLeft = ctx.ToOutput({r.x, r.yMax()});
    SDL_FRect dst{topLeft.x, topLeft.y, r.width * ctx.Scale(), r.height * ctx.Scale()};
    Color c = color;
    // Only the direct SDL calls below use c. DrawQuad gets the plain colour, since DrawTriangles
    // multiplies the group alpha in itself and would otherwise apply it twice.
    c.a *= ctx.groupAlpha;
    if (!texture) {
        if (turn.active) {
            const Vec2 corners[4] = {turn({r.x, r.y}), turn({r.xMax(), r.y}),
                                     turn({r.xMax(), r.yMax()}), turn({r.x, r.yMax()})};
            ctx.DrawQuad(nullptr, corners, color);
            return;
        }
        SDL_SetRenderDrawColor(sdl, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        // An opaque fill (a screen's backdrop) needs no blending: much cheaper on the
        // software renderer.
        bool opaque = ToByte(c.a) == 255;
        if (opaque) SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(sdl, &dst);
        // Put back at once, so that later translucent fills on this renderer still blend.
        if (opaque) SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        return;
    }
    float tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
    // The uv rect becomes whole texels. At least one texel is kept each way, so a very thin part
    // of a fill still has something to copy.
    SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                 std::max(1, static_cast<int>(std::lround(uv.width * tw))),
                 std::max(1, static_cast<int>(std::lround(uv.height * th)))};
    // These settings stay on the texture, which other images may share, so they are set before
    // each copy even when the colour is plain white.
    SDL_SetTextureColorMod(texture->handle, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(texture->handle, ToByte(c.a));
    if (!turn.active) {
        SDL_RenderCopyF(sdl, texture->handle, &src, &dst);
        return;
    }
    Vec2 pivot = ctx.ToOutput(image.rectTransform().WorldPosition());
    // SDL wants the centre of rotation relative to the destination's top-left corner, not to the
    // output.
    SDL_FPoint center{pivot.x - dst.x, pivot.y - dst.y};
    double degrees = image.rectTransform().WorldRotation();
    // Ours turn counter-clockwise with y up; SDL's turn clockwise with y down.
    SDL_RenderCopyExF(sdl, texture->handle, &src, &dst, -degrees, &center, SDL_FLIP_NONE);
}

// Keeps the corners at their border size and stretches the edges and the middle. Needs a sprite
// and a texture, which DrawImage has checked. Upright images are copied piece by piece; turned
// ones are drawn as one mesh.
void DrawSliced(DrawContext& ctx, const Image& image, const Texture& texture, const Rect& r,
                const Color& color, const Turn& turn) {
    const Sprite& sprite = *image.sprite;
    Vec2 scale = image.rectTransform().LossyScale();
    float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
    // Border widths on the canvas (left, bottom, right, top), squeezed when the rect is
    // smaller than the borders so the corners never overlap.
    float l = sprite.border[0] * std::fabs(scale.x), b = sprite.border[1] * std::fabs(scale.y);
    float rt = sprite.border[2] * std::fabs(scale.x), t = sprite.border[3] * std::fabs(scale.y);
    // Both borders shrink by the same factor: 30 and 30 in a width of 40 give k = 2/3, so 20 each,
    // and the middle column becomes empty.
    if (l + rt > r.width && l + rt > 0) {
        float k = r.width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > r.height && b + t > 0) {
        float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
    const float ys[4] = {r.yMax(), r.yMax() - t, r.y + b, r.y};  // top to bottom
    const float srcX[4] = {0, sprite.border[0], tw - sprite.border[2], tw};
    // Texture rows run from the top, so the top border (3) comes first and the bottom border (1)
    // is measured back from the height.
    const float srcY[4] = {0, sprite.border[3], th - sprite.border[1], th};
    if (!turn.active) {
        // Nine copies between whole-pixel edges, so neighbours meet without a seam.
        int ox[4], oy[4], sx[4], sy[4];
        for (int i = 0; i < 4; ++i) {
            // Each edge is rounded once and shared by the pieces on both sides of it; rounding
            // every piece's own position and size could leave gaps or overlaps.
            ox[i] = static_cast<int>(std::lround(ctx.ToOutput({xs[i], 0}).x));
            oy[i] = static_cast<int>(std::lround(ctx.ToOutput({0, ys[i]}).y));
            sx[i] = static_cast<int>(std::lround(srcX[i]));
            sy[i] = static_cast<int>(std::lround(srcY[i]));
        }
        Color c = color;
        c.a *= ctx.groupAlpha;
        SDL_SetTextureColorMod(texture.handle, ToByte(c.r), ToByte(c.g), ToByte(c.b));
        SDL_SetTextureAlphaMod(texture.handle, ToByte(c.a));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
                SDL_Rect dst{ox[col], oy[row], ox[col + 1] - ox[col], oy[row + 1] - oy[row]};
                // Borders of zero or squeezed borders leave empty pieces, which have nothing to
                // copy.
                if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
                SDL_RenderCopy(ctx.Sdl(), texture.handle, &src, &dst);
            }
        return;
    }
    DrawVertex v[16];
    // Neighbouring pieces share these 4 x 4 vertices, so the turned mesh has no gaps. The plain
    // colour is passed because DrawTriangles applies the group alpha.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            v[row * 4 + col] = {turn({xs[col], ys[row]}), color, {srcX[col] / tw, srcY[row] / th}};
    int indices[54];
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // The grid is four vertices wide, so i + 4 is the vertex below and i + 5 the one
            // diagonally across. Row 1, column 2 gives i = 6 and the triangles 6, 7, 11 and 6, 11,
            // 10. Nine pieces of six indices fill the 54 places.
            int i = row * 4 + col;
            const int quad[6] = {i, i + 1, i + 5, i, i + 5, i + 4};
            for (int q : quad) indices[n++] = q;
        }
    ctx.DrawTriangles(texture.handle, v, indices);
}

// A point on the boundary of the unit square [-1, 1]^2 in direction `radians`.
Vec2 SquarePoint(float radians) {
    // Dividing by the larger component pushes the point out to the nearest edge: 45 degrees gives
    // (1, 1). Cosine and sine are never both zero, so the divisor is not either.
    float c = std::cos(radians), s = std::sin(radians);
    float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

// Draws the filled share as a triangle fan from the rect's centre, with its outer points on the
// rect's edge.
void DrawRadial(DrawContext& ctx, SDL_Texture* texture, const Rect& r, const Color& color,
                const Image& image, const Turn& turn) {
    float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    constexpr float kPi = std::numbers::pi_v<float>;
    // Where the sweep starts: 0 bottom, 1 right, 2 top, 3 left (y up).
    static constexpr float kOriginAngles[4] = {-kPi / 2, 0, kPi / 2, kPi};
    float start = kOriginAngles[std::clamp(image.fillOrigin, 0, 3)];
    // Angles grow counter-clockwise, so a clockwise fill sweeps by a negative amount.
    float sweep = amount * 2 * kPi * (image.fillClockwise ? -1.0f : 1.0f);
    // Break the sweep at the square's corners so the fan follows the edges exactly.
    float end = start + sweep;
    float lo = std::min(start, end), hi = std::max(start, end);
    std::vector<float> corners;
    // Starts at the last corner angle at or before lo and steps by quarter turns. A quarter filled
    // clockwise from the top runs from pi/2 to 0: k = -1 gives -pi/4, which is skipped, k = 0
    // gives pi/4, which is kept, and k = 1 lies past hi.
    for (int k = static_cast<int>(std::floor((lo - kPi / 4) / (kPi / 2)));; ++k) {
        float a = kPi / 4 + static_cast<float>(k) * kPi / 2;
        if (a >= hi) break;
        if (a > lo) corners.push_back(a);
    }
    // Corners were gathered in rising order; a clockwise sweep meets them the other way round, and
    // the fan needs them from start to end.
    if (sweep < 0) std::reverse(corners.begin(), corners.end());
    std::vector<float> angles{start};
    angles.insert(angles.end(), corners.begin(), corners.end());
    angles.push_back(end);

    // Maps the unit square to the rect, so the fan stretches with it. The uv comes from the point
    // before turning, so the picture turns with the image: (1, 1) is the top-right corner with uv
    // (1, 0).
    auto vertexAt = [&](Vec2 unit) {
        Vec2 p{r.x + (unit.x + 1) / 2 * r.width, r.y + (unit.y + 1) / 2 * r.height};
        return DrawVertex{turn(p), color, {(unit.x + 1) / 2, 1 - (unit.y + 1) / 2}};
    };
    std::vector<DrawVertex> v{vertexAt({0, 0})};
    for (float a : angles) v.push_back(vertexAt(SquarePoint(a)));
    std::vector<int> indices;
    // Vertex 0 is the centre, and each pair of neighbouring outer points makes one triangle with
    // it. The quarter above has three outer points, so two triangles.
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    ctx.DrawTriangles(texture, v, indices);
}

}  // namespace

void DrawImage(const Image& image, DrawContext& ctx) {
    Color color = image.EffectiveColor();
    // Leaving here also avoids asking for the texture of an image that would not be seen.
    if (color.a <= 0.001f) return;
    Turn turn = TurnOf(image);
    Rect rect = image.DrawRect();
    if (rect.width <= 0 || rect.height <= 0) return;
    // The handle is held until the function returns, which keeps the raw SDL pointer below valid.
    // Without a sprite, or when its picture cannot be loaded, it is null and the shape is filled
    // with the flat colour.
    TextureHandle texture =
        image.sprite ? ctx.Texture(image.sprite->path, image.sprite->bytes) : nullptr;
    SDL_Texture* sdlTexture = texture ? texture->handle : nullptr;
    const bool filled = image.type == ImageType::Filled;
    if (filled && image.fillMethod == FillMethod::Radial360) {
        DrawRadial(ctx, sdlTexture, rect, color, image, turn);
        return;
    }
    // A sliced image without borders or without a texture falls through to the plain rectangle.
    if (image.type == ImageType::Sliced && texture && image.sprite->HasBorder()) {
        DrawSliced(ctx, image, *texture, rect, color, turn);
        return;
    }
    // The uv rect is cut in the same proportion as the fill, so a half-filled bar shows half of
    // the picture instead of squeezing all of it.
    Rect part = filled ? image.FilledRect() : rect;
    if (part.width <= 0 || part.height <= 0) return;
    DrawRectPart(ctx, texture.get(), part, color, UvOf(part, rect), image, turn);
}

}  // namespace engine
