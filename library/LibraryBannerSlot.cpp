/*
 * Fills one banner from the catalogue and the image database, and passes a tap on to the book's
 * page. The slot keeps only its book ID and whether the book can be opened, so a refresh simply
 * assigns the same ID again. A static list of live slots lets a language change reach them all
 * without going through their shelves.
 */
#include "library/LibraryBannerSlot.h"

#include <algorithm>
#include <optional>
#include <string>

#include "assets/ImageDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "library/BookDetailsManager.h"
#include "library/LibraryArt.h"

void LibraryBannerSlot::Awake() {
    libraryBannerSlots.push_back(this);
}

LibraryBannerSlot::~LibraryBannerSlot() {
    // The list holds plain pointers that RefreshLanguage dereferences, so a slot must leave it
    // before it dies.
    std::erase(libraryBannerSlots, this);
}

void LibraryBannerSlot::RefreshLanguage() {
    for (LibraryBannerSlot* slot : libraryBannerSlots) slot->RefreshBookData();
}

void LibraryBannerSlot::AssignBookData(int32_t _bookID) {
    bookID = _bookID;
    std::optional<BookDataSO> book = ReadBookForSlot(Object(), _bookID);
    // Set before the early return, so a slot whose book is unknown also refuses ButtonSelectBook.
    bookAvaliable = book && book->bookAvailable;
    if (!book) return;
    const std::string id = std::to_string(_bookID);
    ImageDatabase* images = ImageDatabase::instance;
    ShowBookPicture(bannerCoverImage, images ? images->GetBookBannerSprite(id) : std::nullopt,
                    std::nullopt);
    ShowBookPicture(bannerTitleImage, images ? images->GetBookTitleSprite(id) : std::nullopt,
                    std::nullopt);
    if (bannerSlotButton) bannerSlotButton->interactable = bookAvaliable;
    if (comingSoonObj) comingSoonObj->SetActive(!bookAvaliable);
}

void LibraryBannerSlot::ButtonSelectBook() {
    if (!bookAvaliable) return;
    if (BookDetailsManager::instance)
        BookDetailsManager::instance->EnableBookDetailsPanel(true, bookID);
}
