#pragma once
// Plays one chapter the way a player would, as fast as the frames allow: waits for
// the next thing the game shows, prints it, answers it (a tap on the next button,
// a choice from the list) and goes on until the chapter ends, stalls or the line
// limit is reached.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/headless/HeadlessWorld.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/storage/PreferenceStore.h"

namespace storytool {

struct PlayOptions {
    int book = 0;
    int chapter = 1;
    std::optional<int> language;
    int stopAfterLines = 0;  // 0: no limit
    // A chapter that loops with no way out would print for ever: the run stops (exit 3)
    // once this many lines were printed, far more than any chapter shows.
    int maxLines = 10000;
    std::optional<std::string> playerName;
    std::vector<int> choose;
    std::vector<int> outfits;
    bool printState = false;
    bool restoreOnly = false;
    // --clock: the device clock starts here (UTC, the tool's zone) and runs with the
    // frames; without it the clock stands still on the test devices' day.
    std::optional<engine::LocalDateTime> clock;
    // --every-frame: steps every frame instead of leaving out those in which nothing
    // that the run prints or stores can change. Slower; the results are the same.
    bool everyFrame = false;
};

// Exit codes of `play`; a run stopped by a signal exits with 128 + its number.
enum PlayResult { kCompleted = 0, kNotStarted = 2, kStopped = 3, kSignalled = 128 };

class ChapterPlayer {
  public:
    ChapterPlayer(PlayOptions options, std::filesystem::path content,
                  engine::PreferenceStore& store);
    int Run(std::FILE* out, std::FILE* err);

  private:
    // Frames until done() holds or maxSeconds passed (see PlayOptions::everyFrame).
    bool RunUntil(engine::HeadlessWorld& w, const std::function<bool()>& done, double maxSeconds,
                  engine::FrameSkip skip = engine::FrameSkip::Unseen);
    // One thing the game waits for the player to do; false when nothing is waiting.
    bool AnswerPrompt();
    bool AnswerNextButton();
    void Print(const std::string& row, const std::vector<std::string>& fields);
    void PrintState();
    // Says once per character when its figure is the empty stand-in (the skeleton did
    // not load): the stage would otherwise look right in the printed state.
    void WarnAboutEmptyFigures();
    std::string Row() const;

    PlayOptions options;
    std::filesystem::path content;
    engine::PreferenceStore& store;
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    std::set<std::string> emptyFigures;  // already warned about
    int shownLines = 0;
    int printedLines = 0;
};

// Line breaks inside a text print as the two characters backslash and n.
std::string EscapeText(std::string_view text);

}  // namespace storytool
