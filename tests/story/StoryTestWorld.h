#pragma once
// A world for one story test: in-memory preferences, a fake device and a temporary
// content folder the test fills. Destroying it resets every manager instance.
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/platform/FakeDeviceServices.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/Gzip.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace storytest {

class StoryTestWorld {
  public:
    StoryTestWorld() {
        world.services.prefs = &prefs;
        world.services.device = &device;
        world.services.content = &content;
    }

    void WriteContent(const std::string& rel, const std::string& bytes) {
        folder.Write(rel, bytes);
    }

    // Adds a manager the way a scene builder does: on its own object, awoken at once.
    template <typename T>
    T& Add(std::string name = "") {
        return *world.CreateObject(name.empty() ? "Manager" : name)->template AddComponent<T>();
    }

    enginetest::TempFolder folder;
    engine::MemoryPreferenceStore prefs;
    engine::FakeDeviceServices device;
    engine::ContentFolder content{folder.Path()};
    engine::World world;  // last: destroyed first, while the services still exist
};

// `text` as one gzip member (what the content build writes for "*.json.gz").
inline std::string Gzip(std::string_view text) {
    return engine::GzipBytes(text);
}

}  // namespace storytest
