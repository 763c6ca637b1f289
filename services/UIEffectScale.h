#pragma once
// The scale the interface effects (press, pop-in) put on an object. They grow and
// shrink a widget about its centre, so a button does not creep towards its corner.
#include "engine/core/GameObject.h"

// Moves the object's pivot to the centre of its rect without moving the rect, so a
// scale keeps the centre in place. Objects without a rect transform are left alone.
void CentreEffectPivot(engine::GameObject& object);
// Scales the object's rect by `scale` on both axes.
void SetEffectScale(engine::GameObject& object, float scale);
