#pragma once
// The command line of the game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/LocalDateTime.h"

namespace storygame {

struct AppOptions {
    bool headless = false;
    std::string scene;                    // "" : the first scene of the build list
    std::filesystem::path inputScript;    // --input
    std::filesystem::path screenshotDir;  // --screenshot-dir
    std::filesystem::path dataDir;        // --data (defaulted by Parse)
    std::filesystem::path contentDir;     // --content (defaulted by Parse)
    // --content-url: where the remote content is downloaded from. Without it the game
    // serves remoteContentDir itself on 127.0.0.1 and downloads from there.
    std::string contentUrl;
    std::filesystem::path remoteContentDir;  // --remote-content (defaulted by Parse)
    std::filesystem::path catalogueKey;      // --catalogue-key: "" the key built in
    int64_t frames = 0;                      // --frames: quit after N frames (0: never)
    std::optional<int32_t> book;             // --book: open this book's chapter directly
    std::optional<int32_t> chapter;          // --chapter (default 1 with --book)
    // --clock: the device clock starts at this local time (else it is the system's)
    std::optional<engine::LocalDateTime> clock;
    bool debug = false;  // --debug: debug mode (the debug console)
    bool help = false;

    // Parses argv; on a bad argument answers nullopt and sets `error`. Fills the
    // default data and content folders when not given.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args,
                                           std::string& error);
    static std::string Usage();
    // $XDG_DATA_HOME/moonlit-stories, else ~/.local/share/moonlit-stories.
    static std::filesystem::path DefaultDataDir();
    // The build's content folder (set by CMake), else ./content.
    static std::filesystem::path DefaultContentDir();
    // The build's published remote content (set by CMake), else ./remote-content.
    static std::filesystem::path DefaultRemoteContentDir();
};

}  // namespace storygame
