#pragma once
// The full-screen viewer of a collected story picture or item: the picture follows a
// drag at half the finger's speed, and two fingers pinching apart or together zoom it
// between 0.75 and 3 times. On the desktop the mouse drags and the wheel zooms too.
// Each opening shows the picture centred at its own size again.
#include <optional>

#include "engine/core/Singleton.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Input.h"
#include "engine/ui/Sprite.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

class ProfileObjectDetailsManager : public engine::SceneSingleton<ProfileObjectDetailsManager> {
  public:
    static constexpr float kMinScale = 0.75f;
    static constexpr float kMaxScale = 3;
    // Finger travel is halved, so a picture never flies out from under the finger.
    static constexpr float kDragFactor = 0.5f;
    // A pinch changes the scale by 1 for every 200 canvas units the fingers move apart.
    static constexpr float kPinchUnits = 200;
    // Each step of the mouse wheel zooms by a tenth.
    static constexpr float kWheelStep = 0.1f;

    // Editor fields.
    engine::GameObject* profileObjectDetailsPanel = nullptr;
    engine::Image* ProfileObjectDetailsImage = nullptr;
    engine::RectTransform* ProfileObjectDetailsImageRT = nullptr;

    bool showingProfileObjectDetails = false;
    bool isDragging = false;
    engine::Vec2 tempProfileObjectOriginalPos;
    engine::Vec2 tempProfileObjectPos;
    engine::Vec2 tempOriginalMousPos;
    engine::Touch touchZero, touchOne;
    engine::Vec2 touchZeroPrevPos, touchOnePrevPos;
    float prevMagnitude = 0, currentMagnitude = 0, difference = 0;
    engine::Vec2 tempScale{1, 1};

    // Opens the viewer on a picture (centred, its own size) or closes it.
    void EnableProfileObjectDetailsPanel(bool _stat,
                                         const std::optional<engine::Sprite>& _showImage);
    void ButtonCloseProfileDetails() { EnableProfileObjectDetailsPanel(false, std::nullopt); }

  protected:
    void Awake() override;
    void Update() override;
    // It follows the pointer, the fingers and the wheel only, which come with input.
    engine::IdleUpdate WhenIdle() const override { return engine::IdleUpdate::Nothing; }

  private:
    void Drag(const engine::Input& input);
    void Zoom(float factor);
};
