#pragma once
// A titled row of book covers on the library page. The title has one text per
// language; a language past the end of the list shows the first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

class LibraryBookshelfSlot : public engine::Behaviour {
  public:
    // Every live book shelf (the name is the one the screen's design gives it).
    static inline std::vector<LibraryBookshelfSlot*> libraryBannerShelfSlotList;

    // Editor fields.
    engine::Text* bookshelfName = nullptr;
    engine::Template bookslotPrefab;  // a LibraryBookSlot
    engine::GameObject* bookslotSpawnLoc = nullptr;

    std::vector<std::string> bookshelfTranslationName;

    // Keeps the names, shows the current one, then one cover per ID in order.
    void AssignBookshelfData(const std::vector<std::string>& _bookshelfName,
                             const std::vector<int32_t>& _bookIDList);
    void RefreshBookshelfName();
    static void RefreshLanguage();

    ~LibraryBookshelfSlot() override;

  protected:
    void Awake() override;
};
