#pragma once
// Base of everything that can be attached to a GameObject.
#include <memory>

namespace engine {

class GameObject;
class World;

class Component {
  public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& Object() const { return *owner; }
    World& GetWorld() const;
    // False once the component was destroyed (or its object); see WeakRef.
    const std::shared_ptr<bool>& AliveToken() const { return alive; }
    // Destroy was called on it (or its object); it goes at the end of the frame.
    bool IsDestroyQueued() const { return destroyQueued; }

  protected:
    Component() = default;
    // Called right after the component is attached, before anything else sees it.
    virtual void OnAttached() {}

  private:
    friend class GameObject;
    friend class World;
    GameObject* owner = nullptr;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool destroyQueued = false;
};

}  // namespace engine
