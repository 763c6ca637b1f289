#pragma once
// One book's row on a collection page of the profile: the book's title art, one tile
// per collectible, a progress bar and count, and the claim button that pays the page's
// reward once, when every collectible of the book is collected.
//
// The three pages' rows are one family: ProfileCGBookSlot (story pictures),
// ProfileItemBookSlot (story items), ProfileLoverBookSlot (love interests). They share
// their fields; the design's per-page names (cgSlotPrefab, itemProgressSlider, ...) are
// `slotPrefab`, `progressSlider`, `progressText` and `slotPrefabSpawnLoc` here.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "playerdata/DefinitionManager.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

enum class CollectionKind { Pictures, Items, LoveInterests };

// The rules of a page: what counts as collected, the claim record, the reward, and
// the page's name in messages.
namespace collection {
// Affection at which a love interest counts as won.
inline constexpr int32_t kLoverAffection = 100;
bool Collected(CollectionKind kind, int32_t bookID, const std::string& name);
bool RewardClaimed(CollectionKind kind, int32_t bookID);
// The reward list every book of the page pays (held by the profile page); empty
// without a profile page.
const std::vector<DefinitionManager::Item>& RewardList(CollectionKind kind);
const char* PageName(CollectionKind kind);
}  // namespace collection

class ProfileCollectionBookSlot : public engine::Behaviour {
  public:
    explicit ProfileCollectionBookSlot(CollectionKind kind_) : kind(kind_) {}

    // Editor fields.
    engine::Template slotPrefab;  // one tile (ProfileCGSlot, ProfileItemSlot or ProfileLoverSlot)
    engine::GameObject* slotPrefabSpawnLoc = nullptr;
    engine::Image* bookTitleIcon = nullptr;
    engine::Slider* progressSlider = nullptr;  // 0 to 1
    engine::Text* progressText = nullptr;
    engine::Button* claimRewardButton = nullptr;
    engine::GameObject* claimRewardAmount = nullptr;  // the reward, shown until claimed
    engine::GameObject* claimedHint = nullptr;        // shown once claimed

    bool rewardClaimed = false;
    int32_t bookID = 0;

    // The claim button is interactive only while the book is complete and not claimed.
    void UpdateClaimButtonInfo();
    // Sets the claimed record and pays the page's reward, once: a row already claimed
    // (a second tap in the same frame, or a record claimed elsewhere) pays nothing.
    void ButtonClaimReward();

    CollectionKind Kind() const { return kind; }
    int32_t UnlockedCount() const { return unlockedCount; }
    int32_t NameCount() const { return nameCount; }

  protected:
    // Fills the row: title art, one tile per name in order, the bar and the count.
    void AssignBookSlotData(int32_t _bookID, const std::vector<std::string>& _names,
                            int32_t _unlockedCount);

  private:
    bool Complete() const { return nameCount > 0 && unlockedCount >= nameCount; }

    CollectionKind kind;
    std::vector<std::string> names;
    int32_t unlockedCount = 0;
    int32_t nameCount = 0;
};

class ProfileCGBookSlot : public ProfileCollectionBookSlot {
  public:
    ProfileCGBookSlot() : ProfileCollectionBookSlot(CollectionKind::Pictures) {}
    void AssignCGBookSlotData(int32_t _bookID, const std::vector<std::string>& _cgNameList,
                              int32_t _unlockedCount) {
        AssignBookSlotData(_bookID, _cgNameList, _unlockedCount);
    }
};

class ProfileItemBookSlot : public ProfileCollectionBookSlot {
  public:
    ProfileItemBookSlot() : ProfileCollectionBookSlot(CollectionKind::Items) {}
    void AssignItemBookSlotData(int32_t _bookID, const std::vector<std::string>& _itemNameList,
                                int32_t _unlockedCount) {
        AssignBookSlotData(_bookID, _itemNameList, _unlockedCount);
    }
};

class ProfileLoverBookSlot : public ProfileCollectionBookSlot {
  public:
    ProfileLoverBookSlot() : ProfileCollectionBookSlot(CollectionKind::LoveInterests) {}
    void AssignLoverBookSlotData(int32_t _bookID, const std::vector<std::string>& _loverNameList,
                                 int32_t _unlockedCount) {
        AssignBookSlotData(_bookID, _loverNameList, _unlockedCount);
    }
};
