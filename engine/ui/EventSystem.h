#pragma once
// Routes the frame's pointer input to widgets, like touches on a phone:
//  - a press goes to the nearest pointer-down handler from the top-most graphic
//    under the finger upwards (GraphicRaycaster decides what is top-most);
//  - the nearest drag handler from that graphic upwards is the drag target; once
//    the finger moves dragThreshold units from the press, it gets begin-drag, drag
//    and end-drag, and the press is cancelled (pointer-up, no click), so a drag that
//    starts on a button in a scroll view scrolls the view;
//  - a release over the object that took the press, with no drag, clicks it;
//  - enter/exit follow the object under the pointer (fingers exit on release);
//  - a press selects the nearest select handler (or nothing), which deselects the
//    previous one (input fields lose focus this way).
#include <map>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class UiRuntime;

class EventSystem {
  public:
    explicit EventSystem(World& world, UiRuntime* runtime = nullptr);

    float dragThreshold = 10;  // canvas units

    void Process(const std::vector<PointerInput>& pointers);
    void ProcessPointer(const PointerInput& pointer);

    GameObject* currentSelectedGameObject() const { return selected.Get(); }
    // Deselects the current object (OnDeselect) and selects this one (OnSelect).
    void SetSelectedGameObject(GameObject* object);

    // The object under the pointer as last routed (null when over nothing).
    bool IsPointerOverGameObject(int pointerId = 0) const;
    // The pointer's state, or null when it was never seen.
    const PointerEventData* PointerData(int pointerId) const;
    // The top-most raycast target under a point, or null.
    GameObject* RaycastObject(Vec2 point) const;

    UiRuntime* Runtime() const { return runtime; }

  private:
    void Press(PointerEventData& data);
    void Move(PointerEventData& data);
    void Release(PointerEventData& data, bool cancelled);
    void Scroll(PointerEventData& data);
    void UpdateHover(PointerEventData& data, GameObject* now);

    World& world;
    UiRuntime* runtime;
    std::map<int, PointerEventData> pointers;
    WeakRef<GameObject> selected;
};

}  // namespace engine
