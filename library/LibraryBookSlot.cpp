/*
 * Shows one book as a cover with its texts and badge, and opens the book's page on a tap.
 * AssignBookData does all the display work from a book ID; a refresh repeats it with the stored
 * ID. Live slots are kept in a static list, joined in Awake and left in the destructor, which
 * RefreshLanguage walks.
 */
#include "library/LibraryBookSlot.h"

#include <algorithm>
#include <string>

#include "assets/ImageDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "library/BookDetailsManager.h"
#include "library/LibraryArt.h"

void LibraryBookSlot::Awake() {
    libraryBookSlots.push_back(this);
}

LibraryBookSlot::~LibraryBookSlot() {
    std::erase(libraryBookSlots, this);
}

void LibraryBookSlot::RefreshLanguage() {
    // AssignBookData neither creates nor destroys slots; the list must not change during this
    // loop.
    for (LibraryBookSlot* slot : libraryBookSlots) slot->RefreshBookData();
}

void LibraryBookSlot::AssignBookData(int32_t _bookID) {
    bookID = _bookID;
    std::optional<BookDataSO> book = ReadBookForSlot(Object(), _bookID);
    // False for an unknown book as well, and set before the return below so that ButtonSelectBook
    // sees it.
    bookAvaliable = book && book->bookAvailable;
    if (!book) return;
    const std::string id = std::to_string(_bookID);
    ImageDatabase* images = ImageDatabase::instance;
    ShowBookPicture(bookCoverImage, images ? images->GetBookCoverSprite(id) : std::nullopt,
                    missingCoverSprite);
    ShowBookPicture(bookTitleImage, images ? images->GetBookTitleSprite(id) : std::nullopt,
                    std::nullopt);
    if (bookNameText) bookNameText->text = book->bookName;
    // The emptiness test is needed because front() on an empty list is undefined.
    if (bookTag) bookTag->text = book->bookHashTags.empty() ? "" : book->bookHashTags.front();
    const bool hasMessage = !book->bookCoverMessage.empty();
    if (bookCoverMessage) bookCoverMessage->SetActive(hasMessage);
    if (bookCoverMessageText) bookCoverMessageText->text = book->bookCoverMessage;

    if (bookSlotButton) bookSlotButton->interactable = bookAvaliable;
    if (comingSoonObj) comingSoonObj->SetActive(!bookAvaliable);
    if (bookCoverMessageObj) bookCoverMessageObj->SetActive(bookAvaliable);
    // Runs on every assignment, so a book that has become available gets its white tint back.
    TintBookPicture(bookCoverImage, bookAvaliable);
    TintBookPicture(bookTitleImage, bookAvaliable);
}

void LibraryBookSlot::ButtonSelectBook() {
    if (!bookAvaliable) return;
    if (BookDetailsManager::instance)
        BookDetailsManager::instance->EnableBookDetailsPanel(true, bookID);
}
