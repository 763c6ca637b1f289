#pragma once
// One entry of the book page's chapter list: "Chapter N", greyed and untappable until
// the player's progress reaches it, with marks for a chapter that is still locked, one
// being read (a saved place) and one completed, and the selection frame.
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class BookDetailsChapterSlot : public engine::Behaviour {
  public:
    // Editor fields.
    engine::Button* chapterButton = nullptr;
    engine::Text* chapterText = nullptr;
    engine::GameObject* chapterCompletedText = nullptr;  // shown when completed
    engine::GameObject* selectedIndicator = nullptr;
    engine::GameObject* lockedObj = nullptr;      // shown while the chapter is not unlocked
    engine::GameObject* inProgressObj = nullptr;  // shown while it has a saved place

    int32_t chapterIndex = 1;

    // "Chapter N" (in the current language) and the slot's chapter number.
    void AssignInfoText(int32_t _chapterIndex);
    void EnableSelectedIndicator(bool _stat);
    // Tappable and white when reached, grey and untappable when not.
    void EnableSelectButton(bool _reachedProgress);
    void RefreshChapterCompleted(int32_t _bookID);
    // The completed, locked and in-progress marks from the save store.
    void RefreshChapterState(int32_t _bookID);
    void ButtonSelectChapter();
};
