#include "scenes/common/CoreManagers.h"

#include <functional>

#include "assets/AssetCatalogueManager.h"
#include "assets/AudioManager.h"
#include "assets/ImageDatabase.h"
#include "characters/SpineCharacterDatabase.h"
#include "library/SceneController.h"
#include "playerdata/DataInventory.h"
#include "playerdata/ItemObtainer.h"
#include "playerdata/MembershipManager.h"
#include "playerdata/ParticlePlayer.h"
#include "playerdata/PlayerPrefManager.h"
#include "profile/TouchEffectManager.h"
#include "rewards/AchievementManager.h"
#include "rewards/DailyMissionManager.h"
#include "rewards/RewardContent.h"
#include "scenes/common/LoadingScreen.h"
#include "scenes/common/NotificationBanner.h"
#include "services/AnalyticsBackendManager.h"
#include "services/AnalyticsManager.h"
#include "services/DebugManager.h"
#include "services/MobileNotificationManager.h"
#include "services/SocialSdkManager.h"
#include "store/IAPManager.h"
#include "store/IAPStoreController.h"
#include "store/RewardedAdManager.h"
#include "story/BookDatabase.h"
#include "story/LanguageManager.h"

namespace scenes {

using engine::GameObject;

namespace {

struct CoreManager {
    bool (*present)();
    void (*add)(GameObject& root);
};

template <typename T>
bool Present() {
    return T::instance != nullptr;
}

template <typename T>
void AddPlain(GameObject& root, const char* name) {
    root.AddChild(name)->AddComponent<T>();
}

// Order matters: the text table reads the language the save store keeps, and the
// catalogue reads the language from the text table's manager; the remote catalogue
// comes before the figure and picture catalogues that load through it.
const CoreManager kCoreManagers[] = {
    {Present<PlayerPrefManager>,
     [](GameObject& r) { AddPlain<PlayerPrefManager>(r, "PlayerPrefManager"); }},
    {Present<LanguageManager>,
     [](GameObject& r) { AddPlain<LanguageManager>(r, "LanguageManager"); }},
    {Present<BookDatabase>, [](GameObject& r) { AddPlain<BookDatabase>(r, "BookDatabase"); }},
    {Present<AssetCatalogueManager>,
     [](GameObject& r) { AddPlain<AssetCatalogueManager>(r, "AssetCatalogueManager"); }},
    {Present<SpineCharacterDatabase>,
     [](GameObject& r) { AddPlain<SpineCharacterDatabase>(r, "SpineCharacterDatabase"); }},
    {Present<ImageDatabase>, [](GameObject& r) { AddPlain<ImageDatabase>(r, "ImageDatabase"); }},
    {Present<AudioManager>,
     [](GameObject& r) {
         r.AddChild("AudioManager")->AddComponent<AudioManager>()->soundListFile =
             "Sounds/sounds.json";
     }},
    {Present<SceneController>,
     [](GameObject& r) {
         GameObject* object = r.AddChild("SceneController");
         BuildLoadingScreen(*object, *object->AddComponent<SceneController>());
     }},
    {Present<DataInventory>, [](GameObject& r) { AddPlain<DataInventory>(r, "DataInventory"); }},
    {Present<ItemObtainer>, [](GameObject& r) { AddPlain<ItemObtainer>(r, "ItemObtainer"); }},
    {Present<MembershipManager>,
     [](GameObject& r) { AddPlain<MembershipManager>(r, "MembershipManager"); }},
    // The product table first: the store asks about the catalogue it holds.
    {Present<IAPManager>, [](GameObject& r) { AddPlain<IAPManager>(r, "IAPManager"); }},
    {Present<IAPStoreController>,
     [](GameObject& r) { AddPlain<IAPStoreController>(r, "IAPStoreController"); }},
    // After the membership: members are rewarded without an ad.
    {Present<RewardedAdManager>,
     [](GameObject& r) { AddPlain<RewardedAdManager>(r, "RewardedAdManager"); }},
    // The celebration of every grant, drawn over whatever screen is up.
    {Present<ParticlePlayer>, [](GameObject& r) { ParticlePlayer::Build(r); }},
    // Daily missions count from the first start of the run; achievements from the
    // first story event.
    {Present<DailyMissionManager>,
     [](GameObject& r) {
         r.AddChild("DailyMissionManager")->AddComponent<DailyMissionManager>()->dailyMissionList =
             ReadDailyMissions(r.GetWorld().services.content);
     }},
    {Present<AchievementManager>,
     [](GameObject& r) {
         auto* achievements = r.AddChild("AchievementManager")->AddComponent<AchievementManager>();
         AchievementRewardLists lists = ReadAchievementRewards(r.GetWorld().services.content);
         achievements->completeBookRewardItem = std::move(lists.completeBook);
         achievements->premiumOutfitRewardItem = std::move(lists.premiumOutfit);
         achievements->premiumChoiceRewardItem = std::move(lists.premiumChoice);
         achievements->normalChoiceRewardItem = std::move(lists.normalChoice);
     }},
    // The player's touch effect, over everything; a new copy takes over from the last.
    {Present<TouchEffectManager>, [](GameObject& r) { TouchEffectManager::Build(r); }},
    // Reports go out from the first frame: the second analytics service and the social
    // SDK start at once, the first with the first chapter.
    {Present<AnalyticsManager>,
     [](GameObject& r) { AddPlain<AnalyticsManager>(r, "AnalyticsManager"); }},
    {Present<AnalyticsBackendManager>,
     [](GameObject& r) { AddPlain<AnalyticsBackendManager>(r, "AnalyticsBackendManager"); }},
    {Present<SocialSdkManager>,
     [](GameObject& r) { AddPlain<SocialSdkManager>(r, "SocialSdkManager"); }},
    // Reads the texts, so after the text table's manager.
    {Present<MobileNotificationManager>,
     [](GameObject& r) {
         GameObject* object = r.AddChild("MobileNotificationManager");
         BuildNotificationBanner(*object, *object->AddComponent<MobileNotificationManager>());
     }},
    {Present<DebugManager>, [](GameObject& r) { AddPlain<DebugManager>(r, "DebugManager"); }},
};

}  // namespace

void AddCoreManagers(GameObject& root) {
    for (const CoreManager& manager : kCoreManagers) manager.add(root);
}

void AddMissingCoreManagers(GameObject& root) {
    for (const CoreManager& manager : kCoreManagers)
        if (!manager.present()) manager.add(root);
}

}  // namespace scenes
