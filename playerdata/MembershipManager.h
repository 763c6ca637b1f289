#pragma once
// The time-limited membership: days are added to the stored expiry, and the member
// test compares it with the device's local time.
#include <cstdint>
#include <string_view>

#include "engine/core/Singleton.h"

class MembershipManager : public engine::PersistentSingleton<MembershipManager> {
  public:
    static constexpr std::string_view duplicateMessage =
        "Membership Manager already exists, destory object";

    // Extends from the expiry while still a member, else from now, keeping the time
    // of day of that start (on the device's clock). Whole seconds; an expiry past the
    // year 2200 is held there.
    void AddMembershipCharge(int32_t _days);
    // True until the expiry instant, inclusive.
    bool ReadMembershipActive() const;
};
