#pragma once
// The library's settings page (navigation page 5): the shared settings screen with its
// manager. Path: Canvas/Pages/Settings; the manager is on the scene's "Settings" object.
#include "scenes/library/LibraryPages.h"

namespace scenes {

LibraryScreen BuildSettingsPage(engine::GameObject& parent, const LibraryPageEntry& entry);

}  // namespace scenes
