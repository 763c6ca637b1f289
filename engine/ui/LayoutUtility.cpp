/*
 * Answers size questions about a rect by polling the layout elements on its object and letting
 * priority settle disagreements. The three size getters share LayoutProperty and differ in the
 * value they ask for.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

namespace {

// The highest-priority opinion; within one priority the largest wins.
template <typename Getter>
float LayoutProperty(const RectTransform& rect, Getter get, float fallback) {
    // With 80 at priority 0 and 50 at priority 1 the result is 50, whichever comes first; two
    // opinions of 80 and 50 at the same priority give 80.
    float value = fallback;
    int best = -1000000;
    bool found = false;
    rect.Object().ForEachComponent<ILayoutElement>(
        [&](const ILayoutElement& e, const Behaviour* b) {
            // Elements that are not a Behaviour arrive with a null b and always count.
            if (b && !b->IsActiveAndEnabled()) return;
            int priority = e.LayoutPriority();
            if (found && priority < best) return;
            float v = get(e);
            // A negative size is no opinion, and leaving before best is updated keeps such an
            // element from hiding a lower priority that has one.
            if (v < 0) return;
            if (!found || priority > best) {
                value = v;
                best = priority;
                found = true;
            } else {
                value = std::max(value, v);
            }
        });
    return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return LayoutProperty(
        rect, [axis](const ILayoutElement& e) { return e.MinSize(axis); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred = LayoutProperty(
        rect, [axis](const ILayoutElement& e) { return e.PreferredSize(axis); }, 0);
    // The minimum is resolved separately, perhaps from another element, so it can exceed the
    // preferred size found here.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return LayoutProperty(
        rect, [axis](const ILayoutElement& e) { return e.FlexibleSize(axis); }, 0);
}

bool LayoutUtility::IgnoresLayout(const GameObject& object) {
    bool ignores = false;
    // One ignorer that says yes is enough, whatever the others answer.
    object.ForEachComponent<ILayoutIgnorer>(
        [&](const ILayoutIgnorer& i) { ignores = ignores || i.IgnoresLayout(); });
    return ignores;
}

}  // namespace engine
