// storytool coverage: every way through a chapter, found from its rows. Prints each row
// no path reaches, each ending and each place a path stops, and the number of paths.
#include <cstdio>
#include <string>

#include "app/storytool/ChapterSource.h"
#include "app/storytool/Commands.h"
#include "story/ChapterCoverage.h"
#include "story/RowNumber.h"

namespace storytool {
namespace {

constexpr const char* kUsage =
    "usage: storytool coverage (--content DIR [--book B [--chapter C]] |\n"
    "                           --script FILE [--book B --chapter C])\n"
    "                          [--data DIR] [--max-states N]\n";

// "1 path", "12 paths"; a count that saturated says so.
std::string Count(uint64_t n, const char* what) {
    // A count of UINT64_MAX means that many or more, so the text names the number one below it,
    // which is exceeded either way.
    if (n == UINT64_MAX) return std::string("more than 18446744073709551614 ") + what + "s";
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// One chapter's report; true when every row is reached and every path ends.
bool Report(const SourceChapter& chapter, const CoverageReport& r) {
    // Stays valid through the report because the caller's chapter owns the label.
    const char* file = chapter.label.c_str();
    // A walk cut short can't vouch for the rows it didn't see, so the chapter fails even if
    // nothing else is wrong.
    bool clean = r.complete;
    if (!r.complete)
        std::printf(
            "%s:0: warning: the walk stopped after %zu states; rows reported below may "
            "be reachable\n",
            file, r.states);
    // In row order: rows never reached, ends and stops.
    size_t e = 0;
    // Merges two lists, each taken as sorted by row. Before an unreached row is printed, the inner
    // loop prints the ends up to it: with unreached rows 5 and 9 and ends at 3, 7 and 12, the
    // output runs 3, 5, 7, 9, 12. The loop goes one turn past the last unreached row, with
    // INT32_MAX as the limit, to print the ends that are left. Because e carries over between
    // turns, no end is printed twice.
    for (size_t u = 0; u <= r.unreached.size(); ++u) {
        const int until = u < r.unreached.size() ? r.unreached[u] : INT32_MAX;
        for (; e < r.ends.size() && r.ends[e].row <= until; ++e) {
            const CoverageEnd& end = r.ends[e];
            if (end.kind == CoverageEnd::Kind::Ending) {
                std::printf("%s:%d: ending, %s\n", file, end.row, Count(end.paths, "path").c_str());
            } else {
                clean = false;
                std::printf("%s:%d: warning: %s %s here: %s\n", file, end.row,
                            Count(end.paths, "path").c_str(), end.paths == 1 ? "stops" : "stop",
                            end.why.c_str());
            }
        }
        if (u == r.unreached.size()) break;
        clean = false;
        std::printf("%s:%d: warning: never reached\n", file, r.unreached[u]);
    }
    std::printf("%s: %s, %s never reached\n", file, Count(r.paths, "path").c_str(),
                Count(r.unreached.size(), "row").c_str());
    return clean;
}

}  // namespace

// Exit code 2 means the arguments or the source were refused, 1 that some chapter has an error or
// a warning, and 0 that every chapter came through without one.
int Coverage(const Args& args) {
    SourceArgs source;
    if (!ParseSourceArgs("coverage", kUsage, args, source)) return 2;
    CoverageOptions options = GameCoverageOptions();
    // ParseSourceArgs leaves in rest what it did not take itself; here only --max-states with a
    // whole number from 1 is accepted. Given twice, the last one counts.
    for (size_t i = 0; i < source.rest.size(); ++i) {
        auto n = source.rest[i] == "--max-states" && i + 1 < source.rest.size()
                     ? ParseRowInt(source.rest[++i])
                     : std::nullopt;
        if (!n || *n < 1) {
            std::fprintf(stderr, "storytool coverage: unknown option \"%s\"\n%s",
                         source.rest[i].c_str(), kUsage);
            return 2;
        }
        options.maxStates = static_cast<size_t>(*n);
    }
    ChapterSource chapters;
    if (!LoadSource("coverage", source, chapters)) return 2;
    bool clean = true;
    for (const SourceChapter& chapter : chapters.Chapters()) {
        if (!chapter.error.empty()) {
            std::printf("%s:0: error: %s\n", chapter.label.c_str(), chapter.error.c_str());
            clean = false;
            // A chapter that did not load has no rows to walk, but the others still get their
            // reports.
            continue;
        }
        // Report stands to the left of && so that it runs for each loaded chapter; with clean
        // first, one bad chapter would silence the reports of those after it.
        clean =
            Report(chapter, ExploreChapter(chapter.rows, options, chapters.Knowledge(chapter))) &&
            clean;
    }
    return clean ? 0 : 1;
}

}  // namespace storytool
