#pragma once
// How the library's slots show book pictures: the picture, or a stand-in when the
// picture is missing, and the dark tint of books that cannot be opened yet.
#include <cstdint>
#include <optional>

#include "engine/ui/Sprite.h"
#include "story/BookDatabase.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

// The tint of covers and banners of books that are coming soon.
inline constexpr float kComingSoonShade = 0.15f;

// The book's record for a slot in the current language. A book the catalogue does not
// know (logged by the catalogue) hides the slot: nothing to show, nothing to tap.
std::optional<BookDataSO> ReadBookForSlot(engine::GameObject& slot, int32_t bookID);

// Shows `picture` in the image; without one, `stand-in` (or nothing: the image hides).
void ShowBookPicture(engine::Image* image, const std::optional<engine::Sprite>& picture,
                     const std::optional<engine::Sprite>& standIn);
// White for an available book, dark grey for one that is coming soon.
void TintBookPicture(engine::Image* image, bool available);
