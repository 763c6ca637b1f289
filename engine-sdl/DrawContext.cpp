/*
 * Turns shapes given in canvas units into SDL triangle batches. A rectangle becomes a quad, a quad
 * becomes two triangles, and both end in DrawTriangles, which maps positions to output pixels and
 * folds the group alpha into the vertex colours. From there a batch is drawn at once or, while a
 * recording is set, appended to the recording's vertex and index arrays. Replay later issues the
 * recorded calls from those arrays in the order they were made.
 */
#include "engine-sdl/DrawContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
// Vertices are compared byte for byte.
static_assert(sizeof(SDL_Vertex) == 5 * 4, "SDL_Vertex has no padding");

void Geometry(SDL_Renderer* sdl, SDL_Texture* texture, const SDL_Vertex* vertices,
              size_t vertexCount, const int* indices, size_t indexCount) {
    // With no indices SDL takes the vertices three by three, which it is told by a null pointer.
    SDL_RenderGeometry(sdl, texture, vertices, static_cast<int>(vertexCount),
                       indexCount ? indices : nullptr, static_cast<int>(indexCount));
}

}  // namespace

// Defined here because destroying or moving the vertex vector needs SDL_Vertex complete, and the
// header only declares it.
DrawRecording::DrawRecording() = default;
DrawRecording::~DrawRecording() = default;
DrawRecording::DrawRecording(DrawRecording&&) noexcept = default;
DrawRecording& DrawRecording::operator=(DrawRecording&&) noexcept = default;

bool DrawRecording::operator==(const DrawRecording& o) const {
    return batches == o.batches && indices == o.indices && vertices.size() == o.vertices.size() &&
           (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(),
                                            vertices.size() * sizeof(SDL_Vertex)) == 0);
}

void DrawRecording::Replay(SDL_Renderer* sdl) const {
    // Indices count from their own batch's first vertex, so the vertex pointer is moved and the
    // indices stay as given.
    for (const Batch& b : batches)
        Geometry(sdl, b.texture, vertices.data() + b.firstVertex, b.vertexCount,
                 indices.data() + b.firstIndex, b.indexCount);
}

void DrawContext::DrawTriangles(SDL_Texture* texture, std::span<const DrawVertex> vertices,
                                std::span<const int> indices, bool applyGroupAlpha) const {
    if (vertices.empty()) return;
    float alpha = applyGroupAlpha ? groupAlpha : 1.0f;
    std::vector<SDL_Vertex> local;
    std::vector<SDL_Vertex>& out = recording ? recording->vertices : local;
    size_t first = out.size();
    out.reserve(first + vertices.size());
    for (const DrawVertex& v : vertices) {
        Vec2 p = ToOutput(v.position);
        out.push_back(SDL_Vertex{
            {p.x, p.y},
            {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a * alpha)},
            {v.uv.x, v.uv.y}});
    }
    if (!recording) {
        Geometry(sdl, texture, out.data(), out.size(), indices.data(), indices.size());
        return;
    }
    // Noted before the indices are appended: indices.size() is still the batch's first index here,
    // just as `first` was read before the vertices went in.
    recording->batches.push_back(
        {texture, first, vertices.size(), recording->indices.size(), indices.size()});
    recording->indices.insert(recording->indices.end(), indices.begin(), indices.end());
}

void DrawContext::DrawQuad(SDL_Texture* texture, const Vec2 (&c)[4], const Color& color,
                           Rect uv) const {
    // v runs down, so the bottom corners take the larger v.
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
