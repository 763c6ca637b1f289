#pragma once
// The object template of a figure: a rect transform sized to the figure (pivot at the
// figure's origin) carrying a SkeletonAnimation. What the remote catalogue hands out
// for a character number; callers instantiate it under their anchor.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

Template SkeletonTemplate(std::shared_ptr<const SkeletonData> data);

}  // namespace engine
