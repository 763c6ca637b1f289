#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Calls fn for each enabled group from the object upwards; stops after a group that
// ignores its parents, or when fn returns false.
template <typename Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        bool stop = false, done = false;
        o->ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) {
            if (done || !group.IsActiveAndEnabled()) return;
            if (!fn(group)) {
                done = true;
                return;
            }
            stop = stop || group.ignoreParentGroups;
        });
        if (done || stop) return;
    }
}

}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableOf(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        result = g.interactable;
        return result;
    });
    return result;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        result = g.blocksRaycasts;
        return result;
    });
    return result;
}

}  // namespace engine
