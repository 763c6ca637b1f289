#include "scenes/gameplay/Stage.h"

#include "characters/CharacterManager.h"
#include "engine/ui/RectTransform.h"

namespace scenes {

using namespace engine;

namespace {

// The figures are drawn 1500 units tall; this makes them 1440, three quarters of the
// 1920-unit screen, which leaves their faces clear above the dialogue box.
constexpr float kFigureScale = 0.96f;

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
