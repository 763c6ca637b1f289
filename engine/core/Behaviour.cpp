/*
 * Turns changes of the enabled flag into OnEnable and OnDisable through the world, and hands the
 * behaviour's routines to it.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

bool Behaviour::IsActiveAndEnabled() const {
    return isEnabled && !suppressed && Object().activeInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    // Here only the flag changes; when the object is activated later, GameObject's activation walk
    // reads it and enables the behaviour then, unless PreAwake refused it.
    if (!Object().activeInHierarchy() || !awoken || suppressed) return;
    auto& world = GetWorld();
    if (value && !enabledCalled) {
        world.EnableBehaviour(*this);
    } else if (!value && enabledCalled) {
        world.DisableBehaviour(*this);
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) {
        LogWarning("Routine not started: {} is inactive", Object().Path());
        return {};
    }
    return GetWorld().StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (handle.Id()) GetWorld().StopRoutine(handle.Id());
}

void Behaviour::StopAllRoutines() {
    GetWorld().StopRoutinesOf(this);
}

}  // namespace engine
