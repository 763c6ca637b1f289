/*
 * Runs one book's row on a collection page, from filling it to paying its reward. The functions in
 * `collection` choose the store query, the claim flag and the reward list by kind, so the row code
 * is the same for every kind. AssignBookSlotData stores the names and counts, creates the tiles
 * and then sets the claim controls. ButtonClaimReward asks the store again instead of relying on
 * those counts, since they date from when the row was filled.
 */
#include "profile/ProfileCollectionBookSlot.h"

#include <algorithm>

#include "assets/ImageDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "playerdata/ItemObtainer.h"
#include "playerdata/PlayerPrefManager.h"
#include "profile/ProfileCollectionSlots.h"
#include "profile/ProfileManager.h"

namespace collection {

bool Collected(CollectionKind kind, int32_t bookID, const std::string& name) {
    PlayerPrefManager* store = PlayerPrefManager::instance;
    if (!store) return false;
    switch (kind) {
        case CollectionKind::Pictures:
            return store->ReadStoryCGUnlocked(bookID, name);
        case CollectionKind::Items:
            return store->ReadStoryItemUnlocked(bookID, name);
        case CollectionKind::LoveInterests:
            // A love interest has no unlock entry of its own; the state follows from affection, so
            // 99 is not collected and 100 is.
            return store->ReadHighestAffection(bookID, name) >= kLoverAffection;
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new kind is not handled.
    return false;
}

bool RewardClaimed(CollectionKind kind, int32_t bookID) {
    PlayerPrefManager* store = PlayerPrefManager::instance;
    if (!store) return false;
    switch (kind) {
        case CollectionKind::Pictures:
            return store->ReadProfileCGRewardClaimed(bookID);
        case CollectionKind::Items:
            return store->ReadProfileItemRewardClaimed(bookID);
        case CollectionKind::LoveInterests:
            return store->ReadProfileLoverRewardClaimed(bookID);
    }
    return false;
}

namespace {
void ClaimReward(CollectionKind kind, int32_t bookID) {
    // The pointer is used unchecked: ButtonClaimReward, the only caller, has already returned when
    // there is no store.
    PlayerPrefManager* store = PlayerPrefManager::instance;
    switch (kind) {
        case CollectionKind::Pictures:
            store->ClaimProfileCGReward(bookID);
            break;
        case CollectionKind::Items:
            store->ClaimProfileItemReward(bookID);
            break;
        case CollectionKind::LoveInterests:
            store->ClaimProfileLoverReward(bookID);
            break;
    }
}
}  // namespace

const std::vector<DefinitionManager::Item>& RewardList(CollectionKind kind) {
    // The function returns a reference, so the empty list has to outlive the call.
    static const std::vector<DefinitionManager::Item> none;
    ProfileManager* profile = ProfileManager::instance;
    if (!profile) return none;
    switch (kind) {
        case CollectionKind::Pictures:
            return profile->cgRewardItemList;
        case CollectionKind::Items:
            return profile->itemRewardItemList;
        case CollectionKind::LoveInterests:
            return profile->LoverRewardItemList;
    }
    return none;
}

const char* PageName(CollectionKind kind) {
    switch (kind) {
        case CollectionKind::Pictures:
            return "picture";
        case CollectionKind::Items:
            return "item";
        case CollectionKind::LoveInterests:
            return "love interest";
    }
    return "";
}

}  // namespace collection

void ProfileCollectionBookSlot::AssignBookSlotData(int32_t _bookID,
                                                   const std::vector<std::string>& _names,
                                                   int32_t _unlockedCount) {
    bookID = _bookID;
    // The row keeps its own copy, because a later claim checks every name again after the caller's
    // list may be gone.
    names = _names;
    nameCount = static_cast<int32_t>(_names.size());
    // Keeps the bar and the text in range: with 7 names, a count of 9 becomes 7 and a negative one
    // becomes 0.
    unlockedCount = std::clamp(_unlockedCount, 0, nameCount);
    if (bookTitleIcon && ImageDatabase::instance) {
        if (auto title = ImageDatabase::instance->GetBookTitleSprite(std::to_string(_bookID)))
            bookTitleIcon->sprite = *title;
    }
    for (const std::string& name : _names) {
        if (!slotPrefab) {
            // Logged once for the row, not once per name. Only the tiles are skipped; the bar, the
            // count and the claim button are still set.
            engine::LogError("ProfileCollectionBookSlot: no tile template; book {} shows no {}s",
                             _bookID, collection::PageName(kind));
            break;
        }
        engine::GameObject* tile = GetWorld().Instantiate(slotPrefab, slotPrefabSpawnLoc, name);
        // The component found on the tile decides how it is filled, not `kind`, so the template
        // must carry the slot that belongs to this page.
        if (auto* cg = tile->GetComponent<ProfileCGSlot>()) cg->AssignProfileCGSlot(_bookID, name);
        if (auto* item = tile->GetComponent<ProfileItemSlot>())
            item->AssignProfileItemSlot(_bookID, name);
        if (auto* lover = tile->GetComponent<ProfileLoverSlot>())
            lover->AssignProfileLoverSlot(_bookID, name);
    }
    // A row without names is refused when the lists load; 0 of 0 would read as empty.
    const float progress =
        nameCount > 0 ? static_cast<float>(unlockedCount) / static_cast<float>(nameCount) : 0;
    // 3 of 4 gives 0.75. Setting it without notifying keeps the slider's change listeners from
    // running while the row is filled.
    if (progressSlider) progressSlider->SetValueWithoutNotify(progress);
    if (progressText) progressText->text = fmt::format("{} / {}", unlockedCount, nameCount);
    // Comes last because Complete() reads the two counts set above.
    UpdateClaimButtonInfo();
}

void ProfileCollectionBookSlot::UpdateClaimButtonInfo() {
    // Read afresh from the store on each call, so a claim made elsewhere shows up here;
    // completeness still rests on the counts the row was filled with.
    rewardClaimed = collection::RewardClaimed(kind, bookID);
    if (claimRewardButton) claimRewardButton->interactable = Complete() && !rewardClaimed;
    if (claimRewardAmount) claimRewardAmount->SetActive(!rewardClaimed);
    if (claimedHint) claimedHint->SetActive(rewardClaimed);
}

void ProfileCollectionBookSlot::ButtonClaimReward() {
    if (!PlayerPrefManager::instance) {
        engine::LogError("ProfileCollectionBookSlot: no PlayerPrefManager, nothing is claimed");
        return;
    }
    // The record decides, not the button: the row may have been built before a claim
    // made elsewhere, and a reward is paid once.
    if (collection::RewardClaimed(kind, bookID)) {
        engine::LogInfo("ProfileCollectionBookSlot: the {} reward of book {} is claimed already",
                        collection::PageName(kind), bookID);
        // Brings a row that was built before the claim up to date, so its button turns off.
        UpdateClaimButtonInfo();
        return;
    }
    // What was collected when the page was built may have been taken away since (a
    // debug removal): the book must still be complete now.
    const bool complete =
        nameCount > 0 && std::all_of(names.begin(), names.end(), [&](const std::string& n) {
            return collection::Collected(kind, bookID, n);
        });
    // all_of is true for an empty list, so without the nameCount test a book with no names would
    // pay out.
    if (!complete) {
        engine::LogWarning(
            "ProfileCollectionBookSlot: book {}'s {} collection is not complete; no reward", bookID,
            collection::PageName(kind));
        return;
    }
    ItemObtainer* obtainer = engine::Required<ItemObtainer>(
        "ProfileCollectionBookSlot: no ItemObtainer, the collection reward is not paid");
    // The obtainer is looked up before the claim is recorded. In the other order, a missing one
    // would leave the reward marked as claimed but never paid.
    if (!obtainer) return;
    // The claim and the grant are written in this frame, so they are saved together.
    collection::ClaimReward(kind, bookID);
    obtainer->AddItemToPlayerInventory(collection::RewardList(kind));
    // Reads the new claim back, which disables the button and swaps the amount for the hint.
    UpdateClaimButtonInfo();
}
