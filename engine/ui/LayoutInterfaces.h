#pragma once
// The layout pass (LayoutPass.h) asks components for sizes and lets controllers
// place rects. Axis 0 is the width, 1 the height. A size of -1 means "no opinion";
// among the components of one object the highest LayoutPriority with an opinion
// wins (a LayoutElement overrides the size a text or image asks for).
namespace engine {

class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    // Layout groups compute their sizes from their children here; the pass calls it
    // on children before parents, for the width first, then (once widths are set)
    // for the height.
    virtual void CalculateLayoutInput(int /*axis*/) {}
    // True when CalculateLayoutInput does work (layout groups); the pass calls it on
    // those only, so the labels and pictures of a tree cost it nothing.
    virtual bool CalculatesLayoutInput() const { return false; }
    virtual float MinSize(int /*axis*/) const { return -1; }
    virtual float PreferredSize(int /*axis*/) const { return -1; }
    virtual float FlexibleSize(int /*axis*/) const { return -1; }
    virtual int LayoutPriority() const { return 0; }
};

// Sets rects; called on parents before children, for the width, then the height.
class ILayoutController {
  public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout(int axis) = 0;
};

// A controller of its own object's rect (a size fitter); it runs before the
// controllers of the same object that place children.
class ILayoutSelfController : public ILayoutController {};

// A child that layout groups leave alone.
class ILayoutIgnorer {
  public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoresLayout() const = 0;
};

}  // namespace engine
