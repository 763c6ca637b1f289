#pragma once
// The start-up asset step's manager (AddressableManager) with its panels: the download
// prompt, no internet, an unstable connection and the update reminder. They sit in a
// canvas of their own under the manager's object, so they survive scene changes with
// it, above the loading screen (the reminder may come up while the library loads).
//
// Widget paths (the manager lives among the persistent objects):
//   AddressableManager/Panels/DownloadPrompt            the prompt (Panel/Text, Panel/Download)
//   AddressableManager/Panels/NoInternet                Panel/Retry
//   AddressableManager/Panels/Unstable                  Panel/Retry
//   AddressableManager/Panels/NewVersion                Panel/Update, Panel/Later
#include "engine/core/GameObject.h"

namespace scenes {

inline constexpr int kAssetPanelsSortingOrder = 1100;

void BuildAddressableManager(engine::GameObject& root);

}  // namespace scenes
