/*
 * Reads the current book's bindings and prefix from the save store on each call and caches
 * nothing, so a new choice shows at the next dressing.
 */
#include "characters/Outfit.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "playerdata/PlayerPrefManager.h"
#include "story/ChapterRoad.h"

namespace outfit {

std::string Binding(std::string_view tag) {
    if (!PlayerPrefManager::instance) return std::string(tag);
    return PlayerPrefManager::instance->ReadPlayerOutfitBinding(ChapterRoad::bookID, tag);
}

std::string SkinPrefix() {
    if (!PlayerPrefManager::instance) return {};
    return PlayerPrefManager::instance->ReadSkinPrefix(ChapterRoad::bookID);
}

void PutAttachment(engine::SkeletonAnimation& skeleton, std::string_view slot,
                   std::string_view attachment) {
    skeleton.SetAttachment(slot, attachment);
    // Reading the slot back is how success is known here.
    if (slot == "hair" && skeleton.SlotAttachment("hair") == attachment)
        skeleton.SetAttachment("hair_top", attachment);
}

}  // namespace outfit
