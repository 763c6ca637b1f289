#include "scenes/gameplay/Stage.h"

#include "characters/CharacterManager.h"
#include "engine/ui/RectTransform.h"

namespace scenes {

using namespace engine;

namespace {

// The figures are drawn 1500 units tall. The anchors stand 250 units in from the
// screen's edges, and the broadest figure (Ethan, about 560 units across) must not
// touch the edge there: 0.88 keeps every figure on screen and makes them 1320 units
// tall, seven tenths of the 1920-unit screen, faces clear above the dialogue box.
constexpr float kFigureScale = 0.88f;

RectTransform* AddAnchor(GameObject& stage, std::string name, float edgeX, Vec2 offStage) {
    GameObject* anchor = stage.AddChild(std::move(name));
    RectTransform& rect = EnsureRectTransform(*anchor);
    // A point at the bottom edge; figures hang from it by their feet.
    rect.Place({edgeX, 0}, offStage, {0, 0});
    rect.pivot = {0.5f, 0};
    rect.localScale = {kFigureScale, kFigureScale};
    return &rect;
}

}  // namespace

void BuildStage(GameObject& stage, CharacterManager& characters) {
    characters.leftCharacterPos = AddAnchor(stage, "Left", 0, characters.leftOut);
    characters.rightCharacterPos = AddAnchor(stage, "Right", 1, characters.rightOut);
}

}  // namespace scenes
