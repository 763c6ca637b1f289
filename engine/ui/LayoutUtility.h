#pragma once
// The sizes a layout group sees for a rect: asked of the layout elements on its
// object (LayoutInterfaces.h), 0 when none has an opinion.
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct LayoutUtility {
    static float GetMinSize(const RectTransform& rect, int axis);
    // Never below the minimum size.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // An enabled LayoutElement (or other ignorer) takes the object out of layout.
    static bool IgnoresLayout(const GameObject& object);
};

}  // namespace engine
