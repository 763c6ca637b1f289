#pragma once
// A named node of the scene tree: an active flag, a parent, children and components.
// The parent owns its children; the world owns the roots.
#include <cstdint>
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

namespace detail {
// One address per component type: the key of its lookups (no type names compared).
template <typename T>
inline constexpr char kComponentTypeKey = 0;
}  // namespace detail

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
    // Component lookups by type cost one dynamic_cast per component the first time a
    // type is asked for on this object; the answer is kept until a component is
    // added or removed, so lookups in every frame compare no type names.
    template <typename T>
    T* GetComponent() const {
        for (const TypedRef& r : Typed<T>())
            if (!r.component->destroyQueued) return static_cast<T*>(r.typed);
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const TypedRef& r : Typed<T>())
            if (!r.component->destroyQueued) out.push_back(static_cast<T*>(r.typed));
        return out;
    }
    // Calls fn(T&) for each component of type T in order, without building a list;
    // fn(T&, const Behaviour*) also gets the component as a behaviour (null when it is
    // not one). fn may add or remove components: the list is looked up at each step.
    template <typename T, typename Fn>
    void ForEachComponent(Fn&& fn) const {
        for (size_t i = 0;; ++i) {
            const std::vector<TypedRef>& refs = Typed<T>();
            if (i >= refs.size()) return;
            const TypedRef& r = refs[i];
            if (r.component->destroyQueued) continue;
            if constexpr (std::is_invocable_v<Fn&, T&, const Behaviour*>)
                fn(*static_cast<T*>(r.typed), r.behaviour);
            else
                fn(*static_cast<T*>(r.typed));
        }
    }
    // Depth-first, this object first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        return FindInChildren<T>(includeInactive);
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

    // Changes (to a value never used before) whenever this object or one below it
    // gains or loses a child or a component, is moved, reordered or activated or
    // deactivated. Caches of a subtree's structure (the layout pass's list of the
    // objects it lays out) stay valid while it is unchanged. Destroy marks only
    // raise IsDestroyQueued until the object is really removed.
    uint64_t StructureVersion() const { return structureVersion; }

  private:
    friend class World;
    friend class Behaviour;
    friend class Component;
    friend class LayoutPass;

    struct TypedRef {
        Component* component;
        void* typed;                 // the same component as T*
        const Behaviour* behaviour;  // and as a behaviour, or null
    };
    struct TypedList {
        const void* key;
        std::vector<TypedRef> refs;
    };
    template <typename T>
    static const void* TypeKey() {
        return &detail::kComponentTypeKey<std::remove_cv_t<T>>;
    }
    template <typename T>
    const std::vector<TypedRef>& Typed() const {
        const void* key = TypeKey<T>();
        for (const TypedList& list : typed)
            if (list.key == key) return list.refs;
        TypedList list{key, {}};
        for (const auto& c : components)
            if (T* t = dynamic_cast<T*>(c.get()))
                list.refs.push_back({c.get(), t, dynamic_cast<const Behaviour*>(c.get())});
        typed.push_back(std::move(list));
        return typed.back().refs;
    }
    // A component was added or removed: typed lists are rebuilt on the next lookup.
    void ComponentsChanged();
    // Gives this object and every ancestor a new structure version.
    void MarkStructureChanged();

    void Attach(std::unique_ptr<Component> component);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        CollectBelow<T>(out, includeInactive);
    }
    // Below an object that is active in the hierarchy, a child is when it is active itself.
    template <typename T>
    void CollectBelow(std::vector<T*>& out, bool includeInactive) const {
        for (const TypedRef& r : Typed<T>())
            if (!r.component->destroyQueued) out.push_back(static_cast<T*>(r.typed));
        for (const auto& child : children)
            if (includeInactive || child->isActive) child->CollectBelow<T>(out, includeInactive);
    }
    template <typename T>
    T* FindInChildren(bool includeInactive) const {
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children)
            if (includeInactive || child->isActive)
                if (auto* t = child->FindInChildren<T>(includeInactive)) return t;
        return nullptr;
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
    uint64_t structureVersion;
    // The structure version at which the layout pass last found nothing below this
    // object to lay out (no group, no size fitter): while the version is unchanged
    // the pass steps over the whole subtree. Only the structure decides what takes
    // part, and destroy marks can only take parts away.
    mutable uint64_t nothingToLayOutAt = 0;
    mutable std::vector<TypedList> typed;  // by type, in component order
};

// An object-tree factory. Instantiate builds the tree hidden, then attaches it to the
// parent so every Awake sees the finished tree.
using Template = std::function<void(GameObject& root)>;

}  // namespace engine
