#pragma once
// The root of a widget tree. Its rect is the whole reference screen; canvases are
// drawn in ascending sortingOrder (ties: scene canvases in hierarchy order, then the
// persistent ones), so an overlay canvas uses a higher order. A Canvas below another
// canvas is drawn as part of that canvas (nested sorting is not supported).
#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"

namespace engine {

inline constexpr Vec2 kReferenceResolution{1080, 1920};

class Canvas : public Component {
  public:
    Vec2 referenceResolution = kReferenceResolution;
    int sortingOrder = 0;

    // True when no ancestor has a Canvas (only root canvases sort and draw).
    bool IsRootCanvas() const;

  protected:
    void OnAttached() override;
};

}  // namespace engine
