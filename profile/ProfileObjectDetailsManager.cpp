/*
 * Shows one picture in a panel and moves and scales it from input polled each frame. Opening
 * resets position, scale and drag state, and until then Update returns at once. While the panel is
 * open, Update passes the input to Drag first and then turns a two-finger pinch or a wheel step
 * into a factor for Zoom. Both write straight to the picture's rect, so the next frame starts from
 * what is on screen.
 */
#include "profile/ProfileObjectDetailsManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void ProfileObjectDetailsManager::Awake() {
    if (profileObjectDetailsPanel) profileObjectDetailsPanel->SetActive(false);
}

// Closing ignores the picture argument and leaves the old sprite in place. Clearing isDragging
// both ways means a drag cut short by closing cannot resume at the next opening; a new press has
// to start it.
void ProfileObjectDetailsManager::EnableProfileObjectDetailsPanel(
    bool _stat, const std::optional<engine::Sprite>& _showImage) {
    if (!_stat) {
        showingProfileObjectDetails = false;
        isDragging = false;
        if (profileObjectDetailsPanel) profileObjectDetailsPanel->SetActive(false);
        return;
    }
    showingProfileObjectDetails = true;
    if (ProfileObjectDetailsImage) ProfileObjectDetailsImage->sprite = _showImage;
    if (ProfileObjectDetailsImageRT) {
        ProfileObjectDetailsImageRT->anchoredPosition = {0, 0};
        ProfileObjectDetailsImageRT->localScale = {1, 1};
    }
    tempScale = {1, 1};
    isDragging = false;
    if (profileObjectDetailsPanel) profileObjectDetailsPanel->SetActive(true);
}

void ProfileObjectDetailsManager::Update() {
    // Drag and Zoom use the rect without checking it, so this test has to stay ahead of them.
    if (!showingProfileObjectDetails || !ProfileObjectDetailsImageRT) return;
    const engine::Input* input = GetWorld().services.input;
    if (!input) return;
    Drag(*input);

    if (input->TouchCount() == 2) {
        touchZero = input->Touches()[0];
        touchOne = input->Touches()[1];
        touchZeroPrevPos = touchZero.position - touchZero.deltaPosition;
        touchOnePrevPos = touchOne.position - touchOne.deltaPosition;
        prevMagnitude = (touchZeroPrevPos - touchOnePrevPos).Length();
        currentMagnitude = (touchZero.position - touchOne.position).Length();
        difference = currentMagnitude - prevMagnitude;
        // The factor multiplies the current scale: fingers going from 300 to 320 units apart give
        // 20 / 200 + 1 = 1.1.
        Zoom(difference / kPinchUnits + 1);
    }
    if (const float steps = input->ScrollDelta().y; steps != 0) Zoom(1 + steps * kWheelStep);
}

void ProfileObjectDetailsManager::Drag(const engine::Input& input) {
    if (input.GetMouseButtonDown()) {
        isDragging = true;
        tempProfileObjectOriginalPos = ProfileObjectDetailsImageRT->anchoredPosition;
        tempOriginalMousPos = input.MousePosition();
    }
    if (input.GetMouseButtonUp()) {
        isDragging = false;
        return;
    }
    if (!isDragging) return;
    // Measured from where the press began, not added up frame by frame: a pointer 100 units right
    // of its start puts the picture 50 units right of its own.
    tempProfileObjectPos =
        tempProfileObjectOriginalPos + (input.MousePosition() - tempOriginalMousPos) * kDragFactor;
    ProfileObjectDetailsImageRT->anchoredPosition = tempProfileObjectPos;
}

void ProfileObjectDetailsManager::Zoom(float factor) {
    // A wheel turned hard the other way, or fingers crossing, must not flip the picture.
    factor = std::max(factor, 0.0f);
    const engine::Vec2 scale = ProfileObjectDetailsImageRT->localScale;
    tempScale = {std::clamp(scale.x * factor, kMinScale, kMaxScale),
                 std::clamp(scale.y * factor, kMinScale, kMaxScale)};
    ProfileObjectDetailsImageRT->localScale = tempScale;
}
