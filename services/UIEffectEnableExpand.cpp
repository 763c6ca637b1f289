/*
 * Drives a pop-in by writing the target's scale once per frame from a routine. Awake centres the
 * pivot first, because the scale works about it. OnEnable and the routine share isExpanding, which
 * lets one pop run at a time.
 */
#include "services/UIEffectEnableExpand.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "services/UIEffectScale.h"

engine::GameObject& UIEffectEnableExpand::Target() {
    return targetObject ? *targetObject : Object();
}

void UIEffectEnableExpand::Awake() {
    CentreEffectPivot(Target());
}

void UIEffectEnableExpand::OnEnable() {
    if (!isExpanding) StartRoutine(IEExpand());
}

void UIEffectEnableExpand::OnDisable() {
    // Disabling stops the routine.
    isExpanding = false;
}

engine::Routine UIEffectEnableExpand::IEExpand() {
    isExpanding = true;
    SetEffectScale(Target(), 0);
    if (delaySecond > 0) co_await engine::WaitRealSeconds(delaySecond);
    const engine::Clock& clock = GetWorld().clock;
    float timer = 0;
    const float half = totalDuration * 0.5f;
    while (timer < half) {
        SetEffectScale(Target(),
                       minScale + std::clamp(timer / half, 0.0f, 1.0f) * (maxScale - minScale));
        timer += clock.unscaledDeltaTime;
        co_await engine::NextFrame();
    }
    // The second stage runs on the same timer: with the defaults it starts at 1.025.
    while (timer < totalDuration) {
        SetEffectScale(Target(),
                       maxScale + std::clamp(timer / totalDuration, 0.0f, 1.0f) * (1 - maxScale));
        timer += clock.unscaledDeltaTime;
        co_await engine::NextFrame();
    }
    // The loop ends without drawing its last step, so this lands the scale on exactly 1.
    SetEffectScale(Target(), 1);
    isExpanding = false;
}
