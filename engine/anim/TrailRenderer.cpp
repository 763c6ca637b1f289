/*
 * Keeps a list of recent positions of a moving object, each with an age that sets its width and
 * colour. Each tick ages the points, removes the expired ones, records the current position if it
 * is far enough from the newest point, and then shades what is left. Points are appended at the
 * back, so the list stays oldest first.
 */
#include "engine/anim/TrailRenderer.h"

#include <algorithm>

#include "engine/core/FrameNeeds.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void TrailRenderer::OnEnable() {
    AnimRuntime::Of(GetWorld()).Register(AnimRuntime::Stage::Trails, this);
}

void TrailRenderer::OnDisable() {
    if (AnimRuntime* runtime = AnimRuntime::Find(GetWorld())) runtime->Unregister(this);
}

Vec2 TrailRenderer::CurrentPosition() const {
    if (auto* rect = Object().GetComponent<RectTransform>()) return rect->WorldPosition();
    return {0, 0};
}

void TrailRenderer::Shade(TrailPoint& point) const {
    // A time of 0 or less counts as fully aged, which also avoids dividing by zero.
    float t = time > 0 ? std::clamp(point.age / time, 0.0f, 1.0f) : 1.0f;
    point.width = startWidth + (endWidth - startWidth) * t;
    point.color = Lerp(startColor, endColor, t);
}

void TrailRenderer::ReportNeeds(FrameNeeds& needs) const {
    if (emitting || !points.empty()) needs.look.Next();
}

void TrailRenderer::AnimTick(const Clock& clock) {
    float dt = FrameDelta(clock, useUnscaledTime ? AnimTime::Unscaled : AnimTime::Scaled);
    for (TrailPoint& p : points) p.age += dt;
    std::erase_if(points, [this](const TrailPoint& p) { return p.age >= time; });

    if (emitting) {
        Vec2 here = CurrentPosition();
        // The empty test must come first, because back() needs a point.
        if (points.empty() || (here - points.back().position).Length() >= minVertexDistance)
            points.push_back({here, 0, startWidth, startColor});
    }
    for (TrailPoint& p : points) Shade(p);
}

}  // namespace engine
