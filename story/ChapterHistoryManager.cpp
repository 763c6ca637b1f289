/*
 * Keeps the lines shown and choices taken, and turns them into rows of the history panel.
 * Additions go through one private step that trims the list; the rows are rebuilt from the whole
 * list on opening and whenever an entry arrives while the panel is open.
 */
#include "story/ChapterHistoryManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "story/HistorySlot.h"

void ChapterHistoryManager::Awake() {
    if (historyPanel) historyPanel->SetActive(false);
}

void ChapterHistoryManager::AddLine(std::string_view _speaker, std::string_view _text) {
    Add({std::string(_speaker), std::string(_text), false});
}

void ChapterHistoryManager::AddChoice(std::string_view _text) {
    Add({"", std::string(_text), true});
}

void ChapterHistoryManager::Add(Entry entry) {
    entries.push_back(std::move(entry));
    while (entries.size() > kMaxEntries) entries.pop_front();
    // A closed panel keeps its old rows, as EnableHistoryPanel rebuilds them on opening.
    if (IsOpen()) RebuildRows();
}

bool ChapterHistoryManager::IsOpen() const {
    return historyPanel && historyPanel->activeSelf();
}

void ChapterHistoryManager::EnableHistoryPanel(bool _stat) {
    if (!historyPanel) return;
    historyPanel->SetActive(_stat);
    if (_stat) RebuildRows();
}

void ChapterHistoryManager::RebuildRows() {
    if (historyEmptyHint) historyEmptyHint->SetActive(entries.empty());
    if (!historyContent || !historyRowPrefab) return;
    for (const auto& child : historyContent->Children()) engine::Destroy(child.get());
    const ReaderLook look = ReaderLook::Stored();
    float y = 0;
    for (const Entry& entry : entries) {
        engine::GameObject* row = GetWorld().Instantiate(historyRowPrefab, historyContent, "Row");
        auto* slot = row->GetComponent<HistorySlot>();
        // Dropped before y moves on, so it leaves no gap.
        if (!slot) {
            engine::Destroy(row);
            continue;
        }
        engine::EnsureRectTransform(*row).anchoredPosition.y = -y;
        y += slot->AssignEntry(entry, look) + rowSpacing;
    }
    // Takes off the spacing added after the last row: heights 100 and 60 with spacing 24 put the
    // rows at 0 and -124, and 208 - 24 gives 184. With no rows the max turns -24 into 0.
    engine::EnsureRectTransform(*historyContent).sizeDelta.y = std::max(0.0f, y - rowSpacing);
    // The newest line at the bottom of the view, where the chapter goes on; a history
    // shorter than the view reads from its top.
    if (historyScroll) historyScroll->SetVerticalNormalizedPosition(0);
}
