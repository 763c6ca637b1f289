#pragma once
// One book cover on a library book shelf: cover and title art, the book's name and
// first hashtag, the cover badge, and a coming-soon marker for books that cannot be
// opened yet (dimmed, and the cover takes no taps). Tapping an available cover opens
// the book's page.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class LibraryBookSlot : public engine::Behaviour {
  public:
    // Every live book slot (a slot joins when it is created, leaves when destroyed).
    static inline std::vector<LibraryBookSlot*> libraryBookSlots;

    // Editor fields.
    engine::Image* bookCoverImage = nullptr;
    engine::Image* bookTitleImage = nullptr;
    engine::Text* bookNameText = nullptr;
    engine::Text* bookTag = nullptr;
    engine::Button* bookSlotButton = nullptr;
    engine::GameObject* bookCoverMessage = nullptr;  // the badge, shown when there is a message
    engine::Text* bookCoverMessageText = nullptr;
    engine::GameObject* bookCoverMessageObj = nullptr;  // shown when the book is available
    engine::GameObject* comingSoonObj = nullptr;        // shown when it is not
    // Shown in place of a cover picture that is missing.
    std::optional<engine::Sprite> missingCoverSprite;

    int32_t bookID = 0;
    bool bookAvaliable = false;

    // Shows the book's record in the current language. A book the catalogue does not
    // know hides the slot (logged by the catalogue).
    void AssignBookData(int32_t _bookID);
    void RefreshBookData() { AssignBookData(bookID); }
    // Opens the book's page when the book is available; otherwise nothing.
    void ButtonSelectBook();
    // Every live slot reads its record again (after a language change).
    static void RefreshLanguage();

    ~LibraryBookSlot() override;

  protected:
    void Awake() override;
};
