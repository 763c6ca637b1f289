#pragma once
// One banner of a library banner shelf: the book's banner and title art. Tapping an
// available banner opens the book's page; a book that is coming soon shows its marker
// and takes no taps.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

class LibraryBannerSlot : public engine::Behaviour {
  public:
    // Every live banner slot.
    static inline std::vector<LibraryBannerSlot*> libraryBannerSlots;

    // Editor fields.
    engine::Image* bannerCoverImage = nullptr;
    engine::Image* bannerTitleImage = nullptr;
    engine::Button* bannerSlotButton = nullptr;
    engine::GameObject* comingSoonObj = nullptr;  // shown for a book that is coming soon

    int32_t bookID = 0;
    bool bookAvaliable = false;

    // Shows the book's pictures; a book the catalogue does not know hides the banner.
    void AssignBookData(int32_t _bookID);
    void RefreshBookData() { AssignBookData(bookID); }
    void ButtonSelectBook();
    static void RefreshLanguage();

    ~LibraryBannerSlot() override;

  protected:
    void Awake() override;
};
