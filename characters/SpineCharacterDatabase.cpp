#include "characters/SpineCharacterDatabase.h"

#include <string>

#include "assets/AssetCatalogueManager.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonTemplate.h"
#include "engine/ui/RectTransform.h"

engine::Template SpineCharacterDatabase::EmptyFallback() {
    return [](engine::GameObject& root) {
        root.SetName("EmptyFallback");
        engine::EnsureRectTransform(root);
    };
}

engine::Task<engine::Template> SpineCharacterDatabase::GetCharacterSpineObject(
    int32_t _characterIndex) {
    engine::TaskSource<engine::Template> result;
    StartRoutine(IELoadCharacter(_characterIndex, result));
    return result.GetTask();
}

engine::Routine SpineCharacterDatabase::IELoadCharacter(
    int32_t index, engine::TaskSource<engine::Template> result) {
    // Before start-up has read the catalogue nothing can load; wait for it rather than
    // fail the first characters of a chapter opened straight from the command line.
    engine::AssetCatalogue* catalogue = co_await AssetCatalogueManager::WhenReady();
    std::shared_ptr<const engine::SkeletonData> data;
    if (catalogue) {
        engine::LoadHandle handle = catalogue->LoadAssets({std::to_string(index), "spine"},
                                                          engine::MergeMode::Intersection);
        RegisterMemory(handle);
        co_await handle;
        if (handle.Succeeded()) {
            for (const engine::LoadedAsset& asset : handle.Result()) {
                if (asset.type != engine::AssetType::Skeleton) continue;
                data = engine::LoadSkeletonData(asset.Text(), asset.file);
                break;
            }
        }
        if (!data && handle.IsValid()) catalogue->Release(handle);
    }
    if (!data) {
        engine::LogError("SpineDatabase Get spine object error, charater id: {}", index);
        result.SetResult(EmptyFallback());
        co_return;
    }
    result.SetResult(engine::SkeletonTemplate(std::move(data)));
}

void SpineCharacterDatabase::RegisterMemory(const engine::LoadHandle& handle) {
    spineAssetHandleList.push_back(handle);
}

void SpineCharacterDatabase::ReleaseMemory() {
    engine::AssetCatalogue* catalogue =
        AssetCatalogueManager::instance ? AssetCatalogueManager::instance->Catalogue() : nullptr;
    for (const engine::LoadHandle& handle : spineAssetHandleList)
        if (catalogue && handle.IsValid()) catalogue->Release(handle);
    spineAssetHandleList.clear();
}
