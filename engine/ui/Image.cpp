/*
 * Works out which part of the canvas a picture covers. DrawRect fits the sprite's aspect into the
 * rect, and FilledRect cuts that result down by the fill amount, so a bar follows the fitted
 * picture.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::SetNativeSize() {
    if (!sprite || sprite->pixelSize.x <= 0 || sprite->pixelSize.y <= 0) return;
    RectTransform& r = rectTransform();
    r.SetSizeWithCurrentAnchors(0, sprite->pixelSize.x);
    r.SetSizeWithCurrentAnchors(1, sprite->pixelSize.y);
}

Rect Image::DrawRect() const {
    Rect rect = WorldRect();
    bool keepsAspect = preserveAspect && type != ImageType::Sliced && sprite &&
                       sprite->pixelSize.x > 0 && sprite->pixelSize.y > 0;
    if (!keepsAspect || rect.width <= 0 || rect.height <= 0) return rect;
    float spriteRatio = sprite->pixelSize.x / sprite->pixelSize.y;
    float rectRatio = rect.width / rect.height;
    Vec2 pivot = rectTransform().pivot;
    // The sprite is wider than the rect, so width limits it: 200 x 100 in a 100 x 100 rect becomes
    // 50 high, and a pivot of 0.5 moves it up by 25.
    if (spriteRatio > rectRatio) {
        float h = rect.width / spriteRatio;
        rect.y += (rect.height - h) * pivot.y;
        rect.height = h;
    } else {
        float w = rect.height * spriteRatio;
        rect.x += (rect.width - w) * pivot.x;
        rect.width = w;
    }
    return rect;
}

Rect Image::FilledRect() const {
    Rect rect = DrawRect();
    if (type != ImageType::Filled || fillMethod == FillMethod::Radial360) return rect;
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod == FillMethod::Horizontal) {
        float w = rect.width * amount;
        // Origin 1 keeps the right edge fixed: a quarter of 200 is 50 wide and starts at 150.
        if (fillOrigin == 1) rect.x += rect.width - w;
        rect.width = w;
    } else {
        float h = rect.height * amount;
        if (fillOrigin == 1) rect.y += rect.height - h;
        rect.height = h;
    }
    return rect;
}

}  // namespace engine
