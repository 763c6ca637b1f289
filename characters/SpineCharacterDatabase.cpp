/*
 * Turns a character number into a template through an asynchronous catalogue load. A request
 * returns a task at once, while a routine waits for the catalogue, loads the assets, joins the
 * skeleton with its pictures and completes the task. Failures complete it too, with an empty
 * figure, so a waiting caller is not left hanging. Load handles collect in one list until
 * ReleaseMemory.
 */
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

namespace {

// The figure of a load: its skeleton, with each attachment drawn from the bytes of the
// picture the same load brought (the figure's pictures carry its keys too). Null when
// the load holds no skeleton.
std::shared_ptr<const engine::SkeletonData> FigureOf(
    const std::vector<engine::LoadedAsset>& assets) {
    // The keys are views into the file names of the loaded assets, so the map must not outlive
    // them. If two pictures share a file name, the first is kept.
    std::unordered_map<std::string_view, const engine::LoadedAsset*> pictures;
    const engine::LoadedAsset* skeleton = nullptr;
    for (const engine::LoadedAsset& asset : assets) {
        if (asset.type == engine::AssetType::Image) pictures.emplace(asset.file, &asset);
        if (asset.type == engine::AssetType::Skeleton && !skeleton) skeleton = &asset;
    }
    if (!skeleton) return nullptr;
    auto loaded = engine::LoadSkeletonData(skeleton->Text(), skeleton->file);
    if (!loaded || pictures.empty()) return loaded;
    // The picture bytes are written into a copy, which leaves the loaded skeleton unchanged.
    auto figure = std::make_shared<engine::SkeletonData>(*loaded);
    for (auto& skin : figure->skins)
        for (auto& slot : skin.slots)
            for (auto& [name, attachment] : slot) {
                auto it = pictures.find(attachment.picture);
                if (it != pictures.end())
                    attachment.pictureBytes = it->second->bytes;
                else
                    engine::LogWarning(
                        "SpineCharacterDatabase: {} shows {}, which the catalogue does not "
                        "list with the figure; it is read from the content folder",
                        skeleton->file, attachment.picture);
            }
    return figure;
}

}  // namespace

engine::Task<engine::Template> SpineCharacterDatabase::GetCharacterSpineObject(
    int32_t _characterIndex) {
    engine::TaskSource<engine::Template> result;
    // The routine gets its own copy of the source and may complete it long after this method has
    // returned.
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
        // The handle is listed before the wait, so ReleaseMemory also covers loads still under
        // way.
        RegisterMemory(handle);
        co_await handle;
        if (handle.Succeeded()) data = FigureOf(handle.Result());
        // A load that gave no figure is released at once; a good one stays held, as its template
        // is in use.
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
    // Without a catalogue there is nothing to release through, so the handles are just dropped.
    engine::AssetCatalogue* catalogue =
        AssetCatalogueManager::instance ? AssetCatalogueManager::instance->Catalogue() : nullptr;
    for (const engine::LoadHandle& handle : spineAssetHandleList)
        if (catalogue && handle.IsValid()) catalogue->Release(handle);
    spineAssetHandleList.clear();
}
