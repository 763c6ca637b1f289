/*
 * Clears the shared alive flag on destruction and has the owner drop cached lookups.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() {
    *alive = false;
    if (owner) owner->ComponentsChanged();
}

World& Component::GetWorld() const {
    return owner->GetWorld();
}

}  // namespace engine
