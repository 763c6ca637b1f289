/*
 * Creates the shop's manager beside its panel, fits the shared shop layout to the page area and
 * returns the callbacks that open it and report whether it is active.
 */
#include "scenes/library/ShopPage.h"

#include "engine/core/WeakRef.h"
#include "engine/ui/RectTransform.h"
#include "scenes/common/ShopPanel.h"
#include "store/ShopManager.h"

namespace scenes {

using namespace engine;

LibraryScreen BuildShopPage(GameObject& parent, const LibraryPageEntry& entry) {
    auto* shop = parent.AddChild("ShopManager")->AddComponent<ShopManager>();
    ShopPanelLayout layout;
    // Takes the parent's height, so the parent must be sized before this runs.
    layout.height = RectOf(parent)->sizeDelta.y;
    layout.closeButton = false;
    layout.wallet = false;
    BuildShopPanel(parent, *shop, layout);
    // The shop's panel takes the entry's name, as every page does.
    shop->shopPanel->SetName(entry.name);
    WeakRef<ShopManager> manager(shop);
    return {[manager](bool stat, int32_t option) {
                // Only option 1 passes true; every other value passes false.
                if (manager) manager->EnableShopPanel(stat, option == 1);
            },
            [manager] { return manager && manager->shopPanel->activeSelf(); }};
}

}  // namespace scenes
