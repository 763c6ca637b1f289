/*
 * Fills one history row and sizes it to its text: the reader's look goes on first, then the
 * optional name, then the line below it, and the summed height is stored on the row and returned.
 */
#include "story/HistorySlot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

engine::RectTransform* RectOf(engine::Text* label) {
    return label ? label->Object().GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

float HistorySlot::AssignEntry(const ChapterHistoryManager::Entry& _entry,
                               const ReaderLook& _look) {
    // A row is made fresh from its template for each showing: its labels are as built.
    ReaderLabel(speakerText).Apply(_look);
    ReaderLabel(lineText).Apply(_look);
    const bool named = !_entry.speaker.empty() && !_entry.choice;
    if (speakerText) {
        speakerText->text = named ? _entry.speaker : "";
        speakerText->Object().SetActive(named);
        // Scales the current height in place, so a second call on the same row would enlarge it
        // again.
        if (engine::RectTransform* rect = RectOf(speakerText))
            rect->sizeDelta.y = std::ceil(rect->sizeDelta.y * _look.Scale());
    }
    // A nameHeight of 30 at scale 1.25 gives 37.5, rounded up to 38, so the line starts at y -38;
    // unnamed rows start at 0.
    const float top = named ? std::ceil(nameHeight * _look.Scale()) : 0;
    float textHeight = 0;
    if (lineText) {
        // An option taken reads as the player's answer.
        lineText->text = _entry.choice ? "\u203a " + _entry.text : _entry.text;
        lineText->fontStyle = _entry.choice ? engine::FontStyle::Italic : engine::FontStyle::Normal;
        if (engine::RectTransform* rect = RectOf(lineText)) {
            // Measured only once font, text and style are set, as each can change the height.
            textHeight = std::ceil(lineText->preferredHeight());
            rect->anchoredPosition.y = -top;
            rect->sizeDelta.y = textHeight;
        }
    }
    const float height = top + textHeight + padding;
    if (auto* rect = Object().GetComponent<engine::RectTransform>()) rect->sizeDelta.y = height;
    return height;
}
