#pragma once
// How the 1080 x 1920 reference screen sits in a window: scaled uniformly to fit,
// centred, the spare space filled with bars. Window coordinates have their origin at
// the top-left and y down (as SDL reports them); reference coordinates have y up.
#include "engine/ui/Geometry.h"

namespace engine {

struct Letterbox {
    Vec2 reference{1080, 1920};
    float windowWidth = 1080, windowHeight = 1920;
    float scale = 1;                 // window units per reference unit
    float offsetX = 0, offsetY = 0;  // top-left of the content in window units

    // The fit of `reference` into a window of the given size (sizes of 0 or less
    // answer scale 0: nothing is visible).
    static Letterbox Fit(float windowWidth, float windowHeight, Vec2 reference);

    // The content area in window units (x, y: its top-left corner).
    float ContentWidth() const { return reference.x * scale; }
    float ContentHeight() const { return reference.y * scale; }

    // A window point in reference units (y up). Points on the bars map outside the
    // reference rect, so a press there hits nothing.
    Vec2 WindowToReference(Vec2 window) const;
    // A reference point (y up) in window units (y down).
    Vec2 ReferenceToWindow(Vec2 ref) const;
};

}  // namespace engine
