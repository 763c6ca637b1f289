#pragma once
// Turns a horizontal scroll view into pages that settle on one page after each
// swipe: any sideways movement turns one page (towards the swipe, unless the row ends
// there), then the content glides to that page in a quarter of a second of game time,
// with scrolling off meanwhile; a swipe during the glide is ignored. Page i sits at
// x = -i x elementSize of the content, page 0 at x = 0.
//
// It needs a ScrollRectEx on the same object (whose inertia it switches off), and is
// its own begin-drag and end-drag hook. The page dots and the "Page N of M" label are
// optional and follow the page.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ScrollRectEx.h"

class ScrollRectSnapper : public engine::Behaviour,
                          public engine::IBeginDragHandler,
                          public engine::IEndDragHandler {
  public:
    static constexpr float kSnapSeconds = 0.25f;

    // Editor fields.
    int contentElementCount = 5;  // pages
    float elementSize = 1080;     // page width

    // Taken when the snapper is created.
    engine::WeakRef<ScrollRectEx> scrollRectEx;
    engine::WeakRef<engine::RectTransform> contentTransform;
    bool originalHori = false;  // the scroll view's directions as built
    bool originalVert = false;

    // State.
    int targetIndex = 0;  // the current page
    engine::Vec2 snapStartPos;
    float startPos = 0;  // the content's x when the drag began
    float endPos = 0;    // ... and when it ended
    bool isIESnapping = false;

    // Page dots: set by hand, or made by AssignChildCount under dotSpawnLoc (dotSize
    // apart by dotSpacing, centred).
    std::vector<engine::WeakRef<engine::Image>> dots;
    engine::WeakRef<engine::GameObject> dotSpawnLoc;
    float dotSize = 24, dotSpacing = 20;
    engine::Sprite dotOn, dotOff;
    engine::WeakRef<engine::Text> label;

    // Sets the number of pages (and, with dotSpawnLoc, makes their dots).
    void AssignChildCount(int _contentCount);
    // Scrolling on (as built) or off, in both directions.
    void EnableScrolling(bool stat);

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    engine::Routine IESnap();

  protected:
    void Awake() override;
    void Start() override;

  private:
    void ShowPage();
    float ContentX() const;
};
