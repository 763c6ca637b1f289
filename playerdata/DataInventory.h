#pragma once
// The wallet of the three currencies: gems (shown as rubies), keys, and coins (shown
// as lilacs). The counts live in the save store; this adds and spends them and keeps
// the wallet displays up to date.
//
// Wallet displays: every screen that shows counts (the gameplay top bar, the library,
// the coin-exchange page) puts a WalletDisplay on its labels. A display joins the
// wallet while it is enabled, so UpdateInventory reaches exactly the displays that
// exist, with no list of screens here.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/WeakRef.h"

class WalletDisplay;

class DataInventory : public engine::PersistentSingleton<DataInventory> {
  public:
    static constexpr std::string_view duplicateMessage = "[DataInventory] already exsist, destory";

    int32_t ReadGemCount() const;
    int32_t ReadKeyCount() const;
    int32_t ReadCoinCount() const;
    // Adds a signed amount (negative to spend). A result below zero is refused and
    // stores nothing; a result past 2147483647 is held there. The displays are
    // refreshed either way. True when the result is not negative.
    bool AddGem(int32_t _count);
    bool AddKey(int32_t _count);
    bool AddCoin(int32_t _count);
    // The player can pay `_price` gems. A price of 0 is free whatever the wallet holds,
    // even a count below zero left by an older build or an edit.
    static bool CanPayGems(int32_t _price);
    // Every wallet display that exists shows the current counts, in the order they
    // joined.
    void UpdateInventory();

    // Called by WalletDisplay when it is enabled and disabled.
    void RegisterWalletDisplay(WalletDisplay* _display);
    void RemoveWalletDisplay(WalletDisplay* _display);

  protected:
    void Awake() override;

  private:
    enum class Currency { Gem, Key, Coin };
    bool Add(Currency currency, int32_t count);

    std::vector<engine::WeakRef<WalletDisplay>> walletDisplays;
};
