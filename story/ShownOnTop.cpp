/*
 * Hit-tests the centre of the object's rectangle and climbs the parents of what was hit; the
 * object is on top when the climb meets it, and no hit at all means it is not.
 */
#include "story/ShownOnTop.h"

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

bool ShownOnTop(const engine::GameObject& _object) {
    if (!_object.activeInHierarchy()) return false;
    const engine::RectTransform* rect = engine::RectOf(_object);
    const engine::EventSystem* events = _object.GetWorld().services.events;
    // Without an event system (a tool's world) nothing can cover it.
    if (!rect || !events) return true;
    for (const engine::GameObject* hit = events->RaycastObject(rect->WorldRect().Center()); hit;
         hit = hit->Parent())
        if (hit == &_object) return true;
    return false;
}
