#include "scenes/common/CoreManagers.h"

#include "assets/AssetCatalogueManager.h"
#include "assets/AudioManager.h"
#include "assets/ImageDatabase.h"
#include "characters/SpineCharacterDatabase.h"
#include "playerdata/DataInventory.h"
#include "playerdata/ItemObtainer.h"
#include "playerdata/MembershipManager.h"
#include "playerdata/ParticlePlayer.h"
#include "playerdata/PlayerPrefManager.h"
#include "story/BookDatabase.h"
#include "story/LanguageManager.h"

namespace scenes {

void AddCoreManagers(engine::GameObject& root) {
    // Order matters: the text table reads the language the save store keeps, and the
    // catalogue reads the language from the text table's manager.
    root.AddChild("PlayerPrefManager")->AddComponent<PlayerPrefManager>();
    root.AddChild("LanguageManager")->AddComponent<LanguageManager>();
    root.AddChild("BookDatabase")->AddComponent<BookDatabase>();
    // The remote catalogue first: the figure and picture catalogues load through it.
    root.AddChild("AssetCatalogueManager")->AddComponent<AssetCatalogueManager>();
    root.AddChild("SpineCharacterDatabase")->AddComponent<SpineCharacterDatabase>();
    root.AddChild("ImageDatabase")->AddComponent<ImageDatabase>();
    engine::GameObject* audio = root.AddChild("AudioManager");
    audio->AddComponent<AudioManager>()->soundListFile = "Sounds/sounds.json";
    root.AddChild("DataInventory")->AddComponent<DataInventory>();
    root.AddChild("ItemObtainer")->AddComponent<ItemObtainer>();
    root.AddChild("MembershipManager")->AddComponent<MembershipManager>();
    // The celebration of every grant, drawn over whatever screen is up.
    ParticlePlayer::Build(root);
}

}  // namespace scenes
