#pragma once
// Turns a horizontal scroll view into pages: when a drag ends, the view glides to
// the nearest page (a flick of a fifth of a page is enough to turn it), and the
// page dots and the "Page N of M" label (both optional) follow. Used by the
// library's banner shelves and the widget gallery.
#include <vector>

#include "engine/anim/Tweener.h"
#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class PageSnap : public engine::Behaviour {
  public:
    engine::WeakRef<engine::ScrollRect> scroll;
    int contentElementCount = 1;  // pages
    std::vector<engine::WeakRef<engine::Image>> dots;
    // When set, AssignChildCount makes one dot per page here (dotSize apart by
    // dotSpacing, centred), replacing `dots`.
    engine::WeakRef<engine::GameObject> dotSpawnLoc;
    float dotSize = 24, dotSpacing = 20;
    engine::WeakRef<engine::Text> label;
    engine::Sprite dotOn, dotOff;
    float snapSeconds = 0.3f;

    int CurrentPage() const { return page; }
    // Sets the number of pages (at least 1) and, with dotSpawnLoc, its dots.
    void AssignChildCount(int _contentCount);
    // Glides to a page (0-based, clamped).
    void GoTo(int target);

  protected:
    void Start() override;
    void Update() override;

  private:
    float Position() const;  // 0..contentElementCount-1
    void ShowPage(int index);

    bool wasDragging = false;
    float dragStart = 0;
    int page = 0;
    engine::Tweener glide;
};
