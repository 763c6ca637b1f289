#pragma once
// Records where its object has been, for a ribbon behind a moving widget (a star
// flying to the counter). While `emitting`, each frame's Animate phase adds the
// object's WorldPosition when it moved at least minVertexDistance from the last
// point; points expire `time` seconds after they were added. The renderer reads
// Points() and joins them, oldest first, into a strip.
#include <string>
#include <vector>

#include "engine/anim/AnimRuntime.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Geometry.h"

namespace engine {

struct TrailPoint {
    Vec2 position;    // canvas coordinates
    float age = 0;    // seconds since it was added
    float width = 1;  // from startWidth (new) to endWidth (about to expire)
    Color color;      // from startColor (new) to endColor
};

class TrailRenderer : public Behaviour, public AnimClient {
  public:
    bool emitting = true;
    float time = 0.5f;               // seconds a point lives
    float minVertexDistance = 0.1f;  // canvas units between recorded points
    float startWidth = 10;
    float endWidth = 0;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);
    bool useUnscaledTime = false;

    void Clear() { points.clear(); }
    // Oldest first; width and colour follow each point's age.
    const std::vector<TrailPoint>& Points() const { return points; }

    void AnimTick(const Clock& clock) override;
    // Its points only show: a look need while it records or has points.
    void ReportNeeds(FrameNeeds& needs) const override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Vec2 CurrentPosition() const;
    void Shade(TrailPoint& point) const;

    std::vector<TrailPoint> points;
};

}  // namespace engine
