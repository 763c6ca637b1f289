// The whole game process, from exec to exit: `storygame --headless --frames 1` (start,
// one frame, quit) and a script that quits at once, beside `true` (what starting any
// process costs) and a bare SDL start and stop of the same drivers (offscreen window
// with the software renderer, the dummy audio device), each run as a child process
// and measured in the same run.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path SelfPath() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec);
}

fs::path GameBinary() {
    if (const char* env = std::getenv("STORYGAME_BINARY"); env && *env) return env;
    return SelfPath().parent_path() / "../app/storygame/storygame";
}

// Runs a program to its end; its output goes nowhere. False when it did not exit 0.
bool RunChild(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bool ok = RunChild(args);
        auto end = std::chrono::steady_clock::now();
        if (!ok) {
            state.SkipWithError(("failed: " + args.front()).c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void BM_True(benchmark::State& state) {
    Measure(state, {"true"});
}
BENCHMARK(BM_True)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BareSdlStartAndQuit(benchmark::State& state) {
    Measure(state, {SelfPath().string(), "--bare-sdl"});
}
BENCHMARK(BM_BareSdlStartAndQuit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GameStartFrameQuit(benchmark::State& state) {
    // A fresh data folder each time would measure first-run set-up instead; one folder
    // for the whole benchmark is the ordinary start of a returning player.
    fs::path data =
        fs::temp_directory_path() / ("storygame-bench-start-" + std::to_string(getpid()));
    Measure(state, {GameBinary().string(), "--headless", "--frames", "1", "--data", data.string()});
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_GameStartFrameQuit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GameScriptQuitAtOnce(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("storygame-bench-quit-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "quit.input") << "quit\n";
    Measure(state, {GameBinary().string(), "--headless", "--input", (dir / "quit.input").string(),
                    "--data", (dir / "data").string()});
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_GameScriptQuitAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// What the game's window and sound layers open and close, and nothing else.
int BareSdl() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE)
               : nullptr;
    if (!renderer) return 1;
    // The chunk the game takes on the silent driver.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 128) != 0) return 1;
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    Mix_CloseAudio();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare-sdl") == 0) return BareSdl();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
