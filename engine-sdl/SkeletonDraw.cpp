#include "engine-sdl/SkeletonDraw.h"

namespace engine {

void DrawSkeleton(SkeletonAnimation& figure, DrawContext& ctx) {
    static constexpr Vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (const SkeletonDrawItem& item : figure.DrawItems()) {
        TextureHandle texture = ctx.Texture(item.picturePath, item.pictureBytes);
        if (!texture) continue;  // logged once by the picture cache
        DrawVertex vertices[4];
        for (int i = 0; i < 4; ++i) vertices[i] = {item.corners[i], item.color, kUv[i]};
        // DrawItems already carries the canvas groups' alpha in its colours.
        ctx.DrawTriangles(texture->handle, vertices, kQuad, false);
    }
}

}  // namespace engine
