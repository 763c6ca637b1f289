#include "engine/ui/LayoutPass.h"

#include "engine/ui/CanvasTraversal.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

namespace {

bool Participates(const GameObject& o) {
    return o.activeSelf() && !o.IsDestroyQueued();
}

template <typename T>
std::vector<T*> EnabledOn(const GameObject& o) {
    std::vector<T*> out;
    for (T* c : o.GetComponents<T>()) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b || b->enabled()) out.push_back(c);
    }
    return out;
}

void CalculateInputs(GameObject& o, int axis) {
    if (!Participates(o)) return;
    for (const auto& child : o.Children()) CalculateInputs(*child, axis);
    for (ILayoutElement* e : EnabledOn<ILayoutElement>(o)) e->CalculateLayoutInput(axis);
}

void SetLayouts(GameObject& o, int axis) {
    if (!Participates(o)) return;
    auto controllers = EnabledOn<ILayoutController>(o);
    for (ILayoutController* c : controllers)
        if (dynamic_cast<ILayoutSelfController*>(c)) c->SetLayout(axis);
    for (ILayoutController* c : controllers)
        if (!dynamic_cast<ILayoutSelfController*>(c)) c->SetLayout(axis);
    for (const auto& child : o.Children()) SetLayouts(*child, axis);
}

}  // namespace

void LayoutPass::Run(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(root, axis);
        SetLayouts(root, axis);
    }
}

void LayoutPass::Run(World& world) {
    for (Canvas* canvas : CanvasesInDrawOrder(world)) Run(canvas->Object());
}

}  // namespace engine
