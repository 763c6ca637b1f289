#pragma once
// A world for one test: in-memory preferences, fake device, a temporary data folder,
// and a PlayerPrefManager with the chosen JSON switches. Destroying it resets every
// manager instance.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/platform/FakeDeviceServices.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "playerdata/DataInventory.h"
#include "playerdata/ItemObtainer.h"
#include "playerdata/MembershipManager.h"
#include "playerdata/ParticlePlayer.h"
#include "playerdata/PlayerPrefManager.h"
#include "tests/engine/storage/TempFolder.h"

namespace playerdatatest {

// Expected entries of the preference store, for comparing with All().
inline engine::PrefEntry Int(std::string key, int32_t v) {
    return {std::move(key), engine::PrefType::Int, v, 0, ""};
}
inline engine::PrefEntry Text(std::string key, std::string v) {
    return {std::move(key), engine::PrefType::String, 0, 0, std::move(v)};
}

// One row of a table of stored keys: after `write` on an empty store, the store holds
// exactly `stored`, and `readsBack` answers what was written.
struct StoredKeyCase {
    const char* name;
    std::function<void(PlayerPrefManager&)> write;
    std::vector<engine::PrefEntry> stored;
    std::function<bool(const PlayerPrefManager&)> readsBack;
};

inline void ExpectStoredKeys(engine::MemoryPreferenceStore& prefs, PlayerPrefManager& store,
                             const std::vector<StoredKeyCase>& cases) {
    for (const StoredKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.DeleteAll();
        c.write(store);
        EXPECT_EQ(prefs.All(), c.stored);
        EXPECT_TRUE(c.readsBack(store));
    }
}

class TestWorld {
  public:
    // The temp folder may be shared between worlds to test what survives a restart.
    explicit TestWorld(const enginetest::TempFolder& dataRoot) : data(dataRoot.Path()) {
        world.services.prefs = &prefs;
        world.services.device = &device;
        world.services.data = &data;
    }

    PlayerPrefManager& AddStore(PlayerPrefManager::JsonFormat format = {}) {
        return *world.CreateObject("PlayerPrefManager")->AddComponent<PlayerPrefManager>(format);
    }

    // The wallet, grants, membership and the celebration, the way the start-up scene
    // adds them (after the store).
    void AddEconomy() {
        world.CreateObject("DataInventory")->AddComponent<DataInventory>();
        world.CreateObject("ItemObtainer")->AddComponent<ItemObtainer>();
        world.CreateObject("MembershipManager")->AddComponent<MembershipManager>();
        ParticlePlayer::Build(world.SceneRoot());
    }

    // Sets the device clock to a local date and time in the device's zone.
    void SetLocalNow(int32_t year, int32_t month, int32_t day, int32_t hour = 12,
                     int32_t minute = 0, int32_t second = 0) {
        device.SetNow(Local(year, month, day, hour, minute, second));
    }
    std::chrono::system_clock::time_point Local(int32_t year, int32_t month, int32_t day,
                                                int32_t hour = 12, int32_t minute = 0,
                                                int32_t second = 0) const {
        return engine::FromLocal(device, {year, month, day, hour, minute, second});
    }

    engine::MemoryPreferenceStore prefs;
    engine::FakeDeviceServices device;
    engine::DataFolder data;
    engine::World world;  // last: destroyed first, while the services still exist
};

}  // namespace playerdatatest
