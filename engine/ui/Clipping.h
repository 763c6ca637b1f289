#pragma once
// Where enclosing masks (Mask, RectMask2D on a parent) clip an object. The
// renderer clips each graphic to ClipRectOf; hit tests refuse clipped-away points.
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/Geometry.h"

namespace engine {

// The intersection of the rects of every enabled mask above the object (its own
// mask does not clip itself), in canvas units; nullopt when nothing clips it.
std::optional<Rect> ClipRectOf(const GameObject& object);
// True when a mask above the object hides the point.
bool IsClippedAway(const GameObject& object, Vec2 point);

}  // namespace engine
