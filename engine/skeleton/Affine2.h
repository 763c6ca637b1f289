#pragma once
// A 2D affine transform (rotation, scale and shear, then translation), the way bones
// place their children:  x' = a x + c y + tx,  y' = b x + d y + ty.
#include <cmath>
#include <numbers>

#include "engine/ui/Geometry.h"

namespace engine {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Translate, then rotate (degrees counter-clockwise), then scale: how one bone
    // sits in its parent.
    static Affine2 FromParts(Vec2 position, float rotationDegrees, Vec2 scale) {
        float radians = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
        float cs = std::cos(radians), sn = std::sin(radians);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // This transform after `inner`: (outer * inner)(p) = outer(inner(p)).
    Affine2 operator*(const Affine2& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
};

}  // namespace engine
