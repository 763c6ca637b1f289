/*
 * Builds the geometry of particles and trails on the CPU and hands each effect to DrawTriangles as
 * a single batch. Particles become separate turned squares sharing one texture; a trail becomes a
 * ribbon with two vertices per point, joined to the previous pair. Both work in canvas units and
 * leave mapping and group alpha to the context.
 */
#include "engine-sdl/EffectDraw.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

void DrawParticles(ParticleSystem& system, DrawContext& ctx) {
    const std::vector<Particle>& particles = system.Particles();
    if (particles.empty()) return;
    TextureHandle texture = ctx.Texture(system.texture);
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    vertices.reserve(particles.size() * 4);
    indices.reserve(particles.size() * 6);
    for (const Particle& p : particles) {
        // A skipped particle adds no vertices, so the index base below comes from vertices.size()
        // and not from the particle's position in the list.
        if (p.color.a <= 0.001f || p.size <= 0) continue;
        float half = p.size / 2;
        float radians = p.rotation * std::numbers::pi_v<float> / 180.0f;
        // Cosine and sine already carry the half size. At 90 degrees c is 0 and s is half, so the
        // bottom-left corner lands at (half, -half): a counter-clockwise turn.
        float c = std::cos(radians) * half, s = std::sin(radians) * half;
        // Corners bottom-left, bottom-right, top-right, top-left, turned by the rotation.
        const Vec2 corners[4] = {
            {-c + s, -s - c}, {c + s, s - c}, {c - s, s + c}, {-c - s, -s + c}};
        static constexpr Vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        int first = static_cast<int>(vertices.size());
        for (int i = 0; i < 4; ++i) vertices.push_back({p.position + corners[i], p.color, kUv[i]});
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(first + i);
    }
    ctx.DrawTriangles(texture ? texture->handle : nullptr, vertices, indices);
}

void DrawTrail(TrailRenderer& trail, DrawContext& ctx) {
    const std::vector<TrailPoint>& points = trail.Points();
    if (points.size() < 2) return;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    for (size_t i = 0; i < points.size(); ++i) {
        // The strip's direction at a point: towards the next point (the last looks back).
        Vec2 a = points[i > 0 ? i - 1 : 0].position;
        Vec2 b = points[i + 1 < points.size() ? i + 1 : i].position;
        Vec2 d = b - a;
        float length = d.Length();
        // Points that coincide give no direction; a fixed upward normal avoids dividing by zero.
        Vec2 normal = length > 0.0001f ? Vec2{-d.y / length, d.x / length} : Vec2{0, 1};
        Vec2 offset = normal * (points[i].width / 2);
        // Runs from 0 to 1 along the trail; the early return for fewer than two points keeps the
        // divisor above zero.
        float v = static_cast<float>(i) / static_cast<float>(points.size() - 1);
        vertices.push_back({points[i].position + offset, points[i].color, {v, 0}});
        vertices.push_back({points[i].position - offset, points[i].color, {v, 1}});
        if (i == 0) continue;
        // For i = 1, k is 2 and the triangles are 0, 1, 2 and 1, 3, 2: the previous pair joined to
        // this one.
        int k = static_cast<int>(i) * 2;
        for (int j : {k - 2, k - 1, k, k - 1, k + 1, k}) indices.push_back(j);
    }
    ctx.DrawTriangles(nullptr, vertices, indices);
}

}  // namespace engine
