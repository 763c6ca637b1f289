/*
 * Fills a row with one banner per book ID, lets each banner load its own book, and only then tells
 * the snapper how many pages there are.
 */
#include "library/LibraryBannerShelfSlot.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "library/LibraryBannerSlot.h"
#include "services/ScrollRectSnapper.h"

void LibraryBannerShelfSlot::AssignBookshelfData(const std::vector<int32_t>& _bookIDList) {
    if (!bannerslotPrefab) {
        engine::LogError("LibraryBannerShelfSlot: no banner template; the shelf stays empty");
        return;
    }
    // Counts visible banners, not IDs: for 1, 2 and 3 with 2 unknown to the catalogue, three
    // banners are made and two pages reported.
    int32_t shown = 0;
    for (int32_t id : _bookIDList) {
        engine::GameObject* object = GetWorld().Instantiate(bannerslotPrefab, bannerslotSpawnLoc,
                                                            "Banner" + std::to_string(id));
        auto* slot = object ? object->GetComponent<LibraryBannerSlot>() : nullptr;
        if (!slot) continue;
        slot->AssignBookData(id);
        // A banner of a book the catalogue does not know hides itself: no page for it.
        if (object->activeSelf()) ++shown;
    }
    if (rectSnapper) rectSnapper->AssignChildCount(shown);
}
