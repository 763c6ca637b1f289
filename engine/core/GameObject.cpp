/*
 * Keeps the scene tree, its cached lookups and the lifecycle of its behaviours in step. A change
 * is made to the tree first and the affected versions are renewed up to the root; only then do
 * callbacks run, so they see the new structure. Since callbacks may change the tree again, the
 * code after them checks the state afresh instead of relying on what it read before.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/World.h"

namespace engine {

namespace {
// Shared by every world, so a version is never handed out twice (a cache keyed by an
// object that died cannot match a new object at the same address).
std::atomic<uint64_t> lastStructureVersion{0};

uint64_t NewStructureVersion() {
    // fetch_add returns the old value, so the first version is 1 and the initial 0 of
    // nothingToLayOutAt matches no object.
    return lastStructureVersion.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

GameObject::GameObject(World& w, std::string n)
    : world(&w), name(std::move(n)), structureVersion(NewStructureVersion()) {}

GameObject::~GameObject() {
    *alive = false;
    // Emptied by hand while all members still exist: a dying child marks its parent's structure,
    // and a dying component clears `typed`, which as the last member would otherwise be gone
    // before them.
    children.clear();
    components.clear();
    if (parent) parent->MarkStructureChanged();
}

void GameObject::MarkStructureChanged() {
    for (GameObject* o = this; o; o = o->parent) o->structureVersion = NewStructureVersion();
}

void GameObject::ComponentsChanged() {
    typed.clear();
    MarkStructureChanged();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent)
        if (!o->isActive) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (isActive == value) return;
    bool wasActive = activeInHierarchy();
    isActive = value;
    MarkStructureChanged();
    bool nowActive = activeInHierarchy();
    // Under an inactive parent both states are false, so only the flag changes and no callback
    // runs.
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner = this;
    components.push_back(std::move(component));
    // Dropped before OnAttached, so a lookup made there already finds the new component.
    ComponentsChanged();
    raw->OnAttached();
    auto* behaviour = dynamic_cast<Behaviour*>(raw);
    if (!behaviour || !activeInHierarchy()) return;
    // Set before the callbacks, so an activation walk they trigger does not awaken this behaviour
    // a second time.
    behaviour->awoken = true;
    if (!behaviour->PreAwake()) {
        behaviour->suppressed = true;
        return;
    }
    behaviour->Awake();
    // Awake may have disabled the behaviour, deactivated the object or already brought about
    // OnEnable, so each condition is read again.
    if (behaviour->isEnabled && !behaviour->enabledCalled && activeInHierarchy() &&
        !behaviour->suppressed)
        world->EnableBehaviour(*behaviour);
}

void GameObject::PropagateActivation(bool activating) {
    // Callbacks may add or move objects: walk snapshots and re-check each step.
    std::vector<Component*> snapshot;
    snapshot.reserve(components.size());
    for (auto& c : components) snapshot.push_back(c.get());
    for (Component* c : snapshot) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b || c->destroyQueued) continue;
        if (activating) {
            // An earlier callback switched the object off again; the remaining behaviours wait for
            // the next activation.
            if (!activeInHierarchy()) return;
            if (!b->awoken) {
                b->awoken = true;
                if (!b->PreAwake()) {
                    b->suppressed = true;
                    continue;
                }
                b->Awake();
            }
            if (b->suppressed || !b->isEnabled || b->enabledCalled || !activeInHierarchy())
                continue;
            world->EnableBehaviour(*b);
        } else if (b->enabledCalled) {
            world->DisableBehaviour(*b);
        }
    }
    std::vector<GameObject*> kids;
    kids.reserve(children.size());
    for (auto& child : children) kids.push_back(child.get());
    for (GameObject* child : kids) {
        // Skips a child that a callback moved elsewhere, and one that is inactive itself, since
        // its subtree is off whatever happens above it.
        if (child->parent != this || !child->isActive) continue;
        if (activating && !activeInHierarchy()) return;
        child->PropagateActivation(activating);
    }
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    auto it = std::find_if(children.begin(), children.end(),
                           [&](const auto& c) { return c.get() == child; });
    if (it == children.end()) return nullptr;
    auto owned = std::move(*it);
    children.erase(it);
    owned->parent = nullptr;
    // Renews the versions of the old ancestors; the caller now owns the child and must place it.
    MarkStructureChanged();
    return owned;
}

void GameObject::SetParent(GameObject* newParent) {
    if (!newParent) newParent = &world->SceneRoot();
    if (newParent == parent) return;
    for (GameObject* p = newParent; p; p = p->parent)
        assert(p != this && "cycle in the scene tree");
    // Read before detaching, because the answer depends on the old ancestors.
    bool wasActive = activeInHierarchy();
    std::unique_ptr<GameObject> owned = parent ? parent->DetachChild(this) : nullptr;
    // An object without a parent is not moved: there is no child list to take it from.
    if (!owned) return;
    owned->parent = newParent;
    newParent->children.push_back(std::move(owned));
    MarkStructureChanged();
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

GameObject* GameObject::AddChild(std::string childName) {
    return world->CreateObject(std::move(childName), this);
}

GameObject* GameObject::Child(size_t index) const {
    return index < children.size() ? children[index].get() : nullptr;
}

int GameObject::SiblingIndex() const {
    if (!parent) return 0;
    for (size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& list = parent->children;
    int current = SiblingIndex();
    // The index is the final position, counted after the object is taken out: in A B C D, moving A
    // to 2 gives B C A D. Values outside the list go to the nearest end, so -1 means first.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto owned = std::move(list[current]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(owned));
    parent->MarkStructureChanged();
}

void GameObject::SetAsLastSibling() {
    if (parent) SetSiblingIndex(static_cast<int>(parent->children.size()) - 1);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty() && node) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/Panel//Button" finds the same object as "Panel/Button",
        // and an empty path gives this object itself.
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& child : node->children)
            if (!child->destroyQueued && child->name == part) {
                // The first child with the name wins; if the rest of the path fails below it, a
                // later child of the same name is not tried.
                next = child.get();
                break;
            }
        node = next;
    }
    return const_cast<GameObject*>(node);
}

std::string GameObject::Path() const {
    std::vector<const GameObject*> chain;
    // Stops before the object that has no parent, so the root's name is left out and its own path
    // is empty. The chain runs from this object upwards and is therefore read backwards.
    for (const GameObject* o = this; o && o->parent; o = o->parent) chain.push_back(o);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name;
    }
    return out;
}

}  // namespace engine
