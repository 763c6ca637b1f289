/*
 * Runs one offer: it settles the purchase cycle, shows whether the offer can be bought, and hands
 * it to CoinExchangeManager for confirmation. The cycle's start and the purchases left are kept in
 * PlayerPrefManager under itemID, so limited offers need distinct ids. Start settles the cycle
 * before the first refresh, since a refill changes the count shown. After a payout the manager
 * calls ConfirmPurchase, which lowers the count and has the registered offers refreshed.
 */
#include "store/CoinExchangeSlot.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRuntime.h"
#include "library/UiText.h"
#include "playerdata/DataInventory.h"
#include "playerdata/DateText.h"
#include "playerdata/DateTimeManager.h"
#include "playerdata/PlayerPrefManager.h"
#include "rewards/DailyDate.h"
#include "store/CoinExchangeManager.h"

namespace {

constexpr engine::Color kCanBuy{1, 1, 1, 1};
constexpr engine::Color kCannotBuy{0.5f, 0.5f, 0.5f, 1};
constexpr int32_t kWeekDays = 7;

using std::chrono::days;

// Without an inventory the balance counts as 0, so an offer with a price above 0 cannot be bought.
int32_t CoinCount() {
    return DataInventory::instance ? DataInventory::instance->ReadCoinCount() : 0;
}

// The cycle title date: "Mar 03" whatever the player's language.
std::string TitleDate(DateTimePoint t) {
    return FormatDatePattern(t, "MMM dd", "en_US", DateTimeManager::TimeZoneId());
}

}  // namespace

// Call this before Start, which picks the cycle from the reset flags and reads the stored records
// by itemID.
void CoinExchangeSlot::AssignOffer(const CoinExchangeOffer& _offer) {
    itemID = _offer.itemID;
    cost = _offer.cost;
    itemList = _offer.itemList;
    itemDesc = _offer.itemDesc;
    itemPurchaseLimit = _offer.itemPurchaseLimit;
    dailyReset = _offer.dailyReset;
    weeklyReset = _offer.weeklyReset;
    engine::World* world = engine::World::CurrentOrNull();
    engine::UiRuntime* ui = world ? engine::UiRuntime::Of(*world) : nullptr;
    // With no UI runtime or an empty picture path, the sprite set earlier stays.
    if (ui && !_offer.itemSprite.empty()) itemSprite = ui->Sprites().Get(_offer.itemSprite);
}

void CoinExchangeSlot::Start() {
    // The title starts hidden, and the cycle routines show it again, so an offer without a reset
    // never displays one.
    if (resetTitle) resetTitle->Object().SetActive(false);
    if (CoinExchangeManager::instance)
        CoinExchangeManager::instance->RegisterCoinExchangeSlot(this);
    if (dailyReset && weeklyReset) {
        engine::LogWarning("CoinExchangeSlot: please only have at most one reset cycle enable");
    } else if (dailyReset) {
        StartDailyCycle();
    } else if (weeklyReset) {
        StartWeeklyCycle();
    }
    RefreshItemData();
    // Set last, so that an enable arriving before Start has finished does not show the offer with
    // an unsettled cycle.
    initialized = true;
}

void CoinExchangeSlot::OnEnable() {
    if (initialized) RefreshItemData();
}

void CoinExchangeSlot::StartDailyCycle() {
    if (resetTitle) resetTitle->Object().SetActive(true);
    if (purchaseLimitTitle) purchaseLimitTitle->Object().SetActive(true);
    PlayerPrefManager* prefs = PlayerPrefManager::instance;
    if (!prefs) return;
    const std::string last = prefs->ReadCoinExchangeLastExchangeTime(itemID);
    // On the same day the stored count stands. On a new day both records are written: the new
    // start, which keeps the next visit that day from refilling, and the full limit.
    if (!IsNewDaySince(last, "CoinExchangeSlot", fmt::format("cycle start of offer {}", itemID)))
        return;
    prefs->SetCoinExchangeLastExchangeTime(itemID, DateTimeManager::NowText());
    prefs->SetCoinExchangePurchaseLeft(itemID, itemPurchaseLimit);
}

// Decides from the days since the stored start whether the cycle is new, kept, rolled on or still
// running. Each path leaves the cycle's first day in cycleStart for the title.
void CoinExchangeSlot::StartWeeklyCycle() {
    if (resetTitle) resetTitle->Object().SetActive(true);
    if (purchaseLimitTitle) purchaseLimitTitle->Object().SetActive(true);
    PlayerPrefManager* prefs = PlayerPrefManager::instance;
    const DateTimePoint now = DateTimeManager::Now();
    if (!prefs) {
        // Nothing can be stored or refilled here, so the title simply shows today.
        displayTitleDate = TitleDate(now);
        return;
    }
    const std::string last = prefs->ReadCoinExchangeLastExchangeTime(itemID);
    const std::optional<int32_t> since = DateTimeManager::DaysSince(last);
    DateTimePoint cycleStart = now;
    if (!since) {
        // Never started, or a text nothing reads: a new cycle from today.
        prefs->SetCoinExchangeLastExchangeTime(itemID, DateTimeManager::NowText());
        prefs->SetCoinExchangePurchaseLeft(itemID, itemPurchaseLimit);
    } else if (*since < 0) {
        // The clock was moved back past the cycle's start: the cycle stays as it is, so
        // moving the clock back and forth again never refills it twice.
        engine::LogWarning(
            "CoinExchangeSlot: the cycle of offer {} starts {} day(s) after the device clock's "
            "today; it is kept as it is",
            itemID, -*since);
        // The dereference relies on ParseDate reading any text that DaysSince could count from.
        cycleStart = *DateTimeManager::ParseDate(last);
    } else if (*since >= kWeekDays) {
        // Aligned to the first start: as many whole weeks on as have passed.
        cycleStart = now - days(*since % kWeekDays);
        // The aligned day is stored, not today. After 17 days, 17 % 7 = 3, so the new cycle began
        // 3 days ago, exactly two weeks after the old start, and has 4 days left to run.
        prefs->SetCoinExchangeLastExchangeTime(itemID, DateTimeManager::FormatDate(cycleStart));
        prefs->SetCoinExchangePurchaseLeft(itemID, itemPurchaseLimit);
    } else {
        // Between 0 and 6 days in, the cycle is still running: only the title date is worked out
        // and no record is written.
        cycleStart = now - days(*since);
    }
    displayTitleDate = TitleDate(cycleStart);
}

// Without the preferences a limited offer reads as having 0 left, which blocks its purchase.
int32_t CoinExchangeSlot::ReadPurchaseLeft() const {
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    return prefs ? prefs->ReadCoinExchangePurchaseLeft(itemID, itemPurchaseLimit) : 0;
}

// Works out the look afresh from the balance and the stored count. A limited offer needs both
// enough coins and a purchase left; the weekly title also needs displayTitleDate, which
// StartWeeklyCycle fills in.
void CoinExchangeSlot::RefreshItemData() {
    bool canBuy = CoinCount() >= cost;
    if (IsLimited()) {
        const int32_t left = ReadPurchaseLeft();
        canBuy = canBuy && left > 0;
        if (purchaseLimitTitle)
            purchaseLimitTitle->text = fmt::format("{}/{}", left, itemPurchaseLimit);
        if (resetTitle)
            resetTitle->text =
                dailyReset ? ReadUiText("CoinExchange_DailySpecial")
                           : ReadUiText("CoinExchange_WeeklySpecial") + " - " + displayTitleDate;
    } else if (purchaseLimitTitle) {
        purchaseLimitTitle->Object().SetActive(false);
    }
    if (exchangeButton) exchangeButton->interactable = canBuy;
    if (exchangeButton2) exchangeButton2->color = canBuy ? kCanBuy : kCannotBuy;
}

void CoinExchangeSlot::ButtonExchangeItem() {
    // Both conditions are checked again at the press, because the button shows only what was true
    // at the last refresh.
    if (CoinCount() < cost) return;
    if (IsLimited() && ReadPurchaseLeft() <= 0) return;
    // The offer is marked before the panel opens, since the manager's payout finds it through this
    // reference.
    pendingCoinExchangeSlot = this;
    if (CoinExchangeManager::instance)
        CoinExchangeManager::instance->EnableConfirmationPanel(true, itemSprite, itemDesc, cost,
                                                               itemList);
}

void CoinExchangeSlot::ConfirmPurchase() {
    PlayerPrefManager* prefs = PlayerPrefManager::instance;
    // The count is read afresh and stored one lower, so 3 left becomes 2. The refresh below runs
    // for unlimited offers too, as their payouts also spend coins.
    if (IsLimited() && prefs) prefs->SetCoinExchangePurchaseLeft(itemID, ReadPurchaseLeft() - 1);
    if (CoinExchangeManager::instance) CoinExchangeManager::instance->RefreshAllItemData();
}
