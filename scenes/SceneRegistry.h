#pragma once
// Every scene the game can load, registered with a world in build order (the first
// one is where the game starts when no scene is asked for).
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace scenes {

// Registers the builders; returns the scene names in build order.
std::vector<std::string> RegisterScenes(engine::World& world);

}  // namespace scenes
