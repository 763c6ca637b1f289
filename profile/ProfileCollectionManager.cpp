/*
 * Builds a collection page: for each listed book it counts the collected names, creates a row and
 * fills it through the component that belongs to the kind. The sums go into the caller's counters
 * and from there into the page's label. The debug methods walk the same lists to remove entries
 * from the store.
 */
#include "profile/ProfileCollectionManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "playerdata/PlayerPrefManager.h"

namespace {

void FillRow(engine::GameObject& row, CollectionKind kind, const CollectionBookRecord& record,
             int32_t unlocked) {
    switch (kind) {
        case CollectionKind::Pictures:
            if (auto* slot = row.GetComponent<ProfileCGBookSlot>())
                slot->AssignCGBookSlotData(record.bookID, record.names, unlocked);
            break;
        case CollectionKind::Items:
            if (auto* slot = row.GetComponent<ProfileItemBookSlot>())
                slot->AssignItemBookSlotData(record.bookID, record.names, unlocked);
            break;
        case CollectionKind::LoveInterests:
            if (auto* slot = row.GetComponent<ProfileLoverBookSlot>())
                slot->AssignLoverBookSlotData(record.bookID, record.names, unlocked);
            break;
    }
}

}  // namespace

void BuildCollectionPage(CollectionKind kind, const std::vector<CollectionBookRecord>& dataList,
                         const engine::Template& prefab, engine::GameObject* parent,
                         engine::Text* displayProgressText, int32_t& unlocked, int32_t& total) {
    // Without a template no book is counted either, so the label below shows the counters as they
    // came in, "0/0" on a fresh page.
    if (!prefab) {
        engine::LogError("Profile: no book row template; the {} page stays empty",
                         collection::PageName(kind));
    } else {
        engine::World& world = parent ? parent->GetWorld() : engine::World::Current();
        for (const CollectionBookRecord& record : dataList) {
            const auto collected = static_cast<int32_t>(
                std::count_if(record.names.begin(), record.names.end(), [&](const std::string& n) {
                    // The picture and item tiles apply this same test, so a row's count agrees
                    // with the tiles it shows.
                    return collection::Collected(kind, record.bookID, n);
                }));
            engine::GameObject* row =
                world.Instantiate(prefab, parent, "Book" + std::to_string(record.bookID));
            FillRow(*row, kind, record, collected);
            // Added, not assigned: books with 2 of 3 and 1 of 5 give "3/8". A second build on the
            // same counters would count every book twice.
            unlocked += collected;
            total += static_cast<int32_t>(record.names.size());
        }
    }
    if (displayProgressText) displayProgressText->text = fmt::format("{}/{}", unlocked, total);
}

// Rows already on screen keep their tiles and counts, which is one reason why ButtonClaimReward
// checks the store again before it pays.
void ProfileCGManager::DebugRemoveAllCGRecord() {
    PlayerPrefManager* store = PlayerPrefManager::instance;
    if (!store) return;
    for (const CollectionBookRecord& record : dataList)
        for (const std::string& name : record.names) store->RemoveStoryCG(record.bookID, name);
}

void ProfileItemManager::DebugRemoveAllItemRecord() {
    PlayerPrefManager* store = PlayerPrefManager::instance;
    if (!store) return;
    for (const CollectionBookRecord& record : dataList)
        for (const std::string& name : record.names) store->RemoveStoryItem(record.bookID, name);
}
