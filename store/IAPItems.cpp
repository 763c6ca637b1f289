/*
 * Fills one shop tile from two sources: the price comes from the store's product, the limits from
 * the content table. Start copies the content record once and draws the tile; later refreshes,
 * which IAPManager runs after a grant, work from that copy and reread only the clock and the saved
 * purchase count. The tile is in IAPManager's list only while it is enabled, so a disabled one
 * misses those refreshes. The buy button passes just the product id on; the count shown changes
 * through the grant, not through the tap.
 */
#include "store/IAPItems.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "playerdata/PlayerPrefManager.h"
#include "store/IAPStoreController.h"
#include "store/ShopManager.h"

namespace {
const engine::Color kDisabledPrice{0.5f, 0.5f, 0.5f, 1};
}  // namespace

void IAPItems::OnEnable() {
    if (IAPManager::instance) IAPManager::instance->RegisterIAPItem(this);
}

void IAPItems::OnDisable() {
    if (IAPManager::instance) IAPManager::instance->RemoveIAPItem(this);
}

void IAPItems::Start() {
    Initialize();
}

void IAPItems::Initialize() {
    // Null without a controller or before the product list has been fetched. The limits are still
    // drawn then, and only the price text stays as it was.
    const engine::Product* product = IAPStoreController::instance
                                         ? IAPStoreController::instance->GetProduct(productID)
                                         : nullptr;
    iapContent = IAPManager::instance ? IAPManager::instance->ReadIAPContent(productID)
                                      : IAPManager::IAPContent{};
    // The list is shared by all tiles, and several products may carry the same tag, so a tag is
    // added only if it is not there yet.
    if (iapContent.purchaseLimited &&
        std::find(debugRecordList.begin(), debugRecordList.end(), iapContent.purchaseLimitTag) ==
            debugRecordList.end())
        debugRecordList.push_back(iapContent.purchaseLimitTag);
    RefreshIapItemDisplay();
    if (!priceText || !product) return;
    if (!product->HasPrice()) {
        engine::LogWarning("IAPItems: the store sent no price for {}", productID);
        return;
    }
    priceText->text = product->localizedPriceString;
}

void IAPItems::RefreshIapItemDisplay() {
    if (iapContent.timeLimited) {
        if (timeLimitObj) timeLimitObj->SetActive(true);
        if (timeLimitText)
            timeLimitText->text = fmt::format("To {}/{}", iapContent.timeDay, iapContent.timeMonth);
        const engine::DeviceServices* device = GetWorld().services.device;
        if (device && iapTransform) {
            // The bound is 0:00 local time on the last day: with 14/2 the tile is still shown at
            // midnight exactly and hidden by the first refresh after it. Hiding the root can
            // disable this tile and take it off IAPManager's list while this method is still
            // running.
            const auto lastDay = engine::FromLocal(
                *device, {iapContent.timeYear, iapContent.timeMonth, iapContent.timeDay, 0, 0, 0});
            if (device->Now() > lastDay) iapTransform->SetActive(false);
        }
    }
    if (iapContent.purchaseLimited) {
        if (purchaseLimitObj) purchaseLimitObj->SetActive(true);
        int32_t count =
            PlayerPrefManager::instance
                ? PlayerPrefManager::instance->ReadIAPPurchaseRecord(iapContent.purchaseLimitTag)
                : 0;
        if (count < 0) {
            engine::LogWarning(
                "IAPItems: the purchase count of \"{}\" is {} in the player's data; it counts as 0",
                iapContent.purchaseLimitTag, count);
            count = 0;
        }
        // With a limit of 1, no purchase shows "1/1" and one purchase shows "0/1" and closes the
        // tile. A count of 3 gives 1 - 3 = -2, which is shown as 0.
        const int32_t limit = iapContent.purchaseLimitCount;
        // More purchases than the limit (orders paid before the limit was lowered) show as
        // none left, not as a negative number.
        if (purchaseLimitText)
            purchaseLimitText->text = fmt::format("{}/{}", std::max(0, limit - count), limit);
        if (count >= limit) DisableIapItem();
    }
}

void IAPItems::DisableIapItem() {
    if (priceText) priceText->color = kDisabledPrice;
    if (iapTransform) iapTransform->SetAsLastSibling();
    if (iapButton) iapButton->interactable = false;
}

void IAPItems::ButtonShowPurchaseDelayTips() {
    // The toast goes first because the purchase can fail inside the next call, when the store
    // never started; the failure message then follows the toast.
    if (ShopManager::instance) ShopManager::instance->ShowPurchaseToast();
    if (IAPStoreController::instance) IAPStoreController::instance->IAPPurchaseItem(productID);
}

// Changes the saved counts only. No tile is redrawn here, and a later refresh updates the numbers
// but leaves a closed tile closed.
void IAPItems::DebugClearPurchaseRecord() {
    if (!PlayerPrefManager::instance) return;
    for (const std::string& tag : debugRecordList)
        PlayerPrefManager::instance->DebugClearIAPPurchaseRecord(tag);
}
