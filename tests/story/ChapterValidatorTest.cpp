// The chapter checker on small scripts: circles of rows a chapter can never leave.
#include "story/ChapterValidator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Severity = ValidationIssue::Severity;

// The row that ends a chapter. Put first, as in the case of the circle no path reaches, it stops
// the path there, so the rows behind it draw no issue.
const std::string kEnd = R"({"command":"completechapter"})";

// The builders paste their arguments into the JSON without escaping, so a quote or a backslash in
// an argument would break the script.
std::string Tag(const std::string& name) {
    return R"({"command":"tag","content":")" + name + "\"}";
}
std::string Jump(const std::string& tag) {
    return R"({"command":"jump","content":")" + tag + "\"}";
}
std::string FlagSet(const std::string& flag, const std::string& value) {
    return R"({"command":"flagset","commandValue":")" + flag + R"(","content":")" + value + "\"}";
}
// The flag name goes into commandValue, the value it must have into content and the target into
// choiceJumpTag. When the flag has another value, the path goes on with the next row.
std::string FlagJump(const std::string& flag, const std::string& value, const std::string& tag) {
    return R"({"command":"flagjump","commandValue":")" + flag + R"(","content":")" + value +
           R"(","choiceJumpTag":")" + tag + "\"}";
}
std::string Say(const std::string& text) {
    return R"({"command":"narrator","content":")" + text + "\"}";
}
std::string Choice(const std::string& tag) {
    return R"({"command":"choice","commandValue":"0","content":"go","choiceJumpTag":")" + tag +
           "\"}";
}

// "row: error|warning: message" for each issue of the script made of `rows`.
std::vector<std::string> Check(const std::vector<std::string>& rows) {
    std::string text = "[";
    // The text holds only "[" before the first row, so its size is 1 and no comma is written; each
    // later row gets one in front.
    for (const auto& r : rows) text += (text.size() > 1 ? "," : "") + r;
    std::vector<std::string> out;
    // Issues keep the order in which the validator returns them, so an expected list has to match
    // in order as well as in content.
    for (const auto& issue : ValidateChapterAsset("chapter1.json", text + "]"))
        out.push_back(std::to_string(issue.row) + ": " +
                      (issue.severity == Severity::Error ? "error: " : "warning: ") +
                      issue.message);
    return out;
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> issues;
};

// The whole list is compared, so an empty `issues` demands that there is neither an error nor a
// warning. EXPECT_EQ lets the remaining cases run after a mismatch, and the trace names the case
// that failed.
void ExpectIssues(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Check(c.rows), c.issues);
    }
}

// Rows count from 0 and tag rows are left out of the message: with tags at rows 0 and 2, the two
// jumps are "rows 1, 3", reported at row 1. Flag values have to be followed along the path. In the
// "done" case row 1 falls through on the first pass, row 2 sets the flag, row 3 jumps back, and
// then row 1 leaves for "end", so nothing is reported.
TEST(ChapterValidatorLoops, CirclesOfDataRowsAreErrorsNamingTheirRows) {
    ExpectIssues({
        {"a jump to its own tag",
         {Tag("a"), Jump("a"), kEnd},
         {"1: error: row 1 goes round for ever without waiting for the player"}},
        {"two tags that jump to each other",
         {Tag("a"), Jump("b"), Tag("b"), Jump("a"), kEnd},
         {"1: error: rows 1, 3 go round for ever without waiting for the player"}},
        {"a flag set and a flag jump back (values compare without case)",
         {Say("hi"), Tag("a"), FlagSet("x", "Yes"), FlagJump("x", "YES", "a"), kEnd},
         {"2: error: rows 2, 3 go round for ever without waiting for the player"}},
        {"a flag jump back that depends on a flag set elsewhere",
         {Say("hi"), Tag("a"), FlagJump("x", "1", "a"), kEnd},
         {"2: error: row 2 goes round for ever without waiting for the player when story flag "
          "\"x\" is \"1\""}},
        {"a flag jump that stays while the flag is neither value",
         {Tag("a"), FlagJump("x", "1", "out"), FlagJump("x", "2", "out"), Jump("a"), Tag("out"),
          kEnd},
         {"1: error: rows 1, 2, 3 go round for ever without waiting for the player when story "
          "flag \"x\" is not \"1\" and story flag \"x\" is not \"2\""}},
        {"a second pass that the flag set on the first lets out",
         {Tag("top"), FlagJump("done", "yes", "end"), FlagSet("done", "yes"), Jump("top"),
          Tag("end"), Say("out"), kEnd},
         {}},
        {"a flag the circle sets to another value than the jump back needs",
         {Tag("a"), FlagSet("x", "2"), FlagJump("x", "1", "a"), kEnd},
         {}},
        {"a jump to a missing tag goes on with the next row",
         {Tag("a"), Jump("nowhere"), kEnd},
         {"1: error: jump target \"nowhere\" matches no tag"}},
        {"a circle no path reaches", {kEnd, Tag("a"), Jump("a")}, {}},
    });
}

// A narrator line or a choice waits for the player, so these circles are warnings and not errors.
// One way out is enough to silence the warning, even when another option of the same group leads
// back.
TEST(ChapterValidatorLoops, ALoopThatShowsLinesButHasNoWayOutIsAWarning) {
    ExpectIssues({
        {"a line and a jump back",
         {Tag("a"), Say("again"), Jump("a"), kEnd},
         {"1: warning: rows 1, 2 loop with no way out: no choice or flag jump leads out of them"}},
        {"a choice whose options all lead back",
         {Say("start"), Tag("a"), Say("again"), Choice("a"), Choice("a"), kEnd},
         {"2: warning: rows 2, 3, 4 loop with no way out: no choice or flag jump leads out of "
          "them"}},
        {"a choice that leads out",
         {Tag("a"), Say("again"), Choice("a"), Choice("out"), Tag("out"), kEnd},
         {}},
        {"a flag jump that leads out",
         {Tag("a"), Say("again"), FlagJump("x", "1", "out"), Jump("a"), Tag("out"), kEnd},
         {}},
    });
}

TEST(ChapterValidatorLoops, LongChaptersAreCheckedWithoutRunningOutOfStack) {
    std::vector<std::string> rows;
    for (int i = 0; i < 50000; ++i) rows.push_back(Say("line " + std::to_string(i)));
    rows.push_back(Jump("a"));
    // The tag goes in front after the rest is built and moves each row down by one: the lines are
    // rows 1 to 50000 and the jump is row 50001. That makes 50,001 rows in the loop without the
    // tag; the message lists 20 and counts the other 49,981.
    rows.insert(rows.begin(), Tag("a"));
    EXPECT_EQ(Check(rows), std::vector<std::string>{
                               "1: warning: rows 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, "
                               "14, 15, 16, 17, 18, 19, 20 and 49981 more loop with no way "
                               "out: no choice or flag jump leads out of them"});
}

}  // namespace
