#include "story/MessengerSlot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void MessengerSlot::Awake() {
    label = ReaderLabel(messageContent);
}

void MessengerSlot::AssignMessengerSlotData(std::string_view _content) {
    if (!messageContent) return;
    label.Apply(ReaderLook::Stored());
    messageContent->text = std::string(_content);
    engine::RectTransform* text = engine::RectOf(messageContent->Object());
    engine::RectTransform* row = engine::RectOf(Object());
    if (!text || !bubble || !row) return;
    // A long message makes its bubble taller (with a little air under its last line); a
    // short one keeps the bubble's own size.
    constexpr float kAir = 16;
    const float needed = std::ceil(messageContent->preferredHeight()) + kAir;
    const float growth = std::max(0.0f, needed - text->sizeDelta.y);
    text->sizeDelta.y += growth;
    bubble->sizeDelta.y += growth;
    row->sizeDelta.y += growth;
}
