#pragma once
// A picture as widgets refer to it: its path under the content folder and the
// borders that stay unscaled when it is drawn nine-sliced.
#include <memory>
#include <string>

#include "engine/ui/Geometry.h"

namespace engine {

struct Sprite {
    std::string path;                // relative to the content folder ("UI/panel_light.png")
    float border[4] = {0, 0, 0, 0};  // left, bottom, right, top, in pixels of the picture
    Vec2 pixelSize;                  // 0 when unknown
    // The encoded picture (PNG, JPEG) when it comes from memory, a downloaded picture
    // held by the asset catalogue: drawn instead of the file at `path`, which then only
    // names it. Shared, so an image keeps showing it after the load is released.
    std::shared_ptr<const std::string> bytes = nullptr;

    bool HasBorder() const {
        return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0;
    }
    bool operator==(const Sprite& o) const {
        return path == o.path && bytes == o.bytes && border[0] == o.border[0] &&
               border[1] == o.border[1] && border[2] == o.border[2] && border[3] == o.border[3] &&
               pixelSize == o.pixelSize;
    }
};

}  // namespace engine
