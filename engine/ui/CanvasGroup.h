#pragma once
// Fades, disables or makes touch-transparent a whole widget subtree. The effect of
// nested groups multiplies (alpha) or combines (flags) down the tree, until a group
// that ignores its parents.
#include "engine/core/Behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
  public:
    float alpha = 1;
    bool interactable = true;    // false: selectables inside do not react
    bool blocksRaycasts = true;  // false: touches pass through the subtree
    bool ignoreParentGroups = false;

    // Product of the alphas of the enabled groups on the object and its parents.
    static float AlphaOf(const GameObject& object);
    // False when any enabled group on the object or its parents is not interactable.
    static bool InteractableOf(const GameObject& object);
    // False when any enabled group on the object or its parents lets touches through.
    static bool BlocksRaycastsOf(const GameObject& object);
};

}  // namespace engine
