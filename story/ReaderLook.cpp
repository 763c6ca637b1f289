#include "story/ReaderLook.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "playerdata/PlayerPrefManager.h"
#include "story/ChoiceManager.h"
#include "story/DialogueManager.h"
#include "story/MessengerManager.h"

namespace {

// Lets a text get smaller, from `size` down to a size still easy to read (or its own
// when that is smaller), until its box holds it.
void LetShrink(engine::Text& text, int32_t size) {
    constexpr int32_t kSmallest = 24;
    text.bestFit = true;
    text.resizeTextMaxSize = size;
    text.resizeTextMinSize = std::min(size, kSmallest);
}

}  // namespace

ReaderLook ReaderLook::Stored() {
    ReaderLook look;
    if (const PlayerPrefManager* prefs = PlayerPrefManager::instance) {
        look.textSize = prefs->ReadTextSize();
        look.highContrast = prefs->ReadHighContrastText();
        look.readableFont = prefs->ReadReadableFont();
    }
    return look;
}

void ApplyReaderLookToScene() {
    const ReaderLook look = ReaderLook::Stored();
    if (DialogueManager::instance) DialogueManager::instance->ApplyReaderLook(look);
    if (ChoiceManager::instance) ChoiceManager::instance->ApplyReaderLook(look);
    if (MessengerManager::instance) MessengerManager::instance->ApplyReaderLook(look);
}

// ---------------------------------------------------------------- labels

ReaderLabel::ReaderLabel(engine::Text* _label, bool _shrinkToFit)
    : label(_label), shrinkToFit(_shrinkToFit) {
    if (!_label) return;
    baseSize = _label->fontSize;
    baseFont = _label->font;
    baseColor = _label->color;
}

void ReaderLabel::Apply(const ReaderLook& look, bool inContrastBox) const {
    engine::Text* text = label.Get();
    if (!text) return;
    const auto size =
        static_cast<int32_t>(std::lround(static_cast<float>(baseSize) * look.Scale()));
    text->fontSize = size;
    // Only the body text changes face: titles keep their own.
    text->font =
        look.readableFont && baseFont.empty() ? std::string(ReaderLook::kReadableFont) : baseFont;
    // Only a box's own text changes colour: others are coloured by their presenters.
    if (inContrastBox) text->color = look.highContrast ? ReaderLook::kContrastText : baseColor;
    if (shrinkToFit) LetShrink(*text, size);
}

// ---------------------------------------------------------------- boxes

ReaderTextBox::ReaderTextBox(engine::RectTransform* _box, engine::Image* _picture,
                             engine::Text* _label)
    : box(_box), picture(_picture), label(_label) {
    if (_box) {
        baseBoxY = _box->anchoredPosition.y;
        baseBoxH = _box->sizeDelta.y;
    }
    if (_picture) baseBoxColor = _picture->color;
    if (engine::RectTransform* rect = _label ? engine::RectOf(_label->Object()) : nullptr)
        baseLabelH = rect->sizeDelta.y;
}

void ReaderTextBox::Apply(const ReaderLook& _look) {
    look = _look;
    label.Apply(look, true);
    if (engine::Image* image = picture.Get())
        image->color = look.highContrast ? ReaderLook::kContrastBox : baseBoxColor;
    Fit(fitted);
}

void ReaderTextBox::Fit(std::string_view text) {
    fitted = std::string(text);
    engine::Text* shown = label.Label();
    engine::RectTransform* outer = box.Get();
    engine::RectTransform* inner = shown ? engine::RectOf(shown->Object()) : nullptr;
    if (!shown || !outer || !inner) return;
    // Measured with the whole text, whatever part of it is written yet.
    std::string written = std::move(shown->text);
    shown->text = fitted;
    shown->bestFit = false;
    inner->sizeDelta.y = baseLabelH;
    const float needed = std::ceil(shown->preferredHeight());
    growth = std::clamp(needed - baseLabelH, 0.0f, std::max(0.0f, maxGrowth));
    inner->sizeDelta.y = baseLabelH + growth;
    outer->sizeDelta.y = baseBoxH + growth;
    outer->anchoredPosition.y = baseBoxY + growth;
    // Taller than the box may grow: smaller type rather than lines cut off.
    if (needed > baseLabelH + growth) LetShrink(*shown, shown->fontSize);
    shown->text = std::move(written);
}
