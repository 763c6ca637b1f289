// storytool stats: a report per chapter for its author: how much there is to read, the
// choices and what they cost, the gems a reader spends on the cheapest and the dearest
// way through, and the characters and pictures the chapter needs.
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "app/storytool/ChapterSource.h"
#include "app/storytool/Commands.h"
#include "playerdata/LowerCase.h"
#include "story/ChapterCoverage.h"
#include "story/RowNumber.h"

namespace storytool {
namespace {

constexpr const char* kUsage =
    "usage: storytool stats (--content DIR [--book B [--chapter C]] |\n"
    "                        --script FILE [--book B --chapter C])\n";

// Words as a reader sees them: rich-text tags are not words.
int WordCount(std::string_view text) {
    std::string plain;
    bool inTag = false;
    for (char c : text) {
        // The opening bracket is tested before the character is added and the closing one after
        // it, so both brackets are dropped along with the tag.
        if (c == '<') inTag = true;
        if (!inTag) plain += c;
        if (c == '>') inTag = false;
    }
    std::istringstream in(plain);
    int count = 0;
    for (std::string word; in >> word;) ++count;
    return count;
}

// Speaker values that name no character.
bool IsCharacterName(std::string_view lower) {
    return !lower.empty() && lower != "narrator" && lower != "player" && lower != "tutorbox" &&
           lower != "cinematic" && lower != "hideall";
}

// Effect names that are drawn by the game itself, not pictures.
bool IsPresetEffect(std::string_view lower) {
    return lower == "dream" || lower == "television" || lower == "blackout";
}

// A row of an outfit chooser's block (its options and what the block reads on).
bool IsChooserRow(std::string_view w) {
    return w == "playerchooseoutfit" || w == "2playerchooseoutfit" || w == "playerskin" ||
           w == "2playerskin" || w == "2playerchooseattachment" ||
           w == "2playerchooseoutfitbaseattachment" || w == "2playerchooseattachmentbasemodel";
}

// The sets drop duplicates and keep the names sorted. Characters are stored in lower case,
// pictures as the row spells them, so two spellings of one picture are listed apart.
struct Counts {
    int lines = 0, words = 0;
    int choiceGroups = 0, choiceOptions = 0;
    int choosers = 0, chooserOptions = 0;
    int premiumOptions = 0;
    int64_t premiumGems = 0;
    std::set<std::string> characters, pictures;
};

// One pass in row order, counting what the rows contain whether or not a path reaches them. Two
// things carry over from row to row: whether the chat is open, and the previous row's command,
// which tells where a group of choices or a chooser begins.
Counts CountRows(const BookCommandJson& chapter) {
    Counts c;
    const auto& rows = chapter.commandLines;
    bool messenger = false;
    std::string previous;
    for (const CommandLine& r : rows) {
        const std::string w = ToLowerText(r.command);
        const std::string value = ToLowerText(r.commandValue);
        // Only the values start and end switch the state; a messenger row with another value
        // leaves it as it was.
        if (w == "messenger" && (value == "start" || value == "end")) messenger = value == "start";
        if (w == "narrator" || w == "character" || w == "choiceq") {
            // A tutor box's title is set, not read as a line.
            const bool title = value == "tutorbox" && ToLowerText(r.itemTag) == "t";
            if (value != "hideall" && !title) {
                ++c.lines;
                c.words += WordCount(r.content);
            }
            if (w != "narrator" && IsCharacterName(value)) c.characters.insert(value);
        } else if (w == "characterspawn" && IsCharacterName(value)) {
            c.characters.insert(value);
        } else if (w == "choice") {
            // A group is an unbroken run of choice rows: choice, choice, narrator, choice gives
            // two groups and three options.
            if (previous != "choice") ++c.choiceGroups;
            ++c.choiceOptions;
            c.words += WordCount(r.content);
            // Outside the chat an option with an affection name asks for affection, not gems.
            const std::optional<int> price = ParseRowInt(r.commandValue);
            // A value that yields no number, or one of zero or less, makes the option free. With a
            // value of 15 and an affection name, the option counts as 15 gems inside the chat and
            // as free outside it.
            if ((messenger || r.emotion.empty()) && price && *price > 0) {
                ++c.premiumOptions;
                c.premiumGems += *price;
            }
        } else if (w == "playerchooseoutfit" || w == "2playerchooseoutfit" || w == "playerskin" ||
                   w == "2playerskin" || w == "2playerchooseattachment") {
            if (!IsChooserRow(previous)) ++c.choosers;
            ++c.chooserOptions;
            const std::optional<int> price = ParseRowInt(r.commandValue);
            // The two skin rows count as options of the chooser, but their value is never taken as
            // a price.
            if (w != "playerskin" && w != "2playerskin" && price && *price > 0) {
                ++c.premiumOptions;
                c.premiumGems += *price;
            }
        } else if ((w == "bg" && value.rfind("in", 0) == 0) || w == "vfxpopup" ||
                   (w == "vfx" && value != "out") || w == "progresscg") {
            // A bg row gets here only if its value begins with "in", and a vfx row unless its
            // value is "out". The preset test ignores case.
            if (!r.content.empty() && !IsPresetEffect(ToLowerText(r.content)))
                c.pictures.insert(r.content);
        }
        // Set for rows that no branch counts as well, so an unrelated row between two choices ends
        // the group.
        previous = w;
    }
    return c;
}

std::string Options(int n) {
    return std::to_string(n) + (n == 1 ? " option" : " options");
}

std::string Joined(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

void Print(const SourceChapter& chapter, const Counts& c, const CoverageReport& paths) {
    std::printf("%s: book %d, chapter %d\n", chapter.label.c_str(), chapter.book, chapter.chapter);
    std::printf("  lines: %d\n  words: %d\n", c.lines, c.words);
    std::printf("  choices: %d (%s)\n", c.choiceGroups, Options(c.choiceOptions).c_str());
    std::printf("  outfit choosers: %d (%s)\n", c.choosers, Options(c.chooserOptions).c_str());
    // The total adds up every priced option: two options of 10 and 20 gems in one group give 30,
    // whichever a reader takes. It can therefore differ from the cost of a path below.
    std::printf("  premium prices: %s, %lld gems in all\n", Options(c.premiumOptions).c_str(),
                static_cast<long long>(c.premiumGems));
    // Both costs are optional and are printed only when both are set. If the walk was not
    // complete, they hold only for the paths it covered, and the line says so.
    if (paths.cheapestGems && paths.dearestGems)
        std::printf("  gems per path: %lld at the least, %lld at the most%s\n",
                    static_cast<long long>(*paths.cheapestGems),
                    static_cast<long long>(*paths.dearestGems),
                    paths.complete ? "" : " (of the paths walked)");
    else
        std::printf("  gems per path: no path reaches an ending\n");
    std::printf("  characters: %s\n  pictures: %s\n", Joined(c.characters).c_str(),
                Joined(c.pictures).c_str());
}

}  // namespace

// Returns 2 for bad arguments or a source that does not load, 1 when at least one chapter has an
// error, and 0 otherwise.
int Stats(const Args& args) {
    SourceArgs source;
    if (!ParseSourceArgs("stats", kUsage, args, source)) return 2;
    // Parsing can succeed and still leave options that stats does not take, so they are refused
    // here. Only the first one is named.
    if (!source.rest.empty() || !source.data.empty()) {
        std::fprintf(stderr, "storytool stats: unknown option \"%s\"\n%s",
                     source.rest.empty() ? "--data" : source.rest.front().c_str(), kUsage);
        return 2;
    }
    ChapterSource chapters;
    if (!LoadSource("stats", source, chapters)) return 2;
    const CoverageOptions options = GameCoverageOptions();
    bool ok = true;
    for (const SourceChapter& chapter : chapters.Chapters()) {
        if (!chapter.error.empty()) {
            // Row 0 stands for the chapter as a whole, which keeps the PATH:ROW form. The other
            // chapters are still reported.
            std::printf("%s:0: error: %s\n", chapter.label.c_str(), chapter.error.c_str());
            ok = false;
            continue;
        }
        Print(chapter, CountRows(chapter.rows), ExploreChapter(chapter.rows, options));
    }
    return ok ? 0 : 1;
}

}  // namespace storytool
