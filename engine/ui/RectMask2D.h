#pragma once
// Clips the children of its object to the object's rect, without needing a graphic
// (scroll view viewports use it).
#include "engine/core/Behaviour.h"

namespace engine {

class RectMask2D : public Behaviour {};

}  // namespace engine
