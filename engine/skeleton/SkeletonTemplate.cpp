/*
 * Builds the template as a closure that shares ownership of the figure's data, so the data lives
 * as long as the template does.
 */
#include "engine/skeleton/SkeletonTemplate.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Template SkeletonTemplate(std::shared_ptr<const SkeletonData> data) {
    return [data = std::move(data)](GameObject& root) {
        RectTransform& rect = EnsureRectTransform(root);
        if (data) {
            // A size without two positive sides leaves sizeDelta alone.
            if (data->size.x > 0 && data->size.y > 0) rect.sizeDelta = data->size;
            rect.pivot = data->pivot;
        }
        root.AddComponent<SkeletonAnimation>(data);
    };
}

}  // namespace engine
