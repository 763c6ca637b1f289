/*
 * Fits a reference rect into a window and converts points both ways; both conversions flip y, so
 * each undoes the other while scale is above 0.
 */
#include "engine-sdl/Letterbox.h"

#include <algorithm>

namespace engine {

Letterbox Letterbox::Fit(float windowWidth, float windowHeight, Vec2 reference) {
    Letterbox box;
    box.reference = reference;
    box.windowWidth = windowWidth;
    box.windowHeight = windowHeight;
    if (windowWidth <= 0 || windowHeight <= 0 || reference.x <= 0 || reference.y <= 0) {
        box.scale = 0;
        return box;
    }
    box.scale = std::min(windowWidth / reference.x, windowHeight / reference.y);
    // A 1080 x 1920 reference in a 1080 x 2400 window gets scale 1, offsetX 0 and offsetY 240.
    box.offsetX = (windowWidth - reference.x * box.scale) / 2;
    box.offsetY = (windowHeight - reference.y * box.scale) / 2;
    return box;
}

Vec2 Letterbox::WindowToReference(Vec2 window) const {
    // Avoids dividing by a zero scale.
    if (scale <= 0) return {-1, -1};
    float x = (window.x - offsetX) / scale;
    float yDown = (window.y - offsetY) / scale;
    return {x, reference.y - yDown};
}

Vec2 Letterbox::ReferenceToWindow(Vec2 ref) const {
    return {offsetX + ref.x * scale, offsetY + (reference.y - ref.y) * scale};
}

}  // namespace engine
