#pragma once
// A world for one test: in-memory preferences, fake device, a temporary data folder,
// and a PlayerPrefManager with the chosen JSON switches. Destroying it resets every
// manager instance.
#include <memory>
#include <optional>

#include "engine/core/World.h"
#include "engine/platform/FakeDeviceServices.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "playerdata/PlayerPrefManager.h"
#include "tests/engine/storage/TempFolder.h"

namespace playerdatatest {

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

    engine::MemoryPreferenceStore prefs;
    engine::FakeDeviceServices device;
    engine::DataFolder data;
    engine::World world;  // last: destroyed first, while the services still exist
};

}  // namespace playerdatatest
