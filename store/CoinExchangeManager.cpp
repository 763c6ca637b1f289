/*
 * Keeps the list of live offers and carries an exchange from confirmation to payout. An offer
 * marks itself as pending and calls EnableConfirmationPanel, which stores the price and bundle.
 * Confirming leads to GiveItemToPlayer, which pays from those stored values and then lets the
 * offer count the purchase. Cancelling clears the pending offer instead.
 */
#include "store/CoinExchangeManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "library/UiText.h"
#include "playerdata/DataInventory.h"
#include "playerdata/ItemObtainer.h"
#include "store/CoinExchangeSlot.h"

void CoinExchangeManager::RegisterCoinExchangeSlot(CoinExchangeSlot* _coinExchangeSlot) {
    if (!_coinExchangeSlot) return;
    // References to destroyed offers are dropped first, so the list does not grow with dead
    // entries; an offer already listed is not added twice.
    std::erase_if(coinExchangeSlots, [](const auto& ref) { return !ref; });
    for (const auto& ref : coinExchangeSlots)
        if (ref.Get() == _coinExchangeSlot) return;
    coinExchangeSlots.emplace_back(_coinExchangeSlot);
}

void CoinExchangeManager::EnableCoinExchangePanel(bool _stat) {
    if (coinExchangePanel) coinExchangePanel->SetActive(_stat);
    if (coinExchangeConfirmationPanel) coinExchangeConfirmationPanel->SetActive(false);
    if (_stat) RefreshCoinDisplay();
}

void CoinExchangeManager::RefreshCoinDisplay() {
    if (coinDisplayText && DataInventory::instance)
        coinDisplayText->text = std::to_string(DataInventory::instance->ReadCoinCount());
}

void CoinExchangeManager::RefreshAllItemData() {
    // An offer may be destroyed while the others refresh.
    std::vector<engine::WeakRef<CoinExchangeSlot>> slots = coinExchangeSlots;
    for (const auto& ref : slots)
        if (CoinExchangeSlot* slot = ref.Get()) slot->RefreshItemData();
}

void CoinExchangeManager::EnableConfirmationPanel(
    bool _stat, const engine::Sprite& _itemSprite, const std::string& _itemDesc, int32_t _itemCost,
    const std::vector<DefinitionManager::Item>& _itemList) {
    if (coinExchangeConfirmationPanel) coinExchangeConfirmationPanel->SetActive(_stat);
    if (!_stat) return;
    // Price and bundle are stored before the picture and text are looked at, because the payout
    // reads them even when those widgets are unset.
    pendingItemCost = _itemCost;
    pendingItemList = _itemList;
    if (confirmationImage) confirmationImage->sprite = _itemSprite;
    if (!confirmationText) return;
    const std::string price = "<color=#8BB1FF>" + std::to_string(_itemCost) + " Lilac</color>?";
    // The inner call fills in the price first, so a "{1}" inside the description would not be
    // replaced by it.
    confirmationText->text =
        FillPlaceholder(FillPlaceholder(ReadUiText("CoinExchange_Confirm_Desc"), "{1}", price),
                        "{0}", ReadUiText(_itemDesc));
}

void CoinExchangeManager::ButtonCancelExchange() {
    if (coinExchangeConfirmationPanel) coinExchangeConfirmationPanel->SetActive(false);
    // With no offer waiting, a later confirmation pays nothing.
    CoinExchangeSlot::pendingCoinExchangeSlot = nullptr;
}

void CoinExchangeManager::ButtonConfirmExchange() {
    if (coinExchangeConfirmationPanel) coinExchangeConfirmationPanel->SetActive(false);
    GiveItemToPlayer();
}

void CoinExchangeManager::GiveItemToPlayer() {
    // The offer is taken out of waiting first: a second confirmation in the same frame
    // finds none and pays nothing.
    CoinExchangeSlot* slot = CoinExchangeSlot::pendingCoinExchangeSlot.Get();
    CoinExchangeSlot::pendingCoinExchangeSlot = nullptr;
    DataInventory* wallet = DataInventory::instance;
    ItemObtainer* obtainer = engine::Required<ItemObtainer>(
        "CoinExchangeManager: no ItemObtainer, nothing is exchanged");
    // Leaving here costs no coins, but the offer is no longer waiting and has to be pressed again.
    if (!slot || !wallet || !obtainer) return;
    // The purchases left are read again at payout, since the count may have changed after the
    // confirmation opened. The refresh brings the offer's counter and button back in line with it.
    if (slot->IsLimited() && slot->ReadPurchaseLeft() <= 0) {
        engine::LogInfo("CoinExchangeManager: offer {} has no purchase left in this cycle",
                        slot->itemID);
        slot->RefreshItemData();
        return;
    }
    // A balance equal to the price is enough: at a price of 1000, 1000 coins pass and 999 do not.
    if (wallet->ReadCoinCount() < pendingItemCost) return;
    // The payment, the bundle and the count in one frame: the store commits all or none.
    if (!wallet->AddCoin(-pendingItemCost)) return;
    obtainer->AddItemToPlayerInventory(pendingItemList);
    engine::LogInfo("CoinExchangeManager: offer {} exchanged for {} coins", slot->itemID,
                    pendingItemCost);
    // Counting comes after the grant, and it also refreshes the other offers, which the smaller
    // balance may have put out of reach.
    slot->ConfirmPurchase();
}
