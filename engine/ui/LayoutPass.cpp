#include "engine/ui/LayoutPass.h"

#include <algorithm>

#include "engine/ui/CanvasTraversal.h"

namespace engine {

namespace {

bool Participates(const GameObject& o) {
    return o.activeSelf() && !o.IsDestroyQueued();
}

template <typename T>
const Component* ComponentOf(T& typed, const Behaviour* behaviour) {
    return behaviour ? static_cast<const Component*>(behaviour)
                     : dynamic_cast<const Component*>(&typed);
}

}  // namespace

bool LayoutPass::Call::Live() const {
    return !object->IsDestroyQueued() && !component->IsDestroyQueued() &&
           (!behaviour || behaviour->enabled());
}

void LayoutPass::Build(GameObject& root, Plan& plan, bool fromScratch) {
    plan.inputs.clear();
    plan.layouts.clear();
    // Recursion in the tree's order: inputs after the children, layouts before them.
    // The object's typed component lists answer which components take part, so a
    // rebuild after an activation casts nothing it cast before.
    // A rebuild after one object changed walks only the path down to it: the subtrees
    // beside it that held nothing to lay out are stepped over (not from scratch).
    auto visit = [&plan, fromScratch](auto& self, GameObject& o) -> void {
        if (!Participates(o)) return;
        if (!fromScratch && o.nothingToLayOutAt == o.StructureVersion()) return;
        const size_t callsBefore = plan.inputs.size() + plan.layouts.size();
        // Size fitters go first among the object's controllers.
        o.ForEachComponent<ILayoutSelfController>(
            [&](ILayoutSelfController& c, const Behaviour* b) {
                plan.layouts.push_back({&o, ComponentOf(c, b), b, nullptr, &c});
            });
        o.ForEachComponent<ILayoutController>([&](ILayoutController& c, const Behaviour* b) {
            if (!dynamic_cast<ILayoutSelfController*>(&c))
                plan.layouts.push_back({&o, ComponentOf(c, b), b, nullptr, &c});
        });
        for (const auto& child : o.Children()) self(self, *child);
        o.ForEachComponent<ILayoutElement>([&](ILayoutElement& e, const Behaviour* b) {
            if (e.CalculatesLayoutInput())
                plan.inputs.push_back({&o, ComponentOf(e, b), b, &e, nullptr});
        });
        if (plan.inputs.size() + plan.layouts.size() == callsBefore)
            o.nothingToLayOutAt = o.StructureVersion();
    };
    visit(visit, root);
    plan.version = root.StructureVersion();
}

void LayoutPass::Execute(const Plan& plan) {
    for (int axis = 0; axis < 2; ++axis) {
        for (const Call& call : plan.inputs)
            if (call.Live()) call.element->CalculateLayoutInput(axis);
        for (const Call& call : plan.layouts)
            if (call.Live()) call.controller->SetLayout(axis);
    }
}

void LayoutPass::Run(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    Plan plan;
    Build(root, plan, true);
    Execute(plan);
}

void LayoutPass::Run(World& world) {
    for (Canvas* canvas : CanvasesInDrawOrder(world)) Run(canvas->Object());
}

void LayoutPass::Update(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    Plan& plan = plans[&root];
    // Versions are never reused, so a plan cannot match a new object at an old address.
    if (plan.version != root.StructureVersion()) {
        Build(root, plan, false);
        ++plansBuilt;
    }
    Execute(plan);
}

void LayoutPass::Update(World& world) {
    seen.clear();
    for (Canvas* canvas : CanvasesInDrawOrder(world)) {
        Update(canvas->Object());
        seen.push_back(&canvas->Object());
    }
    // Canvases that went away (or were hidden) are found again when they come back.
    if (plans.size() > seen.size())
        std::erase_if(plans, [&](const auto& entry) {
            return std::find(seen.begin(), seen.end(), entry.first) == seen.end();
        });
}

}  // namespace engine
