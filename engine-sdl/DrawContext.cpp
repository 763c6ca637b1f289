#include "engine-sdl/DrawContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void DrawContext::DrawTriangles(SDL_Texture* texture, std::span<const DrawVertex> vertices,
                                std::span<const int> indices, bool applyGroupAlpha) const {
    if (vertices.empty()) return;
    float alpha = applyGroupAlpha ? groupAlpha : 1.0f;
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    for (const DrawVertex& v : vertices) {
        Vec2 p = ToOutput(v.position);
        out.push_back(SDL_Vertex{
            {p.x, p.y},
            {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a * alpha)},
            {v.uv.x, v.uv.y}});
    }
    SDL_RenderGeometry(sdl, texture, out.data(), static_cast<int>(out.size()),
                       indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
}

void DrawContext::DrawQuad(SDL_Texture* texture, const Vec2 (&c)[4], const Color& color,
                           Rect uv) const {
    const DrawVertex v[4] = {
        {c[0], color, {uv.x, uv.y + uv.height}},
        {c[1], color, {uv.x + uv.width, uv.y + uv.height}},
        {c[2], color, {uv.x + uv.width, uv.y}},
        {c[3], color, {uv.x, uv.y}},
    };
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, v, kIndices);
}

void DrawContext::FillRect(const Rect& r, const Color& color) const {
    const Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    DrawQuad(nullptr, corners, color);
}

}  // namespace engine
