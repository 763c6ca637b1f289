/*
 * Keeps a label's text in step with the current language. Enabling shows the text and puts the
 * label on LanguageManager's list, and disabling takes it off, so a language change refreshes it
 * only in between.
 */
#include "story/LanguageDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "story/LanguageManager.h"

void LanguageDisplay::OnEnable() {
    RefreshText();
    if (LanguageManager::instance) LanguageManager::instance->RegisterDisplayObject(this);
}

void LanguageDisplay::OnDisable() {
    if (LanguageManager::instance) LanguageManager::instance->RemoveDisplayObject(this);
}

void LanguageDisplay::FindLabels() {
    if (labelsSearched) return;
    labelsSearched = true;
    for (engine::Text* label : Object().GetComponents<engine::Text>()) {
        if (!label->richText && !displayText) displayText = label;
        if (label->richText && !displayRichText) displayRichText = label;
    }
}

void LanguageDisplay::RefreshText() {
    LanguageManager* manager = LanguageManager::instance;
    if (!manager) return;
    FindLabels();
    std::string text = manager->ReadContent(queryKey);
    // Copied here because the rich label below may move the string out; the plain label must come
    // first.
    if (displayText) displayText->text = text;
    if (displayRichText) displayRichText->text = std::move(text);
}
