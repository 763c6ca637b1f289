#pragma once
// The real start-up and library scenes in a headless world, on a temporary content
// folder that each test fills with its own book catalogue (and the game's text
// table). "Gameplay" is a stand-in that only counts how often it was built and for
// which chapter, so a start on the book page can be checked without running one
// (or, with realGameplay, the real chapter scene).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/AddressableManager.h"
#include "engine/assets/CatalogueJson.h"
#include "engine/assets/Sha256.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/Text.h"
#include "library/BookDetailsManager.h"
#include "library/LibraryManager.h"
#include "library/LoginScene.h"
#include "library/SceneController.h"
#include "playerdata/DateText.h"
#include "scenes/common/CoreManagers.h"
#include "scenes/gameplay/GameplayScene.h"
#include "scenes/library/LibraryScene.h"
#include "scenes/startup/StartupScene.h"
#include "story/StoryCommandManager.h"
#include "tests/engine/storage/TempFolder.h"

namespace librarytest {

struct TestBook {
    int id = 1;
    std::string name = "Book";
    bool available = true;
    int chapters = 3;  // descriptions and scripts
    std::vector<std::string> tags = {"Romance"};
    std::string coverMessage;
    bool pictures = true;  // cover, banner and title art in the content folder
    int scripts = -1;      // chapter scripts when they differ from `chapters`

    TestBook& Chapters(int n) { return chapters = n, *this; }
    TestBook& Scripts(int n) { return scripts = n, *this; }
    TestBook& Tags(std::vector<std::string> t) { return tags = std::move(t), *this; }
    TestBook& Message(std::string m) { return coverMessage = std::move(m), *this; }
    TestBook& NoPictures() { return pictures = false, *this; }
};

inline TestBook Book(int id, std::string name = "Book", bool available = true) {
    TestBook b;
    b.id = id;
    b.name = std::move(name);
    b.available = available;
    return b;
}

// A chapter that ends at once.
inline const std::string kChapterScript = R"([{"command":"completechapter"}])";

class LibraryTestWorld {
  public:
    LibraryTestWorld() {
        const char* source = std::getenv("STORYGAME_SOURCE");
        std::filesystem::path texts =
            std::filesystem::path(source ? source : ".") / "content/Text/texts.csv";
        std::filesystem::create_directories(folder.Path() / "Text");
        std::filesystem::copy_file(texts, folder.Path() / "Text/texts.csv");
        // The game's rewards, missions and coin-exchange offers.
        std::filesystem::copy(std::filesystem::path(source ? source : ".") / "content/Rewards",
                              folder.Path() / "Rewards");
        // The title and library music, and the click of buttons.
        Write(
            "Sounds/sounds.json",
            R"({"sounds": [{"name": "foreplay", "file": "Sounds/bgm/foreplay.ogg", )"
            R"("group": "bgm", "volume": 0.7, "pitch": 1.0, "loop": true, "playOnAwake": false}, )"
            R"({"name": "uiclick", "file": "Sounds/sfx/uiclick.ogg", "group": "sfx"}]})");
        Write("Sounds/bgm/foreplay.ogg", "ogg");
        Write("Sounds/sfx/uiclick.ogg", "ogg");
        // The remote catalogue holds the start-up's data object alone (its mails empty).
        const std::string dataObject = R"({"versionCode": "1.0", "mailList": []})";
        Write("remote/data/AssetsPrefab.json", dataObject);
        Write("catalogue.json", engine::CatalogueToJson({"test",
                                                         {{"AssetsPrefab",
                                                           {"AssetsPrefabKey"},
                                                           "remote/data/AssetsPrefab.json",
                                                           static_cast<int64_t>(dataObject.size()),
                                                           engine::Sha256Hex(dataObject),
                                                           engine::AssetType::Data}}}));
        // Statics of the scenes live for the whole run of a game; each test is a new run.
        LoginScene::loginInitiate = false;
        AddressableManager::isDataReady = false;
        BookDetailsManager::shouldShowBookDetailsOnLoad = false;
        BookDetailsManager::bookDetailsOnLoadChapterIndex = 1;
        StoryCommandManager::bookID = 1;
        StoryCommandManager::bookChapterNumber = 1;
        Catalogue({TestBook{}}, Shelf(false, {"Featured"}, {1}));
        // A player who has seen the tutorial offer (its own test takes this away) and
        // taken today's login reward (the fake device's today; the reward tests take it
        // away).
        prefs.SetInt(std::string(LibraryManager::kFirstVisitKey), 1);
        TakeTodaysLoginReward();
    }

    // The login calendar was claimed today (on the fake device's clock as it starts).
    void TakeTodaysLoginReward() {
        prefs.SetString("DailyLoginRewardLastObtainTime",
                        FormatDateF(engine::FakeDeviceServices().Now(), "en_US", "Etc/UTC"));
    }

    void Write(const std::string& rel, const std::string& text) {
        enginetest::WriteFileBytes(folder.Path() / rel, text);
    }

    // One shelf of bookshelves.json.
    static std::string Shelf(bool banner, const std::vector<std::string>& names,
                             const std::vector<int>& ids) {
        std::string nameList, idList;
        for (const auto& n : names) nameList += (nameList.empty() ? "\"" : ", \"") + n + "\"";
        for (int id : ids) idList += (idList.empty() ? "" : ", ") + std::to_string(id);
        return std::string("{\"bookshelfName\": [") + nameList +
               "], \"isBanner\": " + (banner ? "true" : "false") + ", \"bookIDList\": [" + idList +
               "]}";
    }

    // Writes books.json (one language-0 record per book), the chapter scripts, the
    // pictures and bookshelves.json with the given shelves (comma-separated objects).
    void Catalogue(const std::vector<TestBook>& books, const std::string& shelves) {
        std::string list;
        for (const TestBook& b : books) {
            const std::string id = std::to_string(b.id);
            std::string chapters, descriptions, tags;
            const int scripts = b.scripts < 0 ? b.chapters : b.scripts;
            for (int k = 1; k <= scripts; ++k) {
                const std::string asset = "Books/" + id + "/chapter" + std::to_string(k) + ".json";
                Write(asset, kChapterScript);
                chapters += (k > 1 ? ", \"" : "\"") + asset + "\"";
            }
            for (int k = 1; k <= b.chapters; ++k)
                descriptions += (k > 1 ? ", \"" : "\"") + Description(k) + "\"";
            for (const auto& t : b.tags) tags += (tags.empty() ? "\"" : ", \"") + t + "\"";
            if (b.pictures)
                for (const char* kind : {"BookCover", "BannerCover", "BookTitle"})
                    Write(std::string("Database/") + kind + "/" + id + ".png", "png");
            list += (list.empty() ? "" : ", ") + std::string("{\"bookID\": ") + id +
                    ", \"chapters\": [" + chapters + "], \"records\": [{\"langID\": 0, " +
                    "\"bookName\": \"" + b.name + "\", \"bookCoverMessage\": \"" + b.coverMessage +
                    "\", \"bookAvailable\": " + (b.available ? "true" : "false") +
                    ", \"bookHashTags\": [" + tags + "], \"bookDesc\": [" + descriptions + "]}]}";
        }
        Write("Books/books.json", "{\"books\": [" + list + "]}");
        Write("Books/bookshelves.json", "{\"bookshelves\": [" + shelves + "]}");
    }
    static std::string Description(int chapter) {
        return "About chapter " + std::to_string(chapter);
    }

    engine::HeadlessWorld& W() {
        if (!headless) {
            engine::HeadlessOptions options;
            options.contentRoot = folder.Path();
            options.prefs = &prefs;
            headless = std::make_unique<engine::HeadlessWorld>(options);
            headless->RegisterScene(std::string(scenes::kStartupSceneName),
                                    scenes::BuildStartupScene);
            if (libraryScene)
                headless->RegisterScene(std::string(scenes::kLibrarySceneName),
                                        scenes::BuildLibraryScene);
            headless->RegisterScene("Gameplay", [this](engine::GameObject& root) {
                ++gameplayLoads;
                started.emplace_back(StoryCommandManager::bookID,
                                     StoryCommandManager::bookChapterNumber);
                if (realGameplay)
                    scenes::BuildGameplayScene(root);
                else
                    scenes::AddMissingCoreManagers(root);
            });
        }
        return *headless;
    }
    // The library, opened at once (as after its load), with its first frame run.
    engine::HeadlessWorld& OpenLibrary() {
        W().LoadScene(scenes::kLibrarySceneName);
        return *headless;
    }
    // Ends the game (the store survives), like a player closing it.
    void Quit() { headless.reset(); }

    LibraryManager& Library() { return *LibraryManager::instance; }
    BookDetailsManager& Details() { return *BookDetailsManager::instance; }
    engine::GameObject* Find(std::string_view path) { return W().Find(path); }
    bool Active(std::string_view path) {
        engine::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    std::string TextOf(std::string_view path) {
        auto* text = W().Widget<engine::Text>(path);
        return text ? text->text : "<none>";
    }
    // Steps until the loading screen is down again (or the time is up).
    bool FinishLoading(double seconds = 10) {
        return W().RunUntil(
            [] { return !SceneController::instance || !SceneController::instance->isLoading; },
            seconds);
    }

    enginetest::TempFolder folder;
    engine::MemoryPreferenceStore prefs;
    bool libraryScene = true;   // false: a build without the library
    bool realGameplay = false;  // true: "Gameplay" is the real chapter scene
    std::unique_ptr<engine::HeadlessWorld> headless;
    int gameplayLoads = 0;
    std::vector<std::pair<int32_t, int32_t>> started;  // book, chapter of each load
};

// Path of a cover on book shelf `shelf` (1-based among all shelves).
inline std::string CoverPath(int shelf, int book) {
    return "Canvas/LibraryPage/Viewport/Content/Shelf" + std::to_string(shelf) +
           "/Row/Viewport/Content/Book" + std::to_string(book) + "/Cover";
}

}  // namespace librarytest
