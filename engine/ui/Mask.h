#pragma once
// Clips the children of its object to the rect of the object (the shape of the
// graphic is not used: rect clipping covers the panels and viewports the game has).
// The object's own graphic is the mask's backdrop, drawn when showMaskGraphic.
#include "engine/core/Behaviour.h"

namespace engine {

class Mask : public Behaviour {
  public:
    bool showMaskGraphic = true;
};

}  // namespace engine
