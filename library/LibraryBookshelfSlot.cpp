/*
 * Builds a titled row of covers and keeps the title in the current language. The list of
 * translated names is stored, so a language change only picks another entry and creates no covers
 * again. The covers refresh themselves through their own static list, which is why RefreshLanguage
 * here touches titles alone.
 */
#include "library/LibraryBookshelfSlot.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "library/LibraryBookSlot.h"
#include "story/LanguageManager.h"

void LibraryBookshelfSlot::Awake() {
    libraryBannerShelfSlotList.push_back(this);
}

LibraryBookshelfSlot::~LibraryBookshelfSlot() {
    // RefreshLanguage follows these raw pointers, so a destroyed shelf must not stay listed.
    std::erase(libraryBannerShelfSlotList, this);
}

void LibraryBookshelfSlot::RefreshLanguage() {
    for (LibraryBookshelfSlot* shelf : libraryBannerShelfSlotList) shelf->RefreshBookshelfName();
}

void LibraryBookshelfSlot::AssignBookshelfData(const std::vector<std::string>& _bookshelfName,
                                               const std::vector<int32_t>& _bookIDList) {
    // The title is set before the template check, so a shelf that cannot make covers still shows
    // its name.
    bookshelfTranslationName = _bookshelfName;
    RefreshBookshelfName();
    if (!bookslotPrefab) {
        engine::LogError("LibraryBookshelfSlot: no book slot template; the shelf stays empty");
        return;
    }
    for (int32_t id : _bookIDList) {
        engine::GameObject* object =
            GetWorld().Instantiate(bookslotPrefab, bookslotSpawnLoc, "Book" + std::to_string(id));
        if (auto* slot = object ? object->GetComponent<LibraryBookSlot>() : nullptr)
            slot->AssignBookData(id);
    }
}

void LibraryBookshelfSlot::RefreshBookshelfName() {
    if (!bookshelfName) return;
    // Must come before the lookup below, whose fallback reads entry 0 and so needs at least one
    // name.
    if (bookshelfTranslationName.empty()) {
        bookshelfName->text.clear();
        return;
    }
    const int32_t language = LanguageManager::instance ? LanguageManager::instance->langIndex : 0;
    // With two names, language 1 shows the second, while language 2 is past the end and shows
    // entry 0.
    const bool listed =
        language >= 0 && static_cast<size_t>(language) < bookshelfTranslationName.size();
    bookshelfName->text = bookshelfTranslationName[listed ? static_cast<size_t>(language) : 0];
}
