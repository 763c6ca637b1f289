#pragma once
// Lays out widget trees: for the width, then the height, first every layout
// element computes its input (children before parents), then every controller sets
// rects (parents before children; size fitters before the groups on their object).
// The UI runtime runs it at the end of each frame, before rendering; builders and
// tests call it when they need rects at once.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

struct LayoutPass {
    // Every canvas of the world.
    static void Run(World& world);
    // One tree (inactive parts are skipped).
    static void Run(GameObject& root);
};

}  // namespace engine
