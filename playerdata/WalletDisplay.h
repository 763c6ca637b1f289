#pragma once
// Labels that show the wallet. Put one on a screen's gem, key or coin labels (any of
// the three may be absent); while it is enabled it shows the counts and the wallet
// refreshes it after every change. `onRefresh` lets a screen do more on a change (a
// shop button that greys out, say); it runs after the labels are set.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"

namespace engine {
class Text;
}

class WalletDisplay : public engine::Behaviour {
  public:
    // Editor fields, set by the scene builder.
    engine::WeakRef<engine::Text> gemText;
    engine::WeakRef<engine::Text> keyText;
    engine::WeakRef<engine::Text> coinText;
    std::function<void()> onRefresh;

    // Shows the counts in decimal (nothing without a DataInventory).
    void Refresh();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
