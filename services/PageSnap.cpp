/*
 * Watches a scroll view for the end of a drag and then animates it to a whole page. Update
 * compares where the drag began and ended to pick a page; GoTo clamps it, has ShowPage update the
 * dots and label, and starts the glide. Positions here are counted in pages, so 1.5 lies halfway
 * between the second and third page, and are converted to 0..1 for the scroll view.
 */
#include "services/PageSnap.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
constexpr float kTurnFraction = 0.2f;
}

float PageSnap::Position() const {
    ScrollRect* s = scroll.Get();
    if (!s || contentElementCount < 2) return 0;
    // The clamp drops any overshoot past the ends. With 5 pages, a normalized 0.5 gives 2.
    return std::clamp(s->horizontalNormalizedPosition(), 0.0f, 1.0f) *
           static_cast<float>(contentElementCount - 1);
}

void PageSnap::Start() {
    ShowPage(0);
}

void PageSnap::Update() {
    ScrollRect* s = scroll.Get();
    if (!s) return;
    if (s->IsDragging()) {
        if (!wasDragging) {
            // A running glide would pull the content against the drag. When one is caught midway,
            // dragStart is a fraction.
            glide.Kill();
            dragStart = Position();
        }
        wasDragging = true;
        return;
    }
    if (!wasDragging) return;
    wasDragging = false;
    // The nearest page, but a short flick still turns one page.
    float moved = Position() - dragStart;
    int from = static_cast<int>(std::lround(dragStart));
    int target = static_cast<int>(std::lround(Position()));
    // From page 2, a release at 2.3 rounds to 2 but passes the threshold and turns to 3; at 2.1 it
    // returns to 2, and at 3.6 rounding alone picks 4.
    if (target == from && std::fabs(moved) > kTurnFraction) target += moved > 0 ? 1 : -1;
    GoTo(target);
}

void PageSnap::GoTo(int target) {
    ScrollRect* s = scroll.Get();
    if (!s) return;
    target = std::clamp(target, 0, std::max(0, contentElementCount - 1));
    // Leftover scroll velocity would work against the glide.
    s->StopMovement();
    // The dots and CurrentPage change at once, before the view arrives.
    ShowPage(target);
    // With 5 pages, target 3 ends at 0.75; a single page would divide by zero.
    float end = contentElementCount > 1
                    ? static_cast<float>(target) / static_cast<float>(contentElementCount - 1)
                    : 0;
    // The tween may outlast the scroll view, so its callbacks hold a weak reference.
    WeakRef<ScrollRect> ref(s);
    glide.Kill();
    glide = Tween::To([ref] { return ref ? ref->horizontalNormalizedPosition() : 0.0f; },
                      [ref](float v) {
                          if (ref) ref->SetHorizontalNormalizedPosition(v);
                      },
                      end, snapSeconds)
                .SetEase(Ease::OutCubic)
                .SetTarget(this);
}

void PageSnap::AssignChildCount(int _contentCount) {
    contentElementCount = std::max(1, _contentCount);
    GameObject* parent = dotSpawnLoc.Get();
    if (!parent) return;
    for (const auto& child : parent->Children()) GetWorld().Destroy(child.get());
    dots.clear();
    // A single page needs no dots.
    if (contentElementCount < 2) return;
    const float width = contentElementCount * dotSize + (contentElementCount - 1) * dotSpacing;
    for (int i = 0; i < contentElementCount; ++i) {
        GameObject* dot = parent->AddChild(fmt::format("Dot{}", i + 1));
        RectTransform& rect = EnsureRectTransform(*dot);
        rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
        rect.sizeDelta = {dotSize, dotSize};
        // Three dots of 24 with gaps of 20 span 112, with centres at -44, 0 and 44.
        rect.anchoredPosition = {-width / 2 + dotSize / 2 + i * (dotSize + dotSpacing), 0};
        auto* image = dot->AddComponent<Image>();
        image->sprite = dotOff;
        image->raycastTarget = false;
        dots.emplace_back(image);
    }
    // Keeps the page if it still exists: index 4 becomes 2 when three pages remain.
    ShowPage(std::min(page, contentElementCount - 1));
}

void PageSnap::ShowPage(int index) {
    page = index;
    for (size_t i = 0; i < dots.size(); ++i)
        if (Image* dot = dots[i].Get()) dot->sprite = static_cast<int>(i) == index ? dotOn : dotOff;
    if (Text* t = label.Get())
        t->text = fmt::format("Page {} of {}", index + 1, contentElementCount);
}
