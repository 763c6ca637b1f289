/*
 * Builds the game's asset catalogue from a web source or from the content folder and hands it out
 * once it has been read. Awake checks the settings, picks the source and starts the first read;
 * StartInitialize runs that read and each later one that Reconnect asks for. The task in `ready`
 * is the shared state: Reconnect replaces it and WhenReady waits on it. It starts out completed
 * with false, so a set-up that stops early answers callers at once.
 */
#include "assets/AssetCatalogueManager.h"

#include <stdlib.h>

#include "assets/CataloguePublicKey.h"
#include "engine/assets/CatalogueSignature.h"
#include "engine/assets/FolderAssetSource.h"
#include "engine/assets/HttpAssetSource.h"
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
    // mkdtemp writes the real name over the six X characters in place, so afterwards `pattern`
    // holds the path of the created folder. With an error in `ec` it is not called at all.
    if (ec || !mkdtemp(pattern.data())) return nullptr;
    return std::make_unique<engine::DataFolder>(pattern);
}

}  // namespace

std::string AssetCatalogueManager::contentUrl;
std::string AssetCatalogueManager::cataloguePublicKey(BuiltInCataloguePublicKey());

AssetCatalogueManager::AssetCatalogueManager() : ready(engine::CompletedTask(false)) {}

AssetCatalogueManager::~AssetCatalogueManager() = default;

// An early return leaves `catalogue` null and `ready` at false, and Reconnect then has nothing to
// retry.
void AssetCatalogueManager::Awake() {
    engine::World& world = GetWorld();
    if (!contentUrl.empty()) {
        std::string why;
        if (!engine::IsHttpUrl(contentUrl)) {
            setupError = fmt::format(
                "AssetCatalogueManager: the content address {} is not an http:// or https:// "
                "address; remote assets cannot be loaded",
                contentUrl);
        } else if (!engine::IsCataloguePublicKey(cataloguePublicKey, why)) {
            setupError = fmt::format(
                "AssetCatalogueManager: the catalogue key is unusable ({}); remote assets "
                "cannot be loaded",
                why);
        } else {
            source = std::make_shared<engine::HttpAssetSource>(contentUrl, httpOptions);
            // Set for a web source only; for the content folder it stays empty and Initialize gets
            // no key.
            publicKey = cataloguePublicKey;
        }
        if (!setupError.empty()) {
            engine::LogError(setupError);
            return;
        }
    } else {
        const engine::ContentFolder* content = world.services.content;
        if (!content) {
            engine::LogWarning(
                "AssetCatalogueManager: no content folder; remote assets cannot be loaded");
            return;
        }
        if (!content->Exists(catalogueFile)) {
            engine::LogWarning(
                "AssetCatalogueManager: no {} in the content folder {}; remote assets cannot be "
                "loaded",
                catalogueFile, content->Root().string());
            return;
        }
        source = std::make_shared<engine::FolderAssetSource>(content->Root());
    }
    catalogue = std::make_unique<engine::AssetCatalogue>(world);
    ready = StartInitialize();
}

engine::Task<bool> AssetCatalogueManager::StartInitialize() {
    engine::World& world = GetWorld();
    // The catalogue finds its cache folder through the world's data folder while it
    // initializes, and keeps it afterwards; lend it a private one only for that call.
    const bool lend = world.services.data == nullptr;
    // The folder is made once and used again by later reads, so a retry finds the same cache
    // folder.
    if (lend && !privateData) privateData = MakePrivateDataFolder();
    if (lend) world.services.data = privateData.get();
    auto task = catalogue->Initialize(source, catalogueFile, publicKey);
    if (lend) world.services.data = nullptr;
    return task;
}

std::string AssetCatalogueManager::Error() const {
    if (!setupError.empty()) return setupError;
    return catalogue ? catalogue->InitializeError() : std::string();
}

engine::Task<bool> AssetCatalogueManager::Reconnect() {
    if (!catalogue) return engine::CompletedTask(false);
    // A read that succeeded or is still running is shared, so two callers never start two reads at
    // once. Only a finished, failed read goes on to a new one.
    if (catalogue->IsInitialized() || !ready.IsDone()) return ready;
    engine::LogInfo("AssetCatalogueManager: reading the catalogue from {} again",
                    source->Describe());
    ready = StartInitialize();
    return ready;
}

void AssetCatalogueManager::OnDestroy() {
    // The catalogue goes first because it keeps its cache in the private folder that is deleted
    // below. The error code keeps a failed removal from throwing.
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
    // The callback can run after the manager is gone, so it holds a weak reference and gives null
    // in that case, as it does for a failed read.
    instance->ready.Then([source, manager](const bool& ok) {
        source.SetResult(ok && manager ? manager->Catalogue() : nullptr);
    });
    return source.GetTask();
}
