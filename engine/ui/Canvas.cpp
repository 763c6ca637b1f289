/*
 * Tells root canvases from nested ones by walking up the parents, and ensures a RectTransform once
 * attached.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Canvas::IsRootCanvas() const {
    for (const GameObject* o = Object().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnAttached() {
    EnsureRectTransform(Object());
}

}  // namespace engine
