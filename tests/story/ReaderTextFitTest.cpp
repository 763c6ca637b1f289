// Every line of the demo books, in every language they are written in, at the largest
// text size (and in the readable font), measured with the game's real fonts on the real
// gameplay scene: each fits its box whole (the dialogue box, the tutor box, the
// cinematic text and the name tag grow or are large enough), no box climbs under the
// top bar, and each option fits its button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine-sdl/FontCache.h"
#include "engine-sdl/SdlFontMetrics.h"
#include "engine/core/JsonReader.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "playerdata/JsonWriter.h"
#include "playerdata/LowerCase.h"
#include "story/ChoiceManager.h"
#include "story/ChoiceSlot.h"
#include "tests/story/GameplayTestWorld.h"

namespace storytest {
namespace {

namespace fs = std::filesystem;

constexpr float kTopBarBottom = 1920 - 132;  // canvas y (up) of the top bar's lower edge

struct DemoText {
    std::string where;  // book/chapter:row:field, for the failure message
    std::string speaker;
    std::string text;
};

struct DemoTexts {
    std::vector<DemoText> lines;    // the dialogue box's, the tutor box's, the cinematic's
    std::vector<DemoText> options;  // the choices'
};

// The shown texts of every chapter of the shipped books, every language's column.
DemoTexts ReadDemoTexts() {
    DemoTexts texts;
    const fs::path books = fs::path(std::getenv("STORYGAME_SOURCE")) / "content/Books";
    for (const auto& entry : fs::recursive_directory_iterator(books)) {
        if (entry.path().extension() != ".json" ||
            !entry.path().filename().string().starts_with("chapter"))
            continue;
        std::ifstream in(entry.path());
        std::stringstream script;
        script << in.rdbuf();
        engine::JsonDocument document;
        EXPECT_TRUE(document.Parse(script.str())) << entry.path();
        const std::string chapter = fs::relative(entry.path(), books).string();
        const std::optional<engine::JsonArray> rows = document.Root().Array();
        if (!rows) continue;
        int row = -1;
        for (engine::JsonValue r : *rows) {
            ++row;
            const std::string command = ToLowerText(r["command"].Text().value_or(""));
            const std::string speaker(r["commandValue"].Text().value_or(""));
            const bool title = ToLowerText(r["itemTag"].Text().value_or("")) == "t";
            const bool line =
                command == "narrator" || command == "character" || command == "choiceq";
            if ((!line && command != "choice") || ToLowerText(speaker) == "hideall" || title)
                continue;
            for (std::string field : {"content", "lang1", "lang2", "lang3", "lang4", "lang5",
                                      "lang6", "lang7", "lang8", "lang9", "lang10", "lang11"}) {
                const std::string text(r[field].Text().value_or(""));
                if (text.empty()) continue;
                DemoText shown{chapter + ":" + std::to_string(row) + ":" + field,
                               command == "choice" ? "" : speaker, text};
                (line ? texts.lines : texts.options).push_back(std::move(shown));
            }
        }
    }
    return texts;
}

// One chapter of all the lines, each a row of its own.
std::string ChapterOf(const std::vector<DemoText>& lines) {
    JsonWriter json;
    json.BeginArray();
    for (const DemoText& line : lines) {
        json.BeginObject();
        json.Key("command");
        json.String("character");
        json.Key("commandValue");
        json.String(line.speaker);
        json.Key("content");
        json.String(line.text);
        json.EndObject();
    }
    json.BeginObject();
    json.Key("command");
    json.String("completechapter");
    json.EndObject();
    json.EndArray();
    return json.Text();
}

std::string Letters(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
}

// The text the label lays out, against all of it: nothing dropped at its bottom.
bool ShowsAll(const engine::Text& label) {
    std::string all, shown;
    for (const engine::TextRun& run : label.Runs()) all += run.text;
    for (const engine::TextLine& line : label.Layout().lines)
        for (const engine::LaidOutRun& run : line.runs) shown += run.text;
    return Letters(shown) == Letters(all);
}

class ReaderTextFitTest : public ::testing::TestWithParam<bool> {
  protected:
    ReaderTextFitTest()
        : content(fs::path(std::getenv("STORYGAME_SOURCE")) / "content"),
          fonts(&content),
          metrics(std::make_shared<engine::SdlFontMetrics>(fonts)) {}

    // The chapter at 150 %, written out at once, in the readable font when asked.
    void Start(const std::vector<DemoText>& lines) {
        game.prefs.SetInt("TextSize", 150);
        game.prefs.SetFloat("TextSpeed", 0);
        if (GetParam()) game.prefs.SetInt("ReadableFont", 1);
        game.WriteBook(1, {ChapterOf(lines)});
        game.Start(1, 1);
        game.W().Ui().SetFontMetrics(metrics);
    }

    // The label holds all of its text, and its box stays below the top bar.
    void ExpectFits(const engine::Text& label, const engine::GameObject& box,
                    const std::string& where) {
        EXPECT_LE(label.preferredHeight(), engine::RectOf(label.Object())->sizeDelta.y + 0.5f)
            << where << " is taller than its box: " << label.text;
        EXPECT_TRUE(ShowsAll(label)) << where << " is cut: " << label.text;
        EXPECT_LE(engine::RectOf(box)->WorldRect().yMax(), kTopBarBottom + 0.5f)
            << where << " grows under the top bar";
    }

    engine::ContentFolder content;
    engine::FontCache fonts;
    std::shared_ptr<engine::SdlFontMetrics> metrics;
    GameplayTestWorld game;
};

TEST_P(ReaderTextFitTest, EveryLineOfTheDemoBooksFitsItsBoxAtTheLargestSize) {
    const DemoTexts texts = ReadDemoTexts();
    ASSERT_GT(texts.lines.size(), 300u);
    Start(texts.lines);
    DialogueManager& d = game.Dialogue();
    float tallest = 0;
    for (const DemoText& line : texts.lines) {
        ASSERT_TRUE(game.WaitForLine()) << line.where;
        const std::string speaker = ToLowerText(line.speaker);
        if (speaker == "tutorbox") {
            ExpectFits(*d.tutorBoxContent, *d.tutorBoxPanel, line.where);
        } else if (speaker == "cinematic") {
            ExpectFits(*d.cinematicDialogueContent, d.cinematicDialogueContent->Object(),
                       line.where);
        } else {
            ExpectFits(*d.dialogueText, *d.dialoguePanel, line.where);
            tallest = std::max(tallest, d.LineBoxGrowth());
            if (d.characterNameObj->Object().activeSelf()) {
                const engine::Rect tag = engine::RectOf(d.characterNameObj->Object())->WorldRect();
                EXPECT_LE(d.characterNameText->preferredWidth(), tag.width)
                    << line.where << ": the name " << d.characterNameText->text;
                EXPECT_LE(tag.xMax(), engine::RectOf(*d.dialoguePanel)->WorldRect().xMax())
                    << line.where << ": the name tag sticks out of the box";
            }
        }
        ASSERT_TRUE(game.W().Tap("Canvas/NextButton")) << line.where << game.W().LastInputError();
    }
    EXPECT_GT(tallest, 0) << "the longest lines need a taller box at this size";
}

TEST_P(ReaderTextFitTest, EveryOptionOfTheDemoBooksFitsItsButton) {
    const DemoTexts texts = ReadDemoTexts();
    ASSERT_GT(texts.options.size(), 40u);
    Start({{"", "narrator", "A line."}});
    engine::Text& label = *ChoiceManager::instance->choiceSlots[0]->choiceContentText;
    for (const DemoText& option : texts.options) {
        label.text = option.text;
        EXPECT_TRUE(ShowsAll(label)) << option.where << " is cut: " << option.text;
    }
}

INSTANTIATE_TEST_SUITE_P(BodyAndReadableFont, ReaderTextFitTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Readable" : "Body"; });

}  // namespace
}  // namespace storytest
