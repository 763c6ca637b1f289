#include "assets/AssetCatalogueManager.h"

#include <stdlib.h>

#include "engine/assets/FolderAssetSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/DataFolder.h"

namespace {

// A fresh folder for a download cache nobody keeps; null when the system refuses one.
std::unique_ptr<engine::DataFolder> MakePrivateDataFolder() {
    std::error_code ec;
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "storygame-assets-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return nullptr;
    return std::make_unique<engine::DataFolder>(pattern);
}

}  // namespace

AssetCatalogueManager::AssetCatalogueManager() : ready(engine::CompletedTask(false)) {}

AssetCatalogueManager::~AssetCatalogueManager() = default;

void AssetCatalogueManager::Awake() {
    engine::World& world = GetWorld();
    const engine::ContentFolder* content = world.services.content;
    if (!content) {
        engine::LogWarning(
            "AssetCatalogueManager: no content folder; remote assets cannot be loaded");
        return;
    }
    if (!content->Exists(catalogueFile)) {
        engine::LogWarning(
            "AssetCatalogueManager: no {} in the content folder {}; remote assets cannot be loaded",
            catalogueFile, content->Root().string());
        return;
    }
    catalogue = std::make_unique<engine::AssetCatalogue>(world);
    // The catalogue finds its cache folder through the world's data folder while it
    // initializes, and keeps it afterwards; lend it a private one only for that call.
    const bool lend = world.services.data == nullptr;
    if (lend) {
        privateData = MakePrivateDataFolder();
        world.services.data = privateData.get();
    }
    ready = catalogue->Initialize(std::make_shared<engine::FolderAssetSource>(content->Root()),
                                  catalogueFile);
    if (lend) world.services.data = nullptr;
}

void AssetCatalogueManager::OnDestroy() {
    catalogue.reset();
    if (!privateData) return;
    std::error_code ec;
    std::filesystem::remove_all(privateData->Root(), ec);
    privateData.reset();
}

engine::Task<engine::AssetCatalogue*> AssetCatalogueManager::WhenReady() {
    if (!instance) return engine::CompletedTask<engine::AssetCatalogue*>(nullptr);
    engine::TaskSource<engine::AssetCatalogue*> source;
    engine::WeakRef<AssetCatalogueManager> manager(instance);
    instance->ready.Then([source, manager](const bool& ok) {
        source.SetResult(ok && manager ? manager->Catalogue() : nullptr);
    });
    return source.GetTask();
}
