#pragma once
// Lays out widget trees: for the width, then the height, first every layout
// element computes its input (children before parents), then every controller sets
// rects (parents before children; size fitters before the groups on their object).
//
// Run lays a tree out from scratch: builders and tests call it when they need rects
// at once. The UI runtime keeps a LayoutPass of its own and calls Update at the end
// of each frame, before rendering: it remembers, per canvas, which objects take part
// in layout (the groups and size fitters) and walks only those, finding them again
// only when the canvas's structure changed (GameObject::StructureVersion: an object
// or component added or removed, a move, an activation), and then walking again only
// the subtrees that changed or held something to lay out. Sizes, texts and layout
// properties are plain fields that the game writes directly, so the controllers run
// on every Update; what they read is cheap to ask for again (typed component lookups,
// the labels' measured sizes).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class LayoutPass {
  public:
    // Every canvas of the world.
    static void Run(World& world);
    // One tree (inactive parts are skipped).
    static void Run(GameObject& root);

    // The same result as Run, for every canvas of the world, reusing what it found
    // the last time for trees whose structure is unchanged.
    void Update(World& world);
    void Update(GameObject& root);
    // Forgets every remembered tree.
    void Clear() { plans.clear(); }
    // Trees whose layout objects were looked for again (not reused) so far.
    int64_t PlanCount() const { return plansBuilt; }

  private:
    // What one tree's pass calls, in order, each with what decides whether it runs.
    struct Call {
        const GameObject* object;
        const Component* component;
        const Behaviour* behaviour;     // null when the component is not one
        ILayoutElement* element;        // input calls
        ILayoutController* controller;  // layout calls
        bool Live() const;
    };
    struct Plan {
        uint64_t version = 0;
        std::vector<Call> inputs;   // children before parents
        std::vector<Call> layouts;  // parents before children
    };
    // From scratch, every object is looked at; otherwise subtrees that held nothing to
    // lay out at their current structure version are stepped over.
    static void Build(GameObject& root, Plan& plan, bool fromScratch);
    static void Execute(const Plan& plan);

    std::unordered_map<const GameObject*, Plan> plans;
    std::vector<const GameObject*> seen;
    int64_t plansBuilt = 0;
};

}  // namespace engine
