// Loading a chapter: a generated 10,000-row script with all 12 language columns,
// gzip-compressed. The gunzip, the parse into rows and the whole GetBookCommandJson,
// each beside plain zlib gunzip of the same file measured in the same run (the
// "pct_zlib_gunzip" column: 100 takes as long as that baseline); then rows per second
// through the interpreter for tag, jump and flag rows.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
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

// zlib's gunzip of the file: the baseline every figure is set beside.
std::string ZlibGunzip(const std::string& gz) {
    std::string error;
    auto text = engine::GunzipWithZlib(gz, error);
    if (!text) std::abort();
    return std::move(*text);
}

template <typename Fn>
double MedianSeconds(Fn&& fn) {
    std::vector<double> runs;
    for (int i = 0; i < 15; ++i) {
        auto start = std::chrono::steady_clock::now();
        fn();
        runs.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
    return runs[runs.size() / 2];
}

struct Fixture {
    fs::path root = fs::temp_directory_path() / "storygame-bench-chapter";
    std::string gz;
    std::string text;
    double zlibGunzipSeconds = 0;  // the baseline: median of a few runs
    Fixture() {
        fs::create_directories(root / "Books/1");
        text = ChapterText(10000);
        gz = engine::GzipBytes(text);
        zlibGunzipSeconds = MedianSeconds([&] { ZlibGunzip(gz); });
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

// Times the measured parts of a benchmark, for the column beside the baseline.
class Stopwatch {
  public:
    void Start() { start = std::chrono::steady_clock::now(); }
    void Stop() {
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // The time per iteration as a percentage of the zlib gunzip baseline.
    void Report(benchmark::State& state) const {
        if (state.iterations() == 0) return;
        state.counters["pct_zlib_gunzip"] =
            100 * seconds / static_cast<double>(state.iterations()) / Data().zlibGunzipSeconds;
    }

  private:
    std::chrono::steady_clock::time_point start;
    double seconds = 0;
};

void BM_CopyBytes(benchmark::State& state) {
    const std::string& gz = Data().gz;
    for (auto _ : state) {
        std::string copy(gz);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gz.size()));
}
BENCHMARK(BM_CopyBytes)->Unit(benchmark::kMillisecond);

void BM_ZlibGunzip(benchmark::State& state) {
    const std::string& gz = Data().gz;
    Stopwatch watch;
    watch.Start();
    for (auto _ : state) {
        std::string text = ZlibGunzip(gz);
        benchmark::DoNotOptimize(text.data());
    }
    watch.Stop();
    watch.Report(state);
}
BENCHMARK(BM_ZlibGunzip)->Unit(benchmark::kMillisecond);

void BM_Gunzip(benchmark::State& state) {
    const std::string& gz = Data().gz;
    Stopwatch watch;
    watch.Start();
    for (auto _ : state) {
        std::string error;
        auto text = engine::Gunzip(gz, error);
        benchmark::DoNotOptimize(text->data());
    }
    watch.Stop();
    watch.Report(state);
}
BENCHMARK(BM_Gunzip)->Unit(benchmark::kMillisecond);

// Parsing and building the rows from the inflated text, in the language of the argument.
void BM_ParseChapter(benchmark::State& state) {
    const int32_t language = static_cast<int32_t>(state.range(0));
    Stopwatch watch;
    for (auto _ : state) {
        state.PauseTiming();
        // The text as Gunzip leaves it, with room for the parser's padding.
        std::string text;
        text.reserve(Data().text.size() + 128);
        text = Data().text;
        state.ResumeTiming();
        watch.Start();
        std::string error;
        auto chapter = BookDatabase::ParseChapter(std::move(text), language, error);
        watch.Stop();
        if (!chapter || chapter->commandLines.size() != 10000)
            state.SkipWithError("the chapter did not parse");
        benchmark::DoNotOptimize(chapter->commandLines.data());
        state.PauseTiming();
        chapter.reset();  // freeing the rows is not the parser's time
        state.ResumeTiming();
    }
    watch.Report(state);
}
BENCHMARK(BM_ParseChapter)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_GetBookCommandJson(benchmark::State& state) {
    engine::MemoryPreferenceStore prefs;
    engine::FakeDeviceServices device;
    engine::ContentFolder content(Data().root);
    engine::World world;
    world.services = {&prefs, &device, nullptr, &content};
    prefs.SetInt("LanguageIndex", static_cast<int32_t>(state.range(0)));
    world.CreateObject("Language")->AddComponent<LanguageManager>();
    auto* books = world.CreateObject("Books")->AddComponent<BookDatabase>();
    Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        auto chapter = books->GetBookCommandJson(1, 1);
        watch.Stop();
        if (!chapter.ok || chapter.bookCommandJson.commandLines.size() != 10000)
            state.SkipWithError("the chapter did not load");
        benchmark::DoNotOptimize(chapter.bookCommandJson.commandLines.data());
        state.PauseTiming();
        chapter = {};  // freeing the chapter is not part of its load
        state.ResumeTiming();
    }
    state.counters["rows"] = 10000;
    watch.Report(state);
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
