#pragma once
// The three collection pages of the profile, built the same way: one row per book of
// the page's list, in order, and the page's count over all books ("3/7"). A page is
// built when it is first shown, once per library scene; what the player collects
// later shows the next time the library opens.
//
// ProfileCGManager (story pictures), ProfileItemManager (story items) and
// ProfileLoverManager (love interests). The design's cgDataList, itemBookSlotPrefab,
// loverUnlocked and the like are `dataList`, `bookSlotPrefab`, `unlocked` ... here;
// the records' per-page name lists (cgName, itemName, loverName) are `names`.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "profile/ProfileCollectionBookSlot.h"
#include "profile/ProfileContent.h"

namespace engine {
class Text;
}  // namespace engine

// Builds a page: rows from `prefab` under `parent`, each filled through its row class;
// the counts over all books are added to `unlocked` and `total`.
void BuildCollectionPage(CollectionKind kind, const std::vector<CollectionBookRecord>& dataList,
                         const engine::Template& prefab, engine::GameObject* parent,
                         engine::Text* displayProgressText, int32_t& unlocked, int32_t& total);

template <typename Self, CollectionKind kKind>
class ProfileCollectionManager : public engine::SceneSingleton<Self> {
  public:
    // Editor fields.
    std::vector<CollectionBookRecord> dataList;
    engine::Template bookSlotPrefab;
    engine::GameObject* bookSlotSpawnPos = nullptr;
    engine::Text* displayProgressText = nullptr;

    int32_t unlocked = 0;
    int32_t total = 0;

  protected:
    void Start() override {
        BuildCollectionPage(kKind, dataList, bookSlotPrefab, bookSlotSpawnPos, displayProgressText,
                            unlocked, total);
    }
};

class ProfileCGManager
    : public ProfileCollectionManager<ProfileCGManager, CollectionKind::Pictures> {
  public:
    using ProfileCGItemData = CollectionBookRecord;
    // For the debug tools: forgets every listed picture of every listed book.
    void DebugRemoveAllCGRecord();
};

class ProfileItemManager
    : public ProfileCollectionManager<ProfileItemManager, CollectionKind::Items> {
  public:
    using ProfileItemData = CollectionBookRecord;
    // For the debug tools: forgets every listed item of every listed book.
    void DebugRemoveAllItemRecord();
};

class ProfileLoverManager
    : public ProfileCollectionManager<ProfileLoverManager, CollectionKind::LoveInterests> {
  public:
    using ProfileLoverData = CollectionBookRecord;
};
