/*
 * Shows whether this button's language is the current one. Start sets the mark and subscribes to
 * language changes; a press only changes the language, and the mark follows through the listener
 * until OnDestroy unsubscribes.
 */
#include "story/LanguageSettingsSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "story/LanguageManager.h"

void LanguageSettingsSlot::Start() {
    RefreshSelected();
    LanguageManager* manager = LanguageManager::instance;
    if (!manager || languageListener != 0) return;
    // Weak, because ChangeLangIndex calls a copy of the listener list: this one can still be
    // called after the slot has unsubscribed and gone.
    engine::WeakRef<LanguageSettingsSlot> self(this);
    languageListener = manager->AddLanguageChangedListener([self] {
        if (self) self->RefreshSelected();
    });
}

void LanguageSettingsSlot::OnDestroy() {
    if (languageListener != 0 && LanguageManager::instance)
        LanguageManager::instance->RemoveLanguageChangedListener(languageListener);
    languageListener = 0;
}

void LanguageSettingsSlot::RefreshSelected() {
    if (!selectedImage) return;
    const LanguageManager* manager = LanguageManager::instance;
    selectedImage->SetActive(manager && manager->ReadLangIndex() == languageIndex);
}

void LanguageSettingsSlot::ButtonChangeLanguageIndex() {
    LanguageManager* manager = LanguageManager::instance;
    if (!manager) return;
    // The listeners, this slot's among them, move every button's mark.
    manager->ChangeLangIndex(languageIndex);
}
