#pragma once
// The real gameplay scene in a headless world, on a temporary content folder that
// each test fills with its own chapter scripts (and the game's text table).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/headless/HeadlessWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/gameplay/GameplayScene.h"
#include "story/DialogueManager.h"
#include "story/StoryCommandManager.h"
#include "tests/engine/storage/TempFolder.h"

namespace storytest {

class GameplayTestWorld {
  public:
    GameplayTestWorld() {
        const char* source = std::getenv("STORYGAME_SOURCE");
        std::filesystem::path texts =
            std::filesystem::path(source ? source : ".") / "content/Text/texts.csv";
        std::filesystem::create_directories(folder.Path() / "Text");
        std::filesystem::copy_file(texts, folder.Path() / "Text/texts.csv");
        Write("Books/bookshelves.json", R"({"bookshelves": []})");
    }

    void Write(const std::string& rel, const std::string& text) { folder.Write(rel, text); }

    // Book `book` with `chapters` chapters; chapter k's rows are `scripts[k-1]`
    // (a JSON array text). Missing scripts repeat the last one.
    void WriteBook(int book, const std::vector<std::string>& scripts, int chapters = 0) {
        if (chapters == 0) chapters = static_cast<int>(scripts.size());
        std::string list, descriptions;
        for (int k = 1; k <= chapters; ++k) {
            descriptions +=
                (k > 1 ? ", \"" : "\"") + std::string("Chapter ") + std::to_string(k) + "\"";
            std::string asset =
                "Books/" + std::to_string(book) + "/chapter" + std::to_string(k) + ".json";
            Write(asset, scripts[std::min<size_t>(k - 1, scripts.size() - 1)]);
            list += (k > 1 ? ", \"" : "\"") + asset + "\"";
        }
        Write("Books/books.json", "{\"books\": [{\"bookID\": " + std::to_string(book) +
                                      ", \"chapters\": [" + list +
                                      "], \"records\": [{\"langID\": 0, \"bookName\": \"Test\", "
                                      "\"bookAvailable\": true, \"bookDesc\": [" +
                                      descriptions + "]}]}]}");
    }

    // Chapter 1 of book 1 is `rows` (row objects separated by commas) and a completion
    // row; loads it.
    engine::HeadlessWorld& Play(const std::string& rows) {
        WriteBook(1, {"[" + rows + R"(,{"command":"completechapter"}])"});
        return Start(1, 1);
    }

    // Loads the gameplay scene on chapter `chapter` of `book` and lets it start.
    engine::HeadlessWorld& Start(int book, int chapter) {
        StoryCommandManager::bookID = book;
        StoryCommandManager::bookChapterNumber = chapter;
        StoryCommandManager::stopAfterRestore = false;
        if (!headless) {
            engine::HeadlessOptions options;
            options.contentRoot = folder.Path();
            options.prefs = &prefs;
            headless = std::make_unique<engine::HeadlessWorld>(options);
            headless->RegisterScene(std::string(scenes::kGameplaySceneName),
                                    scenes::BuildGameplayScene);
        }
        headless->LoadScene(scenes::kGameplaySceneName);
        return *headless;
    }
    // Ends the scene's world (the store survives), like a player leaving the game.
    void Quit() { headless.reset(); }

    engine::HeadlessWorld& W() { return *headless; }
    StoryCommandManager& Story() { return *StoryCommandManager::instance; }
    DialogueManager& Dialogue() { return *DialogueManager::instance; }

    bool NextVisible() {
        auto* next = Dialogue().nextCommandButton;
        return next && next->activeInHierarchy();
    }
    // Runs until the next button shows (or the chapter ends); false if it never does.
    bool WaitForLine(double seconds = 30) {
        return W().FastForwardUntil(
            [&] {
                return NextVisible() ||
                       Story().State() == StoryCommandManager::ChapterState::Completed;
            },
            seconds);
    }
    std::string LineText() { return Dialogue().dialogueText->text; }
    // Waits for the line, taps the next button; answers the line that was shown.
    std::string TapThrough() {
        EXPECT_TRUE(WaitForLine());
        std::string text = LineText();
        EXPECT_TRUE(W().Tap("Canvas/NextButton")) << W().LastInputError();
        return text;
    }

    enginetest::TempFolder folder;
    engine::MemoryPreferenceStore prefs;
    std::unique_ptr<engine::HeadlessWorld> headless;
};

}  // namespace storytest
