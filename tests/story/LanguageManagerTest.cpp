/*
 * Tests the translation table and the manager that serves it. The table tests feed text straight
 * to the line splitter and the parser, and check the splitter against a separate regular
 * expression. The manager tests run in a small world where the table, the device language and any
 * stored index are set before the manager is added, since it reads them as it starts. The last
 * test checks the game's real table and is skipped when that file cannot be found.
 */
#include "story/LanguageManager.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/story/StoryTestWorld.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::SystemLanguage;
using storytest::StoryTestWorld;

using Cells = std::vector<std::string>;

// What the table's split expression gives, done by a regular-expression engine: every
// comma followed by an even number of quotes up to the end of the line separates.
Cells SplitWithRegex(const std::string& line) {
    // The lookahead takes quotes in pairs and then demands that none is left. In k,"a,b" the first
    // comma has two quotes after it and separates, while the second has one and does not. The
    // expression is static because building it is slow and thousands of lines use it.
    static const std::regex separator(",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))");
    Cells cells;
    size_t start = 0;
    for (std::sregex_iterator it(line.begin(), line.end(), separator), end; it != end; ++it) {
        size_t at = static_cast<size_t>(it->position());
        cells.push_back(line.substr(start, at - start));
        start = at + 1;
    }
    // The rest after the last separator is a cell too, so n separators give n + 1 cells and an
    // empty line gives one empty cell.
    cells.push_back(line.substr(start));
    return cells;
}

TEST(LanguageTextTable, SplitsAtCommasOutsideQuotes) {
    struct Case {
        std::string line;
        Cells cells;
    };
    // Cells keep their quotes at this stage; the parser takes the outer ones off later. In the odd
    // case k,a"b,c the first comma has one quote after it and does not separate, but the second
    // has none and does, which leaves k,a"b as one cell.
    for (const Case& c : {
             Case{"a,b,c", {"a", "b", "c"}},
             Case{R"(k,"one, two",three)", {"k", R"("one, two")", "three"}},
             Case{"k,,x,", {"k", "", "x", ""}},
             Case{R"(k,"say ""hi"", then go",z)", {"k", R"("say ""hi"", then go")", "z"}},
             Case{R"(k,a"b,c)", {R"(k,a"b)", "c"}},  // an odd quote count shifts the split
             Case{"", {""}},
         }) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(LanguageManager::SplitLine(c.line), c.cells);
        EXPECT_EQ(SplitWithRegex(c.line), c.cells) << "the test's own reading of the rule";
    }
}

TEST(LanguageTextTable, SplitAgreesWithTheRegularExpressionOnRandomLines) {
    // The fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    // Two of the six characters are commas and two are quotes, so unbalanced quotes and separators
    // next to each other come up often, even in lines of at most 13 characters.
    const std::string alphabet = "a,\"\" ,";
    for (int i = 0; i < 2000; ++i) {
        std::string line;
        int length = static_cast<int>(random() % 14);
        for (int k = 0; k < length; ++k) line += alphabet[random() % alphabet.size()];
        ASSERT_EQ(LanguageManager::SplitLine(line), SplitWithRegex(line)) << line;
    }
}

TEST(LanguageTextTable, ReadsKeysLanguagesCommentsAndQuotesAsWritten) {
    // The header's four cells set the width. The first cell is the key and the last column is
    // dropped, which leaves two texts per key. Lines whose key is empty or contains // are left
    // out.
    auto table = LanguageManager::ParseTable(
        "Key,English,Spanish,Notes\r\n"
        "// a comment,x,y,z\n"
        "Not//Key,x,y,z\n"
        ",orphan,text,z\n"
        "\n"
        "Hello,Hello,Hola,greeting\r\n"
        R"(Quoted,"Yes, really","Sí, de verdad","notes, with commas")"
        "\n"
        R"(Inner,"He said ""hi""",",",)"
        "\n"
        R"(Lone,",x"y",")"
        "\n"
        "Break,one\\ntwo,uno\\ndos,\n"
        " Spaced ,a,b,c\n"
        "Short,only\n");
    EXPECT_EQ(table.size(), 8u)
        << "header, six texts and the short line; no comments or keyless lines";
    EXPECT_FALSE(table.contains("// a comment"));
    EXPECT_FALSE(table.contains("Not//Key"));
    EXPECT_FALSE(table.contains(""));
    EXPECT_EQ(table.at("Key").content, (Cells{"English", "Spanish"}))
        << "the first line reads as any other";
    EXPECT_EQ(table.at("Hello").content, (Cells{"Hello", "Hola"}))
        << "\\r fell into the ignored column";
    EXPECT_EQ(table.at("Quoted").content, (Cells{"Yes, really", "Sí, de verdad"}));
    EXPECT_EQ(table.at("Inner").content, (Cells{R"(He said ""hi"")", ","}))
        << "only the outer quotes go; doubled quotes stay doubled";
    // The line is Lone,",x"y"," and its commas have 4, 3 and 1 quotes after them. Only the first
    // separates, so there are two cells, and the missing text is filled with an empty one.
    EXPECT_EQ(table.at("Lone").content, (Cells{R"(,x"y",)", ""}))
        << "a quote count that is odd inside a cell keeps the commas in it";
    EXPECT_EQ(table.at("Break").content, (Cells{"one\\ntwo", "uno\\ndos"}))
        << "line breaks are converted when read, not when loaded";
    EXPECT_TRUE(table.contains(" Spaced ")) << "keys are not trimmed";
    EXPECT_EQ(table.at("Short").content, (Cells{"only", ""}));
}

TEST(LanguageTextTable, ReportsShortLinesAndRepeatedKeys) {
    LogCapture log;
    auto table = LanguageManager::ParseTable("Key,A,B,Notes\nOne,1,2,x\nOne,3,4,x\nTwo,5\n");
    EXPECT_EQ(table.at("One").content, (Cells{"1", "2"}));
    EXPECT_EQ(
        log.Messages(LogLevel::Warning),
        (std::vector<std::string>{
            "LanguageManager: text table line 3 repeats the key [ One ], the first one is kept",
            "LanguageManager: text table line 4 [ Two ] has 2 cells, expected 4"}));
}

// --- the manager ---------------------------------------------------------------------

constexpr const char* kTable =
    "Key,English,Portuguese,Spanish,Notes\n"
    "Hello,Hello,Olá,Hola,\n"
    "Lines,one\\ntwo\\\\nthree,,,\n";

class LanguageManagerTest : public ::testing::Test {
  protected:
    // Everything the manager reads at start-up must be in place before it is added. Without a
    // stored index the device language decides.
    LanguageManager& Start(SystemLanguage device, std::optional<int32_t> stored = std::nullopt) {
        w.WriteContent("Text/texts.csv", kTable);
        w.device.SetLanguage(device);
        if (stored) w.prefs.SetInt("LanguageIndex", *stored);
        return w.Add<LanguageManager>();
    }
    StoryTestWorld w;
};

TEST_F(LanguageManagerTest, ReadContentUsesTheCurrentColumnAndConvertsLineBreaks) {
    auto& lm = Start(SystemLanguage::English);
    EXPECT_EQ(lm.ReadContent("Hello"), "Hello");
    lm.ChangeLangIndex(2);
    EXPECT_EQ(lm.ReadContent("Hello"), "Hola");
    lm.ChangeLangIndex(0);
    // The cell holds a backslash and an n as two characters, and each such pair becomes a line
    // break. Where two backslashes stand before the n, only the second belongs to the pair, so the
    // first stays in the text. The table itself keeps the raw form, as the next check shows.
    EXPECT_EQ(lm.ReadContent("Lines"), "one\ntwo\\\nthree");
    EXPECT_EQ(lm.translationDatabase.at("Lines").content[0], "one\\ntwo\\\\nthree");
    lm.ChangeLangIndex(1);
    EXPECT_EQ(lm.ReadContent("Lines"), "") << "an empty cell is an empty text";
    // The table has three text columns, 0 to 2, so index 7 has none and the text comes from column
    // 0. That differs from the empty cell above, which is returned as it is and not replaced by
    // English.
    lm.ChangeLangIndex(7);
    EXPECT_EQ(lm.ReadContent("Hello"), "Hello") << "no column for the language: language 0";
}

TEST_F(LanguageManagerTest, MissingKeyLogsAndReadsEmpty) {
    auto& lm = Start(SystemLanguage::English);
    LogCapture log;
    // Keys are matched with case: the table has "Hello", so "hello" is missing, which gives an
    // error and an empty text.
    EXPECT_EQ(lm.ReadContent("hello"), "");
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{
                  "MultiLanguageManager: no queryKey [ hello ] in the dict, pls fix"});
}

TEST(LanguageManagerStartUp, DeviceLanguageDecidesTheFirstIndexAndIsStored) {
    struct Case {
        SystemLanguage device;
        int32_t index;
    };
    // Languages without an index of their own start with 0. The index does not depend on the
    // table's width: French gives 3 although this table ends at column 2.
    for (const Case& c : {Case{SystemLanguage::English, 0}, Case{SystemLanguage::Portuguese, 1},
                          Case{SystemLanguage::Spanish, 2}, Case{SystemLanguage::French, 3},
                          Case{SystemLanguage::Italian, 4}, Case{SystemLanguage::German, 5},
                          Case{SystemLanguage::Russian, 6}, Case{SystemLanguage::Indonesian, 7},
                          Case{SystemLanguage::Japanese, 0}, Case{SystemLanguage::Chinese, 0},
                          Case{SystemLanguage::Korean, 0}, Case{SystemLanguage::Unknown, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.device));
        // A new world for each device, because a stored index wins over the device language and
        // the first case would otherwise decide all the others.
        StoryTestWorld w;
        w.WriteContent("Text/texts.csv", kTable);
        w.device.SetLanguage(c.device);
        auto& lm = w.Add<LanguageManager>();
        EXPECT_EQ(lm.ReadLangIndex(), c.index);
        // The fallback -5 is no language index, so a match proves that the choice was stored, even
        // when it is 0.
        EXPECT_EQ(w.prefs.GetInt("LanguageIndex", -5), c.index);
    }
}

TEST_F(LanguageManagerTest, AStoredIndexWinsOverTheDevice) {
    // Russian alone would give 6, so reading 2 shows that the stored index was used.
    auto& lm = Start(SystemLanguage::Russian, 2);
    EXPECT_EQ(lm.ReadLangIndex(), 2);
    EXPECT_EQ(lm.ReadContent("Hello"), "Hola");
}

TEST_F(LanguageManagerTest, ChangingTheLanguageStoresItAndTellsListenersInOrder) {
    auto& lm = Start(SystemLanguage::English);
    std::vector<std::string> calls;
    lm.AddLanguageChangedListener(
        [&] { calls.push_back("books " + std::to_string(lm.langIndex)); });
    int shelves = lm.AddLanguageChangedListener([&] { calls.push_back("shelves"); });
    lm.ChangeLangIndex(3);
    EXPECT_EQ(w.prefs.GetInt("LanguageIndex"), 3);
    // The number returned on adding is what removes a listener. The second change then reaches
    // only the first one, which makes three calls in all.
    lm.RemoveLanguageChangedListener(shelves);
    lm.ChangeLangIndex(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"books 3", "shelves", "books 1"}));
}

TEST_F(LanguageManagerTest, ASecondManagerDestroysItselfSilently) {
    auto& first = Start(SystemLanguage::English);
    LogCapture log;
    w.world.CreateObject("Second")->AddComponent<LanguageManager>();
    // The step gives the second object time to go before it is looked up. The first manager must
    // remain the shared instance.
    w.world.Step(1.0 / 60);
    EXPECT_EQ(LanguageManager::instance, &first);
    EXPECT_EQ(w.world.Find("Second"), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LanguageManagerTest, MissingTableIsAnErrorAndEveryKeyReadsEmpty) {
    LogCapture log;
    // No table was written here. The manager still starts, and a lookup gives an empty text
    // instead of failing.
    auto& lm = w.Add<LanguageManager>();
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error,
                               "LanguageManager: the text table Text/texts.csv is missing from the "
                               "content folder"));
    EXPECT_EQ(lm.ReadContent("Hello"), "");
}

// --- the game's text table ------------------------------------------------------------

TEST(LanguageGameTextTable, HasEveryLookedUpKeyInAllEightLanguages) {
    // The variable names the source tree; without it the current directory is tried. A missing
    // file skips the test, so it can also run away from the sources.
    const char* source = std::getenv("STORYGAME_SOURCE");
    std::filesystem::path file =
        std::filesystem::path(source ? source : ".") / "content/Text/texts.csv";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "STORYGAME_SOURCE does not point at the source tree";
    // Going up twice from content/Text/texts.csv gives the content folder, so the file is read by
    // the same relative path the manager uses.
    engine::ContentFolder content(file.parent_path().parent_path());
    auto text = content.ReadText("Text/texts.csv");
    ASSERT_TRUE(text.has_value());

    LogCapture log;
    auto table = LanguageManager::ParseTable(*text);
    EXPECT_TRUE(log.Entries().empty()) << "no short lines or repeated keys";
    std::vector<std::string> keys{"Gameplay_EndChapter_Title",
                                  "Gameplay_EndChapter_RewardContent",
                                  "Gameplay_EndChapter_Content",
                                  "Gameplay_EndBook_Title",
                                  "Gameplay_EndBook_Content",
                                  "Gameplay_Choice_Affection",
                                  "Gameplay_Phone_Incoming",
                                  "Gameplay_Phone_Dialing",
                                  "Gameplay_EnterName_Name",
                                  "Gameplay_EnterName_Invalid",
                                  "Gameplay_ChooseOutfit_Content",
                                  "Gameplay_ChooseSkin_Content",
                                  "System_Download_Fetching",
                                  "System_Download_Message",
                                  "BookDetails_Chapter",
                                  "BookDetails_Unlock",
                                  "BookDetails_Start",
                                  "BookDetails_Continue",
                                  "BookDetails_RestartConfirm_Chapter",
                                  "BookDetails_RestartConfirm_Book",
                                  "DailyLogin_Claim",
                                  "Achievement_CompleteBook",
                                  "Achievement_PremiumOutfit",
                                  "Achievement_PremiumChoice",
                                  "Achievement_NormalChoice",
                                  "Mail_UserID",
                                  "Mail_Details_Claim",
                                  "Mail_Details_Confirm",
                                  "Mail_Copied",
                                  "RateUs_Rate",
                                  "CoinExchange_DailySpecial",
                                  "CoinExchange_WeeklySpecial",
                                  "CoinExchange_Confirm_Desc",
                                  "Profile_ProfileName_Invalid",
                                  "Profile_MembershipToast",
                                  "ProfileShop_Confirm_Desc",
                                  "Settings_TouchEffect_PaymentContent",
                                  "Common_Continue",
                                  "Common_Close",
                                  "Common_WatchAd"};
    // The numbered keys are built in loops: 7 titles and 11 pairs of header and content. With the
    // 40 listed above that makes 69 keys.
    for (int i = 1; i <= 7; ++i) keys.push_back("DailyMission_Title_" + std::to_string(i));
    for (int i = 1; i <= 11; ++i) {
        keys.push_back("System_PushHeader_" + std::to_string(i));
        keys.push_back("System_PushContent_" + std::to_string(i));
    }
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        // These two checks stop the test on failure because later lines rely on them: at() throws
        // for a missing key, and the comparison below indexes the texts up to 6.
        ASSERT_TRUE(table.contains(key));
        const Cells& texts = table.at(key).content;
        ASSERT_EQ(texts.size(), 8u);
        for (const auto& t : texts) EXPECT_FALSE(t.empty());
    }
    // Spanish, French and Russian are real translations, not copies of English.
    for (size_t lang : {2u, 3u, 6u}) {
        int same = 0;
        for (const auto& key : keys)
            same += table.at(key).content[lang] == table.at(key).content[0];
        // A few texts may rightly be the same in two languages, so up to 4 of the 69 are allowed
        // to match English.
        EXPECT_LT(same, 5) << "language " << lang;
    }
    const auto& end = table.at("Gameplay_EndBook_Content").content[0];
    // The parsed table still holds the backslash and the n, so the search is for those two
    // characters and not for a real line break.
    EXPECT_NE(end.find("\\n"), std::string::npos) << "the real table uses a line break";
    EXPECT_NE(end.find(','), std::string::npos) << "and a quoted cell with a comma";
}

}  // namespace
