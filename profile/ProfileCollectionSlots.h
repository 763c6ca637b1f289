#pragma once
// The tiles of the profile's collection rows: a story picture, a story item, a love
// interest. Picture and item tiles open the full-screen viewer once collected; until
// then they show their picture darkened under a lock. Love-interest tiles show the
// character's portrait and how close the player came to winning them.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

// What picture and item tiles share: a button, the picture, the lock over a tile
// not collected yet, and the stand-in shown while the picture loads or when it is
// missing.
class ProfileCollectionPictureSlot : public engine::Behaviour {
  public:
    engine::GameObject* lockedMark = nullptr;
    std::optional<engine::Sprite> missingSprite;

    bool collected = false;

  protected:
    // Shows the tile's state; `button` and `image` are the tile's own fields.
    void ShowState(engine::Button* button, engine::Image* image);
    // Opens the viewer on the tile's picture. The story's pictures are drawn at one
    // size per kind (`pictureSize`), which the viewer needs to keep their shape.
    void OpenViewer(engine::Image* image, const std::string& name, const char* kind,
                    engine::Vec2 pictureSize) const;
};

class ProfileCGSlot : public ProfileCollectionPictureSlot {
  public:
    // The story's backgrounds.
    static constexpr engine::Vec2 kPictureSize{1620, 1920};

    engine::Button* cgButton = nullptr;
    engine::Image* cgSprite = nullptr;
    std::string cgName;

    // Shows the story picture (a background of the story, loaded from the remote
    // catalogue); it opens only when collected.
    void AssignProfileCGSlot(int32_t _bookID, const std::string& _cgName);
    void ButtonViewCG();
};

class ProfileItemSlot : public ProfileCollectionPictureSlot {
  public:
    // The story's effect pictures cover the screen.
    static constexpr engine::Vec2 kPictureSize{1080, 1920};

    engine::Button* itemButton = nullptr;
    engine::Image* itemSprite = nullptr;
    std::string itemName;

    // The same with a story effect picture.
    void AssignProfileItemSlot(int32_t _bookID, const std::string& _itemName);
    void ButtonViewItem();
};

class ProfileLoverSlot : public engine::Behaviour {
  public:
    engine::Button* loverButton = nullptr;
    engine::Text* loverNameText = nullptr;
    engine::Image* loverSprite = nullptr;
    engine::Slider* loverProgressionSlider = nullptr;
    engine::Text* loverProgressionText = nullptr;
    std::optional<engine::Sprite> missingSprite;

    // The character's portrait and the highest affection reached in the book, up to
    // 100%; the tile is interactive once won. It has no view action.
    void AssignProfileLoverSlot(int32_t _bookID, const std::string& _characterName);
};
