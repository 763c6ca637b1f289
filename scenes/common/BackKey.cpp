/*
 * Turns Escape into the press of at most one button. A handler in the world's input phase gathers
 * the root canvases afresh for each key press and searches them from the last drawn to the first,
 * so no pointers are kept between frames.
 */
#include "scenes/common/BackKey.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace scenes {

using namespace engine;

namespace {

bool IsBackButtonName(std::string_view name) {
    return std::find(kBackButtonNames.begin(), kBackButtonNames.end(), name) !=
           kBackButtonNames.end();
}

// The raycast may hit a child of the button, such as its label, so the walk goes up the parents
// until it meets the button. Anything else on top of the centre leads up another branch and gives
// false.
bool TapWouldReach(const EventSystem& events, const Button& button) {
    const RectTransform* rect = RectOf(button.Object());
    if (!rect || !button.IsInteractable()) return false;
    for (const GameObject* hit = events.RaycastObject(rect->WorldRect().Center()); hit;
         hit = hit->Parent())
        if (hit == &button.Object()) return true;
    return false;
}

// The root canvases in the order they are drawn (scene ones before persistent ones
// of the same order).
std::vector<Canvas*> CanvasesInDrawOrder(World& world) {
    std::vector<Canvas*> canvases;
    for (GameObject* root : {&world.SceneRoot(), &world.PersistentRoot()})
        for (Canvas* c : root->GetComponentsInChildren<Canvas>())
            if (c->IsRootCanvas()) canvases.push_back(c);
    // Must be stable: canvases of equal order keep the scene-then-persistent order they were
    // gathered in, which decides whose button wins.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

void OnFrame(World& world) {
    const Input* input = world.services.input;
    const EventSystem* events = world.services.events;
    if (!input || !events || !input->GetKeyDown(Key::Escape)) return;
    GameObject* selected = events->currentSelectedGameObject();
    auto* field = selected ? selected->GetComponent<InputField>() : nullptr;
    if (field && field->isFocused()) return;
    std::vector<Canvas*> canvases = CanvasesInDrawOrder(world);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        std::vector<Button*> buttons = (*c)->Object().GetComponentsInChildren<Button>();
        for (auto b = buttons.rbegin(); b != buttons.rend(); ++b) {
            if (!IsBackButtonName((*b)->Object().Name()) || !TapWouldReach(*events, **b)) continue;
            (*b)->Press();
            // One key closes one layer. The press may also change the objects that the gathered
            // pointers refer to, so the search must not go on.
            return;
        }
    }
}

}  // namespace

// A second call would add a second handler, and one key could then close two panels.
void InstallBackKey(World& world) {
    world.AddSystem(FramePhase::Input, [&world] { OnFrame(world); });
}

}  // namespace scenes
