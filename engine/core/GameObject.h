#pragma once
// A named node of the scene tree: an active flag, a parent, children and components.
// The parent owns its children; the world owns the roots.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"

namespace engine {

class World;

class GameObject {
  public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    World& GetWorld() const { return *world; }

    bool activeSelf() const { return isActive; }
    bool activeInHierarchy() const;
    // Cascades OnEnable/OnDisable to every behaviour below that changes state.
    void SetActive(bool value);

    GameObject* Parent() const { return parent; }
    // Moves this object under another parent (nullptr: the active scene's root).
    void SetParent(GameObject* newParent);
    // Creates a child; awoken at once when this object is active in the hierarchy.
    GameObject* AddChild(std::string childName);
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    size_t ChildCount() const { return children.size(); }
    GameObject* Child(size_t index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Finds a descendant by a "/"-separated path of names ("Panel/Button").
    GameObject* Find(std::string_view path) const;
    // Path from the scene root, names joined by "/".
    std::string Path() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued) out.push_back(t);
        return out;
    }
    // Depth-first, this object first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    const std::shared_ptr<bool>& AliveToken() const { return alive; }
    bool IsDestroyQueued() const { return destroyQueued; }

  private:
    friend class World;
    friend class Behaviour;

    void Attach(std::unique_ptr<Component> component);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children) child->CollectInChildren<T>(out, includeInactive);
    }
    // Lifecycle walks; `activating` runs Awake/OnEnable, otherwise OnDisable.
    void PropagateActivation(bool activating);
    std::unique_ptr<GameObject> DetachChild(GameObject* child);

    World* world;
    std::string name;
    bool isActive = true;
    bool destroyQueued = false;
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// An object-tree factory. Instantiate builds the tree hidden, then attaches it to the
// parent so every Awake sees the finished tree.
using Template = std::function<void(GameObject& root)>;

}  // namespace engine
