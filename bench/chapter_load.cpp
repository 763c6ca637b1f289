// Loading a chapter: a generated 10,000-row script with all 12 language columns,
// gzip-compressed. GetBookCommandJson beside plain gunzip of the same file and a
// copy of the same bytes, measured in one run; then rows per second through the
// interpreter for tag, jump and flag rows.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/platform/FakeDeviceServices.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/Gzip.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "scenes/gameplay/GameplayScene.h"
#include "story/BookDatabase.h"
#include "story/LanguageManager.h"
#include "story/StoryCommandManager.h"

namespace {

namespace fs = std::filesystem;

// Rows like an authored chapter: dialogue in every language, with the odd command row.
std::string ChapterText(int rows) {
    std::string out = "[";
    for (int i = 0; i < rows; ++i) {
        if (i) out += ",\n";
        out += fmt::format(
            R"({{"id":{},"command":"character","commandValue":"ethan","emotion":"happy",)"
            R"("content":"Line {} of the chapter, where Ethan says something warm to @player.")",
            i, i);
        for (int l = 1; l <= 11; ++l)
            out += fmt::format(
                R"(,"lang{}":"Translated line {} in language {}, a sentence of ordinary length.")",
                l, i, l);
        out += R"(,"choiceJumpTag":"","itemTag":""})";
    }
    return out + "]";
}

struct Fixture {
    fs::path root = fs::temp_directory_path() / "storygame-bench-chapter";
    std::string gz;
    Fixture() {
        fs::create_directories(root / "Books/1");
        gz = engine::GzipBytes(ChapterText(10000));
        std::ofstream(root / "Books/1/chapter1.json.gz", std::ios::binary) << gz;
        std::ofstream(root / "Books/books.json")
            << R"({"books":[{"bookID":1,"chapters":["Books/1/chapter1.json.gz"],"records":[{"langID":0,"bookName":"Bench","bookAvailable":true,"bookDesc":["one"]}]}]})";
        std::ofstream(root / "Books/bookshelves.json") << R"({"bookshelves":[]})";
    }
    ~Fixture() { fs::remove_all(root); }
};

Fixture& Data() {
    static Fixture f;
    return f;
}

void BM_CopyBytes(benchmark::State& state) {
    const std::string& gz = Data().gz;
    for (auto _ : state) {
        std::string copy(gz);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gz.size()));
}
BENCHMARK(BM_CopyBytes)->Unit(benchmark::kMillisecond);

void BM_Gunzip(benchmark::State& state) {
    const std::string& gz = Data().gz;
    for (auto _ : state) {
        std::string error;
        auto text = engine::Gunzip(gz, error);
        benchmark::DoNotOptimize(text->data());
    }
}
BENCHMARK(BM_Gunzip)->Unit(benchmark::kMillisecond);

void BM_GetBookCommandJson(benchmark::State& state) {
    engine::MemoryPreferenceStore prefs;
    engine::FakeDeviceServices device;
    engine::ContentFolder content(Data().root);
    engine::World world;
    world.services = {&prefs, &device, nullptr, &content};
    prefs.SetInt("LanguageIndex", static_cast<int32_t>(state.range(0)));
    world.CreateObject("Language")->AddComponent<LanguageManager>();
    auto* books = world.CreateObject("Books")->AddComponent<BookDatabase>();
    for (auto _ : state) {
        auto chapter = books->GetBookCommandJson(1, 1);
        if (!chapter.ok || chapter.bookCommandJson.commandLines.size() != 10000)
            state.SkipWithError("the chapter did not load");
        benchmark::DoNotOptimize(chapter.bookCommandJson.commandLines.data());
    }
    state.counters["rows"] = 10000;
}
BENCHMARK(BM_GetBookCommandJson)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

// Data-only rows run nested inside one another: a chain of tags, flag sets, flag
// jumps and jumps, then a line the run stops at.
void BM_InterpreterRows(benchmark::State& state) {
    const int rows = 30000;
    fs::path root = fs::temp_directory_path() / "storygame-bench-rows";
    fs::create_directories(root / "Books/1");
    std::string text = "[";
    for (int i = 0; i < rows / 4; ++i) {
        text += fmt::format(R"({{"command":"tag","content":"t{}"}},)", i);
        text +=
            fmt::format(R"({{"command":"flagset","commandValue":"f","content":"v{}"}},)", i % 7);
        text += fmt::format(
            R"({{"command":"flagjump","commandValue":"f","content":"never","choiceJumpTag":"t0"}},)");
        text += fmt::format(R"({{"command":"jump","content":"t{}"}},)", i + 1);
    }
    text += fmt::format(R"({{"command":"tag","content":"t{}"}},)", rows / 4);
    text +=
        R"({"command":"narrator","commandValue":"narrator","content":"done"},{"command":"completechapter"}])";
    std::ofstream(root / "Books/1/chapter1.json") << text;
    std::ofstream(root / "Books/books.json")
        << R"({"books":[{"bookID":1,"chapters":["Books/1/chapter1.json"],"records":[{"langID":0,"bookName":"Bench","bookAvailable":true,"bookDesc":["one"]}]}]})";
    std::ofstream(root / "Books/bookshelves.json") << R"({"bookshelves":[]})";
    engine::SetConsoleLogging(false);
    for (auto _ : state) {
        state.PauseTiming();
        engine::HeadlessOptions options;
        options.contentRoot = root;
        engine::HeadlessWorld w(options);
        w.RegisterScene("Gameplay", scenes::BuildGameplayScene);
        StoryCommandManager::bookID = 1;
        StoryCommandManager::bookChapterNumber = 1;
        w.LoadScene("Gameplay");  // parses the chapter and runs every data row
        state.ResumeTiming();
        auto* story = StoryCommandManager::instance;
        story->currentCommandID = 0;
        story->RunCommand();
        benchmark::DoNotOptimize(story->currentCommandID);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    engine::SetConsoleLogging(true);
    fs::remove_all(root);
}
BENCHMARK(BM_InterpreterRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
