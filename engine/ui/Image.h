#pragma once
// A picture (or, without a sprite, a flat colour rectangle) filling its rect.
// Sliced draws the sprite nine-sliced by its borders; Filled draws a part of it by
// fillAmount (progress bars, radial timers).
#include <optional>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic, public ILayoutElement {
  public:
    std::optional<Sprite> sprite;  // none: a flat colour rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: where the sweep starts: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;  // 0..1
    bool fillClockwise = true;
    bool preserveAspect = false;  // Simple and Filled: fit the picture's aspect inside the rect

    // Sizes the rect to the sprite's pixel size (no-op when unknown).
    void SetNativeSize();
    // The canvas rect the picture covers: the rect, reduced to the sprite's aspect
    // (placed by the pivot) when preserveAspect and the size is known.
    Rect DrawRect() const;
    // Horizontal and Vertical fills: the visible part of DrawRect (the whole rect
    // for other types). Radial fills are drawn from the fill fields.
    Rect FilledRect() const;

    // Layout: the sprite's pixel size is the preferred size.
    float MinSize(int) const override { return 0; }
    float PreferredSize(int axis) const override { return sprite ? sprite->pixelSize[axis] : 0; }
};

}  // namespace engine
