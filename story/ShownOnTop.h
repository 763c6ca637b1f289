#pragma once
// Whether the player can see a tap target and reach it: it is active and what a tap
// at its centre would touch is the object itself or one of its children (no panel the
// player opened is over it). What moves the chapter on without a tap (auto-play,
// skipping) asks first, so nothing reads on under the settings or the history.
#include "engine/core/GameObject.h"

bool ShownOnTop(const engine::GameObject& _object);
