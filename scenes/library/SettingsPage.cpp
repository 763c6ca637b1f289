/*
 * Finds the canvas above the page's parent, creates the settings manager outside the page tree and
 * builds the shared panel with it. The returned pair of callbacks lets the library open or close
 * the page and ask whether it is showing.
 */
#include "scenes/library/SettingsPage.h"

#include "engine/core/WeakRef.h"
#include "engine/ui/Canvas.h"
#include "scenes/common/SettingsPanel.h"
#include "services/SettingsManager.h"

namespace scenes {

using namespace engine;

LibraryScreen BuildSettingsPage(GameObject& parent, const LibraryPageEntry&) {
    // The popups go on the canvas, the manager beside the canvas at the scene's top.
    GameObject* canvas = &parent;
    while (canvas->Parent() && !canvas->GetComponent<Canvas>()) canvas = canvas->Parent();
    // When the canvas has no parent, it serves as the root itself.
    GameObject* root = canvas->Parent() ? canvas->Parent() : canvas;
    auto* settings = root->AddChild("Settings")->AddComponent<SettingsManager>();
    GameObject* screen = BuildSettingsPanel(parent, *canvas, *settings, SettingsPlace::Library);
    // The callbacks hold weak references, so calling them after the scene's objects are gone does
    // nothing and reports the page as hidden.
    WeakRef<SettingsManager> manager(settings);
    WeakRef<GameObject> shown(screen);
    return {[manager](bool stat, int32_t) {
                if (manager) manager->EnableSettingsPanel(stat);
            },
            [shown] { return shown && shown->activeSelf(); }};
}

}  // namespace scenes
