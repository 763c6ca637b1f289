// The walk over every way through a chapter: which rows no path reaches, where paths
// end or stop, how many there are and what they cost, with and without the save store
// of earlier chapters.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "story/BookDatabase.h"
#include "story/ChapterCoverage.h"

namespace {

// Each test writes a chapter as JSON rows, parses it with the real parser, lets ExploreChapter
// walk it and compares the report. R and Say make single rows, and Chapter joins and parses them.
// Store stands in for what earlier chapters saved; without one, the walk must count both outcomes
// of a question about saved data. Row numbers in the expectations are zero-based positions in the
// list given to Chapter, so inserting a row shifts the numbers after it.
std::string R(const std::string& command, const std::string& value = "",
              const std::string& content = "", const std::string& jump = "",
              const std::string& emotion = "") {
    // The arguments go into the JSON unescaped, so a quote or a backslash in a test's text would
    // break the parse. An argument left out still appears, as an empty string.
    return R"({"command":")" + command + R"(","commandValue":")" + value + R"(","content":")" +
           content + R"(","choiceJumpTag":")" + jump + R"(","emotion":")" + emotion + "\"}";
}
std::string Say(const std::string& text) {
    return R("narrator", "narrator", text);
}
const std::string kEnd = R("completechapter");

BookCommandJson Chapter(const std::vector<std::string>& rows) {
    std::string text = "[";
    // The comma depends on the length: while the text is only "[" no row has been added yet, so
    // the first row gets none.
    for (const std::string& r : rows) text += (text.size() > 1 ? "," : "") + r;
    std::string error;
    auto chapter = BookDatabase::ParseChapter(text + "]", 0, error);
    EXPECT_TRUE(chapter) << error;
    // A parse failure marks the test as failed and hands on an empty chapter, so the caller goes
    // on without reading a missing result.
    return chapter ? *chapter : BookCommandJson{};
}

// A save store that holds these flags, bindings, prefix and affection (everything else
// as on a fresh install).
struct Store {
    // Flags are compared exactly as written here, unlike the flags a chapter sets itself, which
    // the second case of the table matches in any case.
    std::map<std::string, std::string> flags;
    std::map<std::string, std::string> bindings;
    std::string prefix;
    std::map<std::string, int32_t> affection;  // earlier chapters

    // The callbacks hold a pointer to this Store and copy nothing, so the Store must outlive every
    // use of the returned knowledge.
    StoryKnowledge Knowledge() const {
        StoryKnowledge k;
        k.flagMatches = [this](std::string_view f, std::string_view v) {
            auto it = flags.find(std::string(f));
            // A flag that was never stored matches no value, not even an empty one.
            return it != flags.end() && it->second == v;
        };
        k.outfitBinding = [this](std::string_view tag) {
            auto it = bindings.find(std::string(tag));
            // A tag with no binding gives back its own name, so an outfit jump compares against
            // the tag itself.
            return it != bindings.end() ? it->second : std::string(tag);
        };
        k.skinPrefix = [this] { return prefix; };
        k.affectionBefore = [this](std::string_view name) {
            auto it = affection.find(std::string(name));
            return it != affection.end() ? it->second : 0;
        };
        // The chapter begins with nothing earned in it, so during the walk affection is the stored
        // amount plus what the chapter's own rows add.
        k.affectionInChapter = [](std::string_view) { return 0; };
        return k;
    }
};

// Endings as "row" and stops as "row stop".
std::vector<std::string> Ends(const CoverageReport& r) {
    // The report's order is kept, so the expected lists also check the order in which the ends are
    // given.
    std::vector<std::string> out;
    for (const CoverageEnd& e : r.ends)
        out.push_back(std::to_string(e.row) + (e.kind == CoverageEnd::Kind::Stop ? " stop" : ""));
    return out;
}

// One chapter with what the walk should report. Several cases repeat the same rows and change only
// the store, so a different result can come only from the saved data.
struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::optional<Store> store;  // none: every stored value is possible
    // Zero-based rows that no path visits, in rising order. The tag a skipped line hangs under
    // counts as well: in the case where the store never set the flag, both row 3 (the tag) and row
    // 4 (its line) are listed.
    std::vector<int> unreached;
    std::vector<std::string> ends;
    // Counts ways through, not ends: two branches that meet again before the same last row give
    // one end but two paths.
    uint64_t paths;
};

TEST(ChapterCoverageTest, RowsNoPathReachesEndsAndPaths) {
    // In the first case the jump in row 0 lands on the tag in row 2, so row 1 is never visited and
    // the one path ends on row 3. For the option that needs 5 affection, the chapter adds 3: with
    // 1 stored the total is 4 and the option stays shut, with 2 it is 5 and opens. With five
    // options, the fifth leads to rows 10 and 11, which stay unreached while the other four give
    // four paths.
    const std::vector<Case> cases{
        {"a line after a jump",
         {R("jump", "", "end"), Say("dead"), R("tag", "", "end"), kEnd},
         std::nullopt,
         {1},
         {"3"},
         1},
        {"a flag the chapter sets before it asks (values in any case)",
         {R("flagset", "met", "Yes"), R("flagjump", "met", "YES", "t"), Say("dead"),
          R("tag", "", "t"), kEnd},
         std::nullopt,
         {2},
         {"4"},
         1},
        {"a flag of an earlier chapter, no store: both ways",
         {R("flagjump", "met", "yes", "secret"), Say("plain"), R("jump", "", "end"),
          R("tag", "", "secret"), Say("secret"), R("tag", "", "end"), kEnd},
         std::nullopt,
         {},
         {"6"},
         2},
        {"the same, the store never set it",
         {R("flagjump", "met", "yes", "secret"), Say("plain"), R("jump", "", "end"),
          R("tag", "", "secret"), Say("secret"), R("tag", "", "end"), kEnd},
         Store{},
         {3, 4},
         {"6"},
         1},
        {"the same, the store set it",
         {R("flagjump", "met", "yes", "secret"), Say("plain"), R("jump", "", "end"),
          R("tag", "", "secret"), Say("secret"), R("tag", "", "end"), kEnd},
         Store{{{"met", "yes"}}, {}, "", {}},
         {1, 2},
         {"6"},
         1},
        {"a loop through a choice ends; the way out is one path",
         {R("tag", "", "top"), Say("again?"), R("choice", "0", "Again", "top"),
          R("choice", "0", "Stop", "out"), R("tag", "", "out"), kEnd},
         std::nullopt,
         {},
         {"5"},
         1},
        {"a loop that a flag ends",
         {R("tag", "", "top"), R("flagjump", "done", "yes", "out"), Say("once"),
          R("flagset", "done", "yes"), R("jump", "", "top"), R("tag", "", "out"), kEnd},
         Store{},
         {},
         {"6"},
         1},
        {"options past the panel's four are left out",
         {R("choice", "0", "a", "a"), R("choice", "0", "b", "b"), R("choice", "0", "c", "c"),
          R("choice", "0", "d", "d"), R("choice", "0", "e", "e"), R("tag", "", "a"),
          R("tag", "", "b"), R("tag", "", "c"), R("tag", "", "d"), R("jump", "", "end"),
          R("tag", "", "e"), Say("fifth"), R("tag", "", "end"), kEnd},
         std::nullopt,
         {10, 11},
         {"13"},
         4},
        {"the chat shows two replies and no narration",
         {R("messenger", "start", "Mia"), R("choice", "0", "a", "a"), R("choice", "5", "b", "b"),
          R("choice", "0", "c", "c"), R("tag", "", "a"), R("messenger", "end"), kEnd,
          R("tag", "", "b"), Say("stuck"), R("tag", "", "c"), kEnd},
         std::nullopt,
         {9, 10},
         {"6", "8 stop"},
         2},
        {"an outfit jump on an outfit no option gives",
         {R("playerchooseoutfit", "0", "red", "", "look"),
          R("playerchooseoutfit", "10", "blue", "", "look"),
          R("outfitjump", "", "green", "g", "look"), R("outfitjump", "", "blue", "b", "look"),
          Say("red"), R("jump", "", "end"), R("tag", "", "g"), Say("green"), R("tag", "", "b"),
          Say("blue"), R("tag", "", "end"), kEnd},
         std::nullopt,
         {6, 7},
         {"11"},
         2},
        {"a skin jump on the chosen skin",
         {R("playerskin", "", "dress", "", "tan_"), R("playerskin", "", "dress", "", "pale_"),
          R("skinjump", "", "", "t", "pale_"), Say("tan"), R("tag", "", "t"), kEnd},
         std::nullopt,
         {},
         {"5"},
         2},
        {"a bound outfit the store holds",
         {R("outfitjump", "", "blue", "b", "look"), Say("not blue"), R("tag", "", "b"), kEnd},
         Store{{}, {{"look", "blue"}}, "", {}},
         {1},
         {"3"},
         1},
        {"affection too low for an option, with the store",
         {R("affectionadd", "3", "Ethan"), R("choice", "5", "kiss", "k", "Ethan"),
          R("choice", "0", "wave", "w"), R("tag", "", "k"), Say("kiss"), R("tag", "", "w"), kEnd},
         Store{{}, {}, "", {{"Ethan", 1}}},
         {3, 4},
         {"6"},
         1},
        {"the same with enough from earlier chapters",
         {R("affectionadd", "3", "Ethan"), R("choice", "5", "kiss", "k", "Ethan"),
          R("choice", "0", "wave", "w"), R("tag", "", "k"), Say("kiss"), R("tag", "", "w"), kEnd},
         Store{{}, {}, "", {{"Ethan", 2}}},
         {},
         {"6"},
         2},
        {"the same without a store: the option may be open",
         {R("affectionadd", "3", "Ethan"), R("choice", "5", "kiss", "k", "Ethan"),
          R("choice", "0", "wave", "w"), R("tag", "", "k"), Say("kiss"), R("tag", "", "w"), kEnd},
         std::nullopt,
         {},
         {"6"},
         2},
        {"places where the chapter cannot go on",
         {R("choice", "0", "a", "a"), R("choice", "0", "b", "b"), R("tag", "", "a"),
          R("bg", "fadein", "park"), R("tag", "", "b"), Say("off the end")},
         std::nullopt,
         {},
         {"3 stop", "5 stop"},
         2},
        {"a lone chooser row with no option",
         {R("2playerchooseoutfitbaseattachment", "", "x")},
         std::nullopt,
         {},
         {"0 stop"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BookCommandJson chapter = Chapter(c.rows);
        // A case without a store must use the form that takes no knowledge at all. An empty Store
        // would mean something else: nothing was saved, so a question about a flag has one answer
        // and not two.
        const CoverageReport r =
            c.store ? ExploreChapter(chapter, {}, c.store->Knowledge()) : ExploreChapter(chapter);
        // An incomplete walk could list rows as unreached merely because it gave up early, so the
        // values below mean something only when this holds.
        EXPECT_TRUE(r.complete);
        EXPECT_EQ(r.unreached, c.unreached);
        EXPECT_EQ(Ends(r), c.ends);
        EXPECT_EQ(r.paths, c.paths);
    }
}

// The dearest finished path takes the free option (0), then 7, then the outfit for 12, which makes
// 19. The branch for 20 goes on to an option for 100 and runs off the end, so its 120 must not
// count.
TEST(ChapterCoverageTest, GemsOfTheCheapestAndTheDearestPath) {
    // Two paid choices, a paid outfit and a free skin; one branch never ends.
    const BookCommandJson chapter =
        Chapter({R("choice", "0", "free", "a"), R("choice", "20", "paid", "b"), R("tag", "", "a"),
                 R("choice", "7", "x", "c"), R("choice", "-5", "y", "c"), R("tag", "", "c"),
                 R("playerchooseoutfit", "0", "red", "", "look"),
                 R("playerchooseoutfit", "12", "blue", "", "look"), R("jump", "", "end"),
                 R("tag", "", "b"), R("choice", "100", "z", "lost"), R("tag", "", "end"), kEnd,
                 R("tag", "", "lost"), Say("off the end")});
    const CoverageReport r = ExploreChapter(chapter);
    // The cheapest path takes the option priced -5. Added as it stands, it would bring the total
    // below zero.
    EXPECT_EQ(r.cheapestGems, 0) << "a price below zero is free";
    EXPECT_EQ(r.dearestGems, 7 + 12) << "the paid branch never reaches an ending";
    // With no ending there is no cheapest path, and the result is empty instead of 0, which would
    // read as free to finish.
    EXPECT_EQ(ExploreChapter(Chapter({Say("no ending")})).cheapestGems, std::nullopt);
}

TEST(ChapterCoverageTest, AWalkPastItsBoundSaysItIsIncomplete) {
    // Each round adds affection the walk keeps count of: the states never repeat.
    const BookCommandJson chapter =
        Chapter({R("tag", "", "top"), R("affectionadd", "1", "Ethan"),
                 R("choice", "99", "kiss", "end", "Ethan"), R("choice", "0", "again", "top"),
                 R("tag", "", "end"), kEnd});
    CoverageOptions options;
    // Leaving the loop takes 99 affection at one point a round, so a bound of 50 states is met
    // long before the way out opens.
    options.maxStates = 50;
    // The temporary Store lives until the end of this full statement, which covers the whole walk.
    // Keeping its knowledge in a variable for later would leave the callbacks pointing at a
    // destroyed Store.
    const CoverageReport r = ExploreChapter(chapter, options, Store{}.Knowledge());
    EXPECT_FALSE(r.complete);
    EXPECT_GT(r.states, 50u);
    // The walk may run a little past its bound before it stops, so the test accepts 51 to 59
    // states and not one exact number.
    EXPECT_LT(r.states, 60u);
}

}  // namespace
