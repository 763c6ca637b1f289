#pragma once
// Turns an image name into a picture. Two sources:
//  - pictures built into the game, under "Database/" in the content folder, read at
//    once: "Database/<Folder>/<name>.png" (the game adds ".png", the format the content
//    build renders every picture to);
//  - story-scene pictures in the remote asset catalogue (backgrounds "bg", effect
//    pictures "vfx", phone icons "phoneicon"), found by their name and kind key
//    together and put into the caller's image once loaded. Every remote load keeps
//    its handle until ReleaseMemory.
//
// Names become paths, so each must be a plain file name: one with a slash, "..", or an
// absolute path loads nothing and logs the refusal.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/LoadHandle.h"
#include "engine/core/Singleton.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
}

class ImageDatabase : public engine::PersistentSingleton<ImageDatabase> {
  public:
    std::vector<engine::LoadHandle> imageAssetHandleList;

    // Built-in pictures; nullopt (logged) when the folder holds none of that name. The
    // book ID "0" reads book 1's picture.
    std::optional<engine::Sprite> GetBookBannerSprite(std::string _bookID);
    std::optional<engine::Sprite> GetBookCoverSprite(std::string _bookID);
    std::optional<engine::Sprite> GetBookTitleSprite(std::string _bookID);
    std::optional<engine::Sprite> GetProfileLoverSprite(int32_t _bookID,
                                                        std::string_view _iconName);
    std::optional<engine::Sprite> GetProfileShopItemSprite(std::string_view _itemName);

    // Remote pictures: return at once; the image shows the picture when its load
    // finishes, and keeps what it showed when the load fails (logged).
    void GetBackgroundSprite(std::string_view _bgName, engine::Image* _targetImage);
    void GetVfxSprite(std::string_view _vfxName, engine::Image* _targetImage);
    void GetPhoneIconSprite(std::string_view _iconName, engine::Image* _targetImage);

    void RegisterMemory(const engine::LoadHandle& handle);
    // Releases every handle that is still valid, then empties the list. Images keep
    // the pictures they were given.
    void ReleaseMemory();

  private:
    enum class Level { Warning, Error };
    std::optional<engine::Sprite> BuiltIn(std::string_view folder, std::string_view name,
                                          std::string_view missingMessage, Level level);
    void LoadRemote(std::string_view name, std::string_view kind, std::string failureMessage,
                    engine::Image* target);
    engine::Routine IELoadRemote(std::string name, std::string kind, std::string failureMessage,
                                 engine::WeakRef<engine::Image> target);
};
