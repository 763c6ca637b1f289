#pragma once
// Every way through a chapter, found from its rows without running the scene: the
// interpreter's own moves (tags, jumps, story flags), the choice panel's groups, the
// chat's replies, the outfit chooser's blocks and the outfit and skin jumps, with the
// story flags, outfit bindings, skin prefix and affection a path has set on its way.
// A state is a row and what the path knows there; a state met before is not explored
// again, so loops end, and the walk stops after a set number of states.
//
// What the player held before the chapter (flags of earlier chapters, outfits chosen,
// affection) comes from the save store when one is given; without one every value a
// row asks about is possible: a flag jump on an unknown flag goes both ways.
//
// Gems are not counted against the wallet: every paid option is one a player may buy.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "story/CommandLine.h"

struct CoverageOptions {
    int choicePanelSlots = 4;     // options the choice panel shows; later ones are left out
    int messengerReplySlots = 2;  // replies the phone shows
    size_t maxStates = 200000;    // the walk stops here (reported as incomplete)
};

// The save store before the chapter starts. Each read left empty is unknown.
struct StoryKnowledge {
    // The stored flag equals the (lower-cased) value; an unset flag matches nothing.
    std::function<bool(std::string_view flag, std::string_view value)> flagMatches;
    // The name bound to an outfit tag; the tag itself when unbound.
    std::function<std::string(std::string_view tag)> outfitBinding;
    // The book's skin prefix ("" before one is chosen).
    std::function<std::string()> skinPrefix;
    // Affection of earlier chapters, and this chapter's stored value (a replay starts
    // from it).
    std::function<int32_t(std::string_view name)> affectionBefore;
    std::function<int32_t(std::string_view name)> affectionInChapter;
};

struct CoverageEnd {
    int row = 0;
    // Ending: a completion row. Stop: a path on which nothing moves the chapter on.
    enum class Kind { Ending, Stop } kind = Kind::Ending;
    std::string why;     // for a stop: what holds the chapter there
    uint64_t paths = 0;  // the paths that end here
};

struct CoverageReport {
    std::vector<int> unreached;     // rows no path reaches, ascending
    std::vector<CoverageEnd> ends;  // endings and stops, by row
    // Paths from the first row to an end, each loop followed round at most once;
    // saturates at the largest count rather than wrapping.
    uint64_t paths = 0;
    size_t states = 0;
    bool complete = true;  // false when the walk stopped at maxStates
    // Gems spent on the cheapest and the dearest path to an ending (a loop's options
    // counted once: bought again, an option is free); none without an ending.
    std::optional<int64_t> cheapestGems;
    std::optional<int64_t> dearestGems;
};

CoverageReport ExploreChapter(const BookCommandJson& chapter, const CoverageOptions& options = {},
                              const StoryKnowledge& known = {});
