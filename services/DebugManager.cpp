/*
 * Polls the keyboard for two uses: driving a test figure and toggling the scene's debug console.
 * The flags live here, while the console belongs to DebugController, which checks debug mode again
 * before it toggles.
 */
#include "services/DebugManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "services/DebugController.h"

void DebugManager::Update() {
    const engine::Input* input = GetWorld().services.input;
    if (!input) return;
    if (spineComponent) RunKeyboardRig(*input);
    // The focus lookup runs only in the frame the key goes down.
    if (!input->GetKeyDown(kConsoleKey) || TypingInAField()) return;
    if (!isDebugMode) {
        engine::LogInfo("DebugManager: the debug console is off (start the game with --debug)");
        return;
    }
    if (DebugController::instance) DebugController::instance->ToggleConsole();
}

bool DebugManager::TypingInAField() const {
    const engine::EventSystem* events = GetWorld().services.events;
    engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    // Selection alone does not block the key; the selected field must also have focus.
    return field && field->isFocused();
}

// Needs spineComponent to be set, which Update checks first; the figure is used here without
// another test.
void DebugManager::RunKeyboardRig(const engine::Input& input) {
    engine::SkeletonAnimation* figure = spineComponent.Get();
    if (input.GetKeyDown(engine::Key::O)) {
        figure->SetAttachment("outfit", "outfit1");
        figure->SetAnimation("shock");
    }
    if (input.GetKeyDown(engine::Key::P)) {
        figure->SetAttachment("outfit", "outfit2");
        figure->SetAnimation("annoyed");
    }
    if (input.GetKeyDown(engine::Key::U)) {
        figure->SetSkin("skin1");
        figure->SetSlotsToSetupPose();
    }
    if (input.GetKeyDown(engine::Key::I)) {
        figure->SetSkin("skin3");
        figure->SetSlotsToSetupPose();
    }
}
