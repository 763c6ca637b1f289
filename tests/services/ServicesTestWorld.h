#pragma once
// The game's persistent managers (the save store, the text table, the reminders, the
// analytics and the debug switch among them) in a headless world on a temporary
// content folder (the game's text table, or one a test writes) and, when asked, a
// player data folder that outlives the world, so a test can start the game twice on
// the same data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/headless/HeadlessWorld.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "scenes/common/CoreManagers.h"
#include "tests/engine/storage/TempFolder.h"

namespace servicestest {

class ServicesTestWorld {
  public:
    ServicesTestWorld() {
        const char* source = std::getenv("STORYGAME_SOURCE");
        std::filesystem::path texts =
            std::filesystem::path(source ? source : ".") / "content/Text/texts.csv";
        std::filesystem::create_directories(content.Path() / "Text");
        std::filesystem::copy_file(texts, content.Path() / "Text/texts.csv");
        // The touch effects the profile sells.
        std::filesystem::create_directories(content.Path() / "Profile");
        std::filesystem::copy_file(
            std::filesystem::path(source ? source : ".") / "content/Profile/toucheffects.json",
            content.Path() / "Profile/toucheffects.json");
        content.Write("Books/books.json", R"({"books": []})");
        content.Write("Books/bookshelves.json", R"({"bookshelves": []})");
        content.Write("Sounds/sounds.json", R"({"sounds": []})");
        content.Write("catalogue.json", R"({"version": "test", "entries": []})");
    }
    ~ServicesTestWorld() { headless.reset(); }

    // The player's data goes to a folder of its own (else nothing is written).
    void UseDataFolder() { data = std::make_unique<engine::DataFolder>(dataFolder.Path()); }
    // The world is made before the first frame, so a test can set the clock, the zone
    // or the language first.
    engine::HeadlessWorld& World() {
        if (!headless) {
            engine::HeadlessOptions options;
            options.contentRoot = content.Path();
            options.prefs = &prefs;
            headless = std::make_unique<engine::HeadlessWorld>(options);
            headless->world().services.data = data.get();
            headless->RegisterScene(
                "Services", [](engine::GameObject& root) { scenes::AddMissingCoreManagers(root); });
        }
        return *headless;
    }
    // Starts the game: the managers wake and start.
    engine::HeadlessWorld& Start() {
        World().LoadScene("Services");
        return *headless;
    }
    // Ends the game (the store and the data folder stay), like a player closing it.
    void Quit() { headless.reset(); }
    // Sets the device clock to a local time in the device's zone.
    void SetClock(const engine::LocalDateTime& local) {
        World().Device().SetNow(engine::FromLocal(World().Device(), local));
    }

    enginetest::TempFolder content;
    enginetest::TempFolder dataFolder;
    std::unique_ptr<engine::DataFolder> data;
    engine::MemoryPreferenceStore prefs;
    std::unique_ptr<engine::HeadlessWorld> headless;
};

}  // namespace servicestest
