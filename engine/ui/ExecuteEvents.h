#pragma once
// Sending an event to the handlers of an object or of its nearest parent that has
// one. A handler is a component implementing the hook interface (EventHandlers.h),
// on an object active in the hierarchy; a Behaviour must also be enabled.
//
// A component that wants to pass an event on (a horizontal pager inside a vertical
// list hands vertical drags to the list) calls ExecuteOnParent from its own hook:
//
//   void OnDrag(PointerEventData& e) override {
//       if (passing) ExecuteEvents::ExecuteOnParent<IDragHandler>(*this,
//           [&](IDragHandler& h) { h.OnDrag(e); });
//   }
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

struct ExecuteEvents {
    template <typename Handler>
    static std::vector<Handler*> HandlersOn(const GameObject* object) {
        std::vector<Handler*> out;
        if (!object || object->IsDestroyQueued() || !object->activeInHierarchy()) return out;
        for (Handler* h : object->GetComponents<Handler>()) {
            auto* behaviour = dynamic_cast<Behaviour*>(h);
            if (behaviour && !behaviour->IsActiveAndEnabled()) continue;
            out.push_back(h);
        }
        return out;
    }

    template <typename Handler>
    static bool CanHandle(const GameObject* object) {
        return !HandlersOn<Handler>(object).empty();
    }

    // The object itself or its nearest parent that can handle the event, or null.
    template <typename Handler>
    static GameObject* GetEventHandler(GameObject* object) {
        for (GameObject* o = object; o; o = o->Parent())
            if (CanHandle<Handler>(o)) return o;
        return nullptr;
    }

    // Calls fn on every handler of the object; true when there was one.
    template <typename Handler, typename Fn>
    static bool Execute(GameObject* object, Fn&& fn) {
        auto handlers = HandlersOn<Handler>(object);
        for (Handler* h : handlers) fn(*h);
        return !handlers.empty();
    }

    // Sends to GetEventHandler(object); returns the object that took it, or null.
    template <typename Handler, typename Fn>
    static GameObject* ExecuteHierarchy(GameObject* object, Fn&& fn) {
        GameObject* target = GetEventHandler<Handler>(object);
        if (target) Execute<Handler>(target, fn);
        return target;
    }

    // The nearest handler strictly above the component's own object.
    template <typename Handler>
    static GameObject* GetNextEventHandler(const Component& from) {
        return GetEventHandler<Handler>(from.Object().Parent());
    }

    // Passes an event on to the next handler above the component; returns it or null.
    template <typename Handler, typename Fn>
    static GameObject* ExecuteOnParent(const Component& from, Fn&& fn) {
        return ExecuteHierarchy<Handler>(from.Object().Parent(), fn);
    }
};

}  // namespace engine
