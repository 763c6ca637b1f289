// The validator's check of the gem prices a chapter asks: a price below zero would pay
// the player, so it is reported on its row; affection requirements may be negative.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/ChapterValidator.h"

namespace {

// Puts rows with various prices into a small chapter, runs the validator on its text and compares
// only the messages about prices. Row writes one priced row, and PriceIssues wraps the rows,
// filters the issues and turns each into one line with row, severity and message.
std::string Row(const std::string& command, const std::string& value,
                const std::string& emotion = "") {
    // The fixed fields let one helper serve options, outfits and chat rows alike. The jump tag
    // "end" matches the tag that PriceIssues puts first.
    return R"({"command":")" + command + R"(","commandValue":")" + value + R"(","emotion":")" +
           emotion + R"(","content":"x","choiceJumpTag":"end","itemTag":"slot"})";
}

std::vector<std::string> PriceIssues(const std::vector<std::string>& rows) {
    // The tag takes row 0, so a case's first row is reported as row 1.
    std::string text = R"([{"command":"tag","content":"end"})";
    for (const std::string& r : rows) text += "," + r;
    text += R"(,{"command":"completechapter"}])";
    std::vector<std::string> out;
    for (const ValidationIssue& issue : ValidateChapterAsset("chapter1.json", text))
        if (issue.message.find("price") != std::string::npos)
            out.push_back(
                std::to_string(issue.row) + " " +
                (issue.severity == ValidationIssue::Severity::Error ? "error " : "warn ") +
                issue.message);
    return out;
}

TEST(ChapterPricesTest, ANegativePriceIsAnErrorOnItsRow) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::string> issues;
    };
    // The value -2147483648 is the lowest 32-bit number, which has no positive counterpart in that
    // type. "Ethan" in the emotion field makes an ordinary option's value an affection
    // requirement, so -10 passes there, while -3 inside the chat is still a price and is reported
    // on row 2.
    const std::vector<Case> cases{
        {"a gem option",
         {Row("choice", "-100000")},
         {"1 error choice: price \"-100000\" is below 0; the game offers it for free"}},
        {"the lowest number",
         {Row("choice", "-2147483648")},
         {"1 error choice: price \"-2147483648\" is below 0; the game offers it for free"}},
        {"outfit and attachment options",
         {Row("playerchooseoutfit", "-5"), Row("2playerchooseoutfit", "-5"),
          Row("2playerchooseattachment", "-1")},
         {"1 error playerchooseoutfit: price \"-5\" is below 0; the game offers it for free",
          "2 error 2playerchooseoutfit: price \"-5\" is below 0; the game offers it for free",
          "3 error 2playerchooseattachment: price \"-1\" is below 0; the game offers it for free"}},
        {"a messenger reply, whose value is always a price",
         {Row("messenger", "start"), Row("choice", "-3", "Ethan"), Row("messenger", "end")},
         {"2 error choice: price \"-3\" is below 0; the game offers it for free"}},
        {"free and paid prices",
         {Row("choice", "0"), Row("choice", "15"), Row("choice", "+2")},
         {}},
        {"an affection requirement below zero",
         {Row("choice", "-10", "Ethan"), Row("choice", "0")},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing whole lists means that an extra report fails as surely as a missing one, which
        // is what the cases with an empty list rely on.
        EXPECT_EQ(PriceIssues(c.rows), c.issues);
    }
}

}  // namespace
