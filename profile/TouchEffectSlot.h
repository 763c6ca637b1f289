#pragma once
// One entry of the touch-effect page: the effect's picture, name and price, and its
// buttons. Not owned: preview (shows it under the finger until the page closes) and
// buy (interactive when the gems cover the price). Owned: apply (not interactive for
// the equipped effect, which reads "In use").
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class TouchEffectSlot : public engine::Behaviour {
  public:
    // Editor fields.
    engine::Text* touchEffectName = nullptr;
    engine::Text* touchEffectCost = nullptr;
    engine::GameObject* costObj = nullptr;  // the price, shown while not owned
    engine::Image* touchEffectIcon = nullptr;
    engine::Button* previewButton = nullptr;
    engine::Button* purchaseButton = nullptr;
    engine::Button* applyButton = nullptr;
    engine::Text* applyButtonText = nullptr;

    int32_t touchEffectID = 0;

    void AssignTouchEffectSlotData(int32_t _touchEffectID);
    void RefreshSlotData() { AssignTouchEffectSlotData(touchEffectID); }
    void ButtonPreview();
    void ButtonPurchase();
    void ButtonApply();
};
