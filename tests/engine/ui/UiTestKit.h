#pragma once
// Small builders for widget trees in tests: a canvas, rects placed by centre and
// size in canvas units, images and buttons that count their clicks.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;

inline GameObject* MakeCanvas(World& world, const std::string& name = "Canvas",
                              int sortingOrder = 0) {
    GameObject* o = world.CreateObject(name);
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

// A rect anchored at the parent's bottom-left corner, centred on `centre`.
inline GameObject* MakeRect(GameObject* parent, const std::string& name, Vec2 centre, Vec2 size) {
    GameObject* o = parent->AddChild(name);
    RectTransform& r = EnsureRectTransform(*o);
    r.Place({0, 0}, centre, size);
    return o;
}

inline Image* MakeImage(GameObject* parent, const std::string& name, Vec2 centre, Vec2 size) {
    return MakeRect(parent, name, centre, size)->AddComponent<Image>();
}

// A button with an image, counting its clicks into *clicks.
inline Button* MakeButton(GameObject* parent, const std::string& name, Vec2 centre, Vec2 size,
                          int* clicks) {
    Image* image = MakeImage(parent, name, centre, size);
    Button* button = image->Object().AddComponent<Button>();
    button->targetGraphic = image;
    button->onClick.AddListener([clicks] { ++*clicks; });
    return button;
}

}  // namespace uitest
