/*
 * Fills the shop list with product tiles once, then opens, closes and scrolls it and shows two
 * timed messages. Opening goes through the same section jump as the navigation buttons, done at
 * once and again a frame later. The toast ignores calls while it is up, whereas the failure notice
 * restarts its time with each new message.
 */
#include "store/ShopManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRuntime.h"
#include "story/LanguageManager.h"

void ShopManager::Awake() {
    BuildProductTiles();
}

void ShopManager::BuildProductTiles() {
    // Called only from Awake, so the IAP manager and the tile template must be in place by then;
    // otherwise the list stays without tiles.
    const IAPManager* iap = IAPManager::instance;
    if (!iap || !productTileTemplate) return;
    for (const IAPManager::IAPContent& product : iap->iapContentList) {
        engine::GameObject* parent = product.shopSection == ShopSection::Gem   ? gemTileParent
                                     : product.shopSection == ShopSection::Key ? keyTileParent
                                                                               : nullptr;
        // A tile needs both a section and a catalogue entry with the same id, so a content record
        // without an entry is not offered. Tiles are made in the order of the content list.
        const bool sold =
            std::any_of(iap->productCatalogue.begin(), iap->productCatalogue.end(),
                        [&](const engine::ProductDefinition& d) { return d.id == product.iapID; });
        if (parent && sold) productTileTemplate(*parent, product);
    }
}

void ShopManager::EnableShopPanel(bool _stat, bool _isGem) {
    if (!shopPanel) return;
    shopPanel->SetActive(_stat);
    if (!_stat) return;
    ButtonShopSectionNav(_isGem);
    // Tiles that have just appeared settle in their first frame (an offer that has
    // ended hides itself), which can move the key section: place it once more then.
    StartRoutine([](ShopManager* shop, bool isGem) -> engine::Routine {
        co_await engine::NextFrame();
        shop->ButtonShopSectionNav(isGem);
    }(this, _isGem));
}

void ShopManager::ButtonShopSectionNav(bool _isGem) {
    if (!shopScrollContent) return;
    if (shopScroll) shopScroll->StopMovement();
    float y = 0;
    if (!_isGem && gemSectionTransform && keySectionTransform) {
        // The headers sit where the list's layout put them; lay out first, so a list
        // shown a moment ago has its places.
        if (engine::UiRuntime* ui = engine::UiRuntime::Of(GetWorld())) ui->RunLayout();
        // The offset of the key header from the gem header. With the gem header at -40 and the key
        // header at -640, y becomes 600, which brings the key header to where the gem header was.
        // For the gem section, or if a header is missing, y stays 0, the top of the list.
        y = gemSectionTransform->anchoredPosition.y - keySectionTransform->anchoredPosition.y;
    }
    shopScrollContent->anchoredPosition = {shopScrollContent->anchoredPosition.x, y};
}

void ShopManager::ShowPurchaseToast() {
    if (isShowingPurchaseDelayToast) return;
    StartRoutine(IEShowPurchaseToast());
}

engine::Routine ShopManager::IEShowPurchaseToast() {
    // Stays true for the whole wait, so a second call cannot start another timer for the same
    // toast.
    isShowingPurchaseDelayToast = true;
    if (purchaseDelayToast) purchaseDelayToast->SetActive(true);
    co_await engine::WaitRealSeconds(kPurchaseToastSeconds);
    if (purchaseDelayToast) purchaseDelayToast->SetActive(false);
    isShowingPurchaseDelayToast = false;
}

void ShopManager::ButtonGameplayCloseShop() {
    if (shopPanel) shopPanel->SetActive(false);
}

std::string ShopManager::PurchaseFailedKey(engine::PurchaseFailureReason _reason) {
    using R = engine::PurchaseFailureReason;
    switch (_reason) {
        case R::UserCancelled:
            return "Shop_Purchase_Cancelled";
        case R::PaymentDeclined:
            return "Shop_Purchase_Declined";
        case R::ExistingPurchasePending:
            return "Shop_Purchase_Busy";
        case R::DuplicateTransaction:
            return "Shop_Purchase_Owned";
        case R::ServiceUnavailable:
        case R::StoreNotConnected:
            return "Shop_Purchase_Unavailable";
        case R::ProductUnavailable:
            return "Shop_Purchase_ProductUnavailable";
        // Reasons without a line of their own share the general message, so a new reason still
        // gives a valid key.
        default:
            return "Shop_Purchase_Failed";
    }
}

void ShopManager::ShowPurchaseFailed(engine::PurchaseFailureReason _reason) {
    if (!purchaseNotice) return;
    const std::string key = PurchaseFailedKey(_reason);
    if (purchaseNoticeText)
        purchaseNoticeText->text =
            LanguageManager::instance ? LanguageManager::instance->ReadContent(key) : key;
    // The store has answered: "opening the store" is over, whatever its timer says.
    if (purchaseDelayToast) purchaseDelayToast->SetActive(false);
    // A newer line replaces the one shown and gets its full time.
    StopRoutine(noticeRoutine);
    // The stopped routine never reaches its hiding step, so it cannot cut the new message short.
    noticeRoutine = StartRoutine(IEShowPurchaseNotice());
}

// Uses purchaseNotice without a test; ShowPurchaseFailed, which starts it, has already returned if
// it is null.
engine::Routine ShopManager::IEShowPurchaseNotice() {
    purchaseNotice->SetActive(true);
    co_await engine::WaitRealSeconds(kPurchaseNoticeSeconds);
    purchaseNotice->SetActive(false);
}
