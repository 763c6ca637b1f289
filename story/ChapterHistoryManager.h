#pragma once
// The chapter's history: the lines shown so far in this chapter (the speaker's name as
// it was shown, and the text), newest last, and the options the player took. The panel
// opens from the top bar, scrolled to the newest line, and closes with its close button,
// a tap beside it or the back key. A resumed chapter's history starts at the line it
// resumed on: what was read in an earlier session is not kept.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

namespace engine {
class ScrollRect;
}  // namespace engine

class ChapterHistoryManager : public engine::SceneSingleton<ChapterHistoryManager> {
  public:
    // Lines kept; the oldest go first.
    static constexpr size_t kMaxEntries = 300;

    struct Entry {
        std::string speaker;  // "" when no name was shown
        std::string text;
        bool choice = false;  // an option the player took
        bool operator==(const Entry&) const = default;
    };

    // Editor fields: the panel, the scroll view and its content (the rows' parent), the
    // template of one row (an object with a HistorySlot) and the hint shown while the
    // chapter has shown no line yet.
    engine::GameObject* historyPanel = nullptr;
    engine::ScrollRect* historyScroll = nullptr;
    engine::GameObject* historyContent = nullptr;
    engine::Template historyRowPrefab;
    engine::GameObject* historyEmptyHint = nullptr;
    // Space between two rows.
    float rowSpacing = 24;

    void AddLine(std::string_view _speaker, std::string_view _text);
    void AddChoice(std::string_view _text);
    const std::deque<Entry>& Entries() const { return entries; }

    // Shows the panel with a row per entry, scrolled to the newest; hides it.
    void EnableHistoryPanel(bool _stat);
    void ButtonHistory() { EnableHistoryPanel(true); }
    void ButtonCloseHistory() { EnableHistoryPanel(false); }
    bool IsOpen() const;

  protected:
    void Awake() override;

  private:
    void Add(Entry entry);
    void RebuildRows();

    std::deque<Entry> entries;
};
