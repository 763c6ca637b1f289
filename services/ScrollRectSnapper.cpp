/*
 * Turns at most one page per drag, by the direction the content moved. OnBeginDrag records the
 * content's x, OnEndDrag compares it and changes targetIndex, and IESnap moves the content there
 * while scrolling is off. Page i rests at x = -i * elementSize, so x falls as the index grows.
 * isIESnapping keeps a second snap from starting while one runs.
 */
#include "services/ScrollRectSnapper.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

void ScrollRectSnapper::Awake() {
    scrollRectEx = Object().GetComponent<ScrollRectEx>();
    if (!scrollRectEx) {
        LogError("ScrollRectSnapper: no ScrollRectEx on {}; the row does not snap",
                 Object().Name());
        return;
    }
    // Saved before a snap can turn the axes off, as EnableScrolling restores them from these.
    originalHori = scrollRectEx->horizontal;
    originalVert = scrollRectEx->vertical;
    // Inertia would carry the content on after the release, against the snap.
    scrollRectEx->inertia = false;
    contentTransform = scrollRectEx->content;
}

void ScrollRectSnapper::Start() {
    ShowPage();
}

float ScrollRectSnapper::ContentX() const {
    return contentTransform ? contentTransform->anchoredPosition.x : 0;
}

void ScrollRectSnapper::OnBeginDrag(PointerEventData&) {
    startPos = ContentX();
}

void ScrollRectSnapper::OnEndDrag(PointerEventData&) {
    if (isIESnapping || !contentTransform) return;
    endPos = ContentX();
    // Content further right shows an earlier page.
    if (endPos > startPos) {
        if (targetIndex > 0) --targetIndex;
    } else if (endPos < startPos) {
        // The distance does not count: a drag from x = -300 to -340 turns one page, and so does
        // one to -900.
        if (targetIndex < contentElementCount - 1) ++targetIndex;
    } else {
        return;
    }
    // The motion starts where the drag let go, while the dots already show the new page.
    snapStartPos = contentTransform->anchoredPosition;
    ShowPage();
    // Also when the page stays: the content springs back to it.
    StartRoutine(IESnap());
}

Routine ScrollRectSnapper::IESnap() {
    // With both axes off, ScrollRectEx hands a drag that is not diagonal to its ancestors, so a
    // swipe during the snap can still scroll the views around this one.
    EnableScrolling(false);
    isIESnapping = true;
    // Index 2 with an elementSize of 300 gives x = -600; y keeps its present value.
    const Vec2 end{-static_cast<float>(targetIndex) * elementSize,
                   contentTransform ? contentTransform->anchoredPosition.y : 0};
    const Clock& clock = GetWorld().clock;
    float timer = 0;
    // Progress is timer * 4, clamped: 0.4 after 0.1 s and full from 0.25 s on.
    while (timer < kSnapSeconds) {
        if (contentTransform)
            contentTransform->anchoredPosition =
                snapStartPos + (end - snapStartPos) * std::clamp(timer * 4, 0.0f, 1.0f);
        timer += clock.deltaTime;
        co_await NextFrame();
    }
    // Lands exactly on the page, whatever progress the last frame reached.
    if (contentTransform) contentTransform->anchoredPosition = end;
    isIESnapping = false;
    EnableScrolling(true);
}

void ScrollRectSnapper::EnableScrolling(bool stat) {
    if (!scrollRectEx) return;
    // An axis that was off in Awake stays off after a snap.
    scrollRectEx->horizontal = stat && originalHori;
    scrollRectEx->vertical = stat && originalVert;
}

void ScrollRectSnapper::AssignChildCount(int _contentCount) {
    contentElementCount = _contentCount;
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
        // Three dots of size 10 with gaps of 5 span 40, with centres at -15, 0 and 15.
        rect.anchoredPosition = {-width / 2 + dotSize / 2 + i * (dotSize + dotSpacing), 0};
        auto* image = dot->AddComponent<Image>();
        image->sprite = dotOff;
        // The dots let the pointer through, so they do not block a drag that starts on them.
        image->raycastTarget = false;
        dots.emplace_back(image);
    }
    ShowPage();
}

void ScrollRectSnapper::ShowPage() {
    for (size_t i = 0; i < dots.size(); ++i)
        if (Image* dot = dots[i].Get())
            dot->sprite = static_cast<int>(i) == targetIndex ? dotOn : dotOff;
    if (Text* t = label.Get())
        t->text = fmt::format("Page {} of {}", targetIndex + 1, contentElementCount);
}
