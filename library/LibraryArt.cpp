/*
 * Fetches a slot's book record and sets its images; nothing is kept between calls, so a slot can
 * call these functions again on every refresh.
 */
#include "library/LibraryArt.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

std::optional<BookDataSO> ReadBookForSlot(engine::GameObject& slot, int32_t bookID) {
    // Without a catalogue the result is the same as for an unknown book: empty, with the slot
    // hidden.
    std::optional<BookDataSO> book =
        BookDatabase::instance ? BookDatabase::instance->ReadBookData(bookID) : std::nullopt;
    if (!book) slot.SetActive(false);
    return book;
}

void ShowBookPicture(engine::Image* image, const std::optional<engine::Sprite>& picture,
                     const std::optional<engine::Sprite>& standIn) {
    if (!image) return;
    const std::optional<engine::Sprite>& shown = picture ? picture : standIn;
    // With neither picture the old sprite is cleared too, so a refreshed image does not keep an
    // earlier one.
    image->sprite = shown;
    image->SetEnabled(shown.has_value());
}

void TintBookPicture(engine::Image* image, bool available) {
    if (!image) return;
    image->color = available
                       ? engine::Color::White()
                       : engine::Color{kComingSoonShade, kComingSoonShade, kComingSoonShade, 1};
}
