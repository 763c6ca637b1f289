#pragma once
// Reads a figure file (*.skel.json; the format is described in SkeletonData.h).
#include <memory>
#include <string_view>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

// The figure, with every valid entry. Each bad entry is logged as an error that names
// `sourceName` and the entry, and left out. Null (logged) only when the text is not a
// JSON object at all.
std::shared_ptr<const SkeletonData> LoadSkeletonData(std::string_view json,
                                                     std::string_view sourceName);

}  // namespace engine
