#include "engine/ui/LayoutPass.h"

#include <algorithm>

#include "engine/ui/CanvasTraversal.h"

namespace engine {

namespace {

bool Participates(const GameObject& o) {
    return o.activeSelf() && !o.IsDestroyQueued();
}

}  // namespace

bool LayoutPass::Call::Live() const {
    return !object->IsDestroyQueued() && !component->IsDestroyQueued() &&
           (!behaviour || behaviour->enabled());
}

void LayoutPass::Build(GameObject& root, Plan& plan) {
    plan.inputs.clear();
    plan.layouts.clear();
    // Recursion in the tree's order: inputs after the children, layouts before them.
    auto visit = [&plan](auto& self, GameObject& o) -> void {
        if (!Participates(o)) return;
        size_t firstSelf = plan.layouts.size();
        for (const auto& owned : o.Components()) {
            Component* c = owned.get();
            const auto* b = dynamic_cast<const Behaviour*>(c);
            if (auto* controller = dynamic_cast<ILayoutController*>(c)) {
                Call call{&o, c, b, nullptr, controller};
                // Size fitters go first among the object's controllers.
                if (dynamic_cast<ILayoutSelfController*>(controller))
                    plan.layouts.insert(plan.layouts.begin() + static_cast<ptrdiff_t>(firstSelf++),
                                        call);
                else
                    plan.layouts.push_back(call);
            }
        }
        for (const auto& child : o.Children()) self(self, *child);
        for (const auto& owned : o.Components()) {
            Component* c = owned.get();
            auto* element = dynamic_cast<ILayoutElement*>(c);
            if (!element || !element->CalculatesLayoutInput()) continue;
            plan.inputs.push_back({&o, c, dynamic_cast<const Behaviour*>(c), element, nullptr});
        }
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
    Build(root, plan);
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
        Build(root, plan);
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
