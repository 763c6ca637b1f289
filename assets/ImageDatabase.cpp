/*
 * Finds pictures by name along two paths. The getters that return a sprite go through BuiltIn,
 * which checks the name, builds a content path and answers within the call. Those that take an
 * image go through LoadRemote, which starts the IELoadRemote routine and returns; the routine
 * waits for the catalogue, loads, and writes the sprite into the image if it still exists.
 * RegisterMemory collects the load handles in imageAssetHandleList, and ReleaseMemory hands them
 * back to the catalogue.
 */
#include "assets/ImageDatabase.h"

#include "assets/AssetCatalogueManager.h"
#include "assets/AssetName.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRuntime.h"

namespace {

// Every built-in picture is rendered to PNG by the content build.
constexpr std::string_view kPictureExtension = ".png";

// Book "0" has no pictures of its own; it shows book 1's.
std::string BookPictureID(std::string id) {
    // Only the exact text "0" is mapped; "00" or an empty ID passes through unchanged.
    return id == "0" ? "1" : id;
}

}  // namespace

// The parts are joined with no separator, so folder must end in a slash: "Database/BookCover/" and
// "1" give "Database/BookCover/1.png". The level applies only to a missing picture; a refused name
// is logged as a warning either way.
std::optional<engine::Sprite> ImageDatabase::BuiltIn(std::string_view folder, std::string_view name,
                                                     std::string_view missingMessage, Level level) {
    auto report = [&](std::string_view message) {
        if (level == Level::Error)
            engine::LogError(message);
        else
            engine::LogWarning(message);
    };
    // Checked before the path is built, so a refused name never reaches the content folder. Only
    // name is checked, not folder.
    if (!IsPlainAssetName(name)) {
        engine::LogWarning(
            "ImageDatabase: refused the picture name \"{}\" in {}: not a plain file name", name,
            folder);
        return std::nullopt;
    }
    const std::string path =
        std::string(folder) + std::string(name) + std::string(kPictureExtension);
    const engine::ContentFolder* content = GetWorld().services.content;
    // A world without a content service is reported like a missing file.
    if (!content || !content->Exists(path)) {
        report(std::string(missingMessage) + std::string(name));
        return std::nullopt;
    }
    // The widget runtime knows the authored borders and sizes of pictures.
    if (engine::UiRuntime* ui = engine::UiRuntime::Of(GetWorld())) return ui->Sprites().Get(path);
    // Without a widget runtime the sprite carries just its path, and its other fields keep their
    // defaults.
    engine::Sprite sprite;
    sprite.path = path;
    return sprite;
}

std::optional<engine::Sprite> ImageDatabase::GetBookBannerSprite(std::string _bookID) {
    return BuiltIn("Database/BannerCover/", BookPictureID(std::move(_bookID)),
                   "ImageDatabase Get sprite error, bookBanner name: ", Level::Error);
}

std::optional<engine::Sprite> ImageDatabase::GetBookCoverSprite(std::string _bookID) {
    return BuiltIn("Database/BookCover/", BookPictureID(std::move(_bookID)),
                   "ImageDatabase Get sprite error, bookcover name: ", Level::Error);
}

std::optional<engine::Sprite> ImageDatabase::GetBookTitleSprite(std::string _bookID) {
    return BuiltIn("Database/BookTitle/", BookPictureID(std::move(_bookID)),
                   "ImageDatabase Get sprite error, book title name: ", Level::Error);
}

std::optional<engine::Sprite> ImageDatabase::GetProfileLoverSprite(int32_t _bookID,
                                                                   std::string_view _iconName) {
    // The number is used as it is, without BookPictureID: book 0 reads "Database/ProfileLover/0/",
    // not book 1's folder.
    return BuiltIn("Database/ProfileLover/" + std::to_string(_bookID) + "/", _iconName,
                   "ImageDatabase Get sprite, ProfileLover name: ", Level::Warning);
}

std::optional<engine::Sprite> ImageDatabase::GetProfileShopItemSprite(std::string_view _itemName) {
    return BuiltIn("Database/ProfileShopItem/", _itemName,
                   "ImageDatabase Get sprite, ProfileShopItem name: ", Level::Warning);
}

void ImageDatabase::GetBackgroundSprite(std::string_view _bgName, engine::Image* _targetImage) {
    LoadRemote(_bgName, "bg", "Failed to load BG: " + std::string(_bgName), _targetImage);
}

void ImageDatabase::GetVfxSprite(std::string_view _vfxName, engine::Image* _targetImage) {
    LoadRemote(_vfxName, "vfx",
               "ImageDatabase Get sprite error, vfx name: " + std::string(_vfxName), _targetImage);
}

void ImageDatabase::GetPhoneIconSprite(std::string_view _iconName, engine::Image* _targetImage) {
    LoadRemote(_iconName, "phoneicon",
               "ImageDatabase Get sprite, phoneIcon name: " + std::string(_iconName), _targetImage);
}

void ImageDatabase::LoadRemote(std::string_view name, std::string_view kind,
                               std::string failureMessage, engine::Image* target) {
    // The routine can outlive this call, so the views are copied into strings and the image is
    // held weakly: the caller's text may be gone, or the image destroyed, before the load ends.
    StartRoutine(IELoadRemote(std::string(name), std::string(kind), std::move(failureMessage),
                              engine::WeakRef<engine::Image>(target)));
}

// Parameters are taken by value because the coroutine keeps them across its waits; a view or
// reference here could dangle after the first co_await.
engine::Routine ImageDatabase::IELoadRemote(std::string name, std::string kind,
                                            std::string failureMessage,
                                            engine::WeakRef<engine::Image> target) {
    engine::AssetCatalogue* catalogue = co_await AssetCatalogueManager::WhenReady();
    // Nothing has been registered yet, so this exit leaves the handle list as it was.
    if (!catalogue) {
        engine::LogError(failureMessage);
        co_return;
    }
    // An entry must carry both keys: {"beach", "bg"} does not pick up an entry "beach" that is
    // tagged only "vfx".
    engine::LoadHandle handle =
        catalogue->LoadAssets({name, kind}, engine::MergeMode::Intersection);
    // Registered before the wait, so a ReleaseMemory that runs while the load is pending covers
    // this handle too.
    RegisterMemory(handle);
    co_await handle;
    const std::vector<engine::LoadedAsset> pictures = handle.Result();
    if (pictures.empty()) {
        // The handle stays in the list until ReleaseMemory, like every other.
        engine::LogError(failureMessage);
        co_return;
    }
    // Drawn from the bytes the load handed out (the downloaded, verified copy); the
    // catalogue's path only names the picture. The image holds the bytes, so it keeps
    // its picture after ReleaseMemory.
    if (engine::Image* image = target.Get()) {
        // When several entries match, the first one is shown and the rest are ignored.
        engine::Sprite sprite;
        sprite.path = pictures.front().file;
        sprite.bytes = pictures.front().bytes;
        image->sprite = std::move(sprite);
    }
}

// Duplicates are kept: asking for one picture twice adds two handles, and ReleaseMemory treats
// each separately.
void ImageDatabase::RegisterMemory(const engine::LoadHandle& handle) {
    imageAssetHandleList.push_back(handle);
}

void ImageDatabase::ReleaseMemory() {
    // The manager may not exist when this runs; the list is then emptied without any Release call.
    engine::AssetCatalogue* catalogue =
        AssetCatalogueManager::instance ? AssetCatalogueManager::instance->Catalogue() : nullptr;
    for (const engine::LoadHandle& handle : imageAssetHandleList)
        if (catalogue && handle.IsValid()) catalogue->Release(handle);
    // Emptying the list keeps a second call from releasing the same handles again.
    imageAssetHandleList.clear();
}
