/*
 * Lays out labels with fonts from the content folder and checks the result against the same
 * metrics and font cache. MakeLabel prepares a Text, Layout breaks it into lines of runs, and the
 * tests compare those runs with the source text, with measured widths and with the glyphs the
 * fonts provide. The content folder, font cache and metrics build on one another and must outlive
 * the label that measures with them.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SdlTestSupport.h"
#include "engine-sdl/FontCache.h"
#include "engine-sdl/SdlFontMetrics.h"
#include "engine/core/World.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Labels measured with the game's real fonts (Fonts/fonts.json of the source tree).
class TextMeasureTest : public ::testing::Test {
  protected:
    // Members are initialised in the order they are declared, so the cache gets a finished content
    // folder and the metrics a finished cache.
    TextMeasureTest() : content(sdltest::SourceContentDir()), fonts(&content), metrics(fonts) {
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        label = canvas->AddChild("Label");
        EnsureRectTransform(*label);
    }

    // Each call adds another Text to the same object, so a test calls it once. Vertical overflow
    // is allowed so that the height of the rect does not limit the lines.
    Text& MakeLabel(std::string text, Vec2 size, int32_t fontSize = 30) {
        RectTransform& rect = EnsureRectTransform(*label);
        rect.sizeDelta = size;
        auto* t = label->AddComponent<Text>();
        t->SetMetrics(&metrics);
        t->text = std::move(text);
        t->fontSize = fontSize;
        t->verticalOverflow = VerticalWrapMode::Overflow;
        return *t;
    }

    // Joins the runs with nothing between lines, so a space dropped at a wrap is missing from the
    // result.
    static std::string LaidOutText(const TextLayoutResult& layout) {
        std::string out;
        for (const TextLine& line : layout.lines)
            for (const LaidOutRun& run : line.runs) out += run.text;
        return out;
    }
    static std::string WithoutSpaces(std::string s) {
        std::erase(s, ' ');
        return s;
    }

    ContentFolder content;
    FontCache fonts;
    SdlFontMetrics metrics;
    World world;
    GameObject* label = nullptr;
};

TEST_F(TextMeasureTest, EachRichTextTagShapesItsRun) {
    Text& t = MakeLabel(
        "<b>bold</b> <i>italic</i> <u>under</u> <s>strike</s> <color=#FF0000>red</color> "
        "<size=60>big</size>",
        {1000, 200});
    const TextLayoutResult& layout = t.Layout();
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(LaidOutText(layout), "bold italic under strike red big");

    const std::vector<TextRun>& runs = t.Runs();
    // Matches a run's whole text, so a word split over two runs is not found. A miss records a
    // failure and returns the first run, which lets the remaining checks go on.
    auto runOf = [&](std::string_view word) -> const TextRun& {
        for (const TextRun& r : runs)
            if (r.text == word) return r;
        ADD_FAILURE() << "no run " << word;
        return runs.front();
    };
    EXPECT_TRUE(runOf("bold").style.bold);
    EXPECT_TRUE(runOf("italic").style.italic);
    EXPECT_TRUE(runOf("under").style.underline);
    EXPECT_TRUE(runOf("strike").style.strikethrough);
    ASSERT_TRUE(runOf("red").style.color);
    EXPECT_EQ(*runOf("red").style.color, (Color{1, 0, 0, 1}));

    FontFace regular{"", 30, false, false}, bold{"", 30, true, false}, italic{"", 30, false, true};
    EXPECT_GT(metrics.Advance("bold", bold), metrics.Advance("bold", regular)) << "bold is wider";
    // The cache may pick a separate italic file or have SDL_ttf slant the regular one, depending
    // on the fonts, so either answer passes.
    FontCache::Choice italicChoice = fonts.Choose(italic);
    EXPECT_TRUE(italicChoice.path != fonts.Choose(regular).path ||
                (italicChoice.fakedStyle & TTF_STYLE_ITALIC))
        << "italic comes from an italic cut or is slanted by SDL_ttf";
    // The <size=60> run makes its line taller than a line of 30-pixel text.
    EXPECT_GT(layout.lines[0].height, metrics.LineHeight(regular) * 1.5f);
}

TEST_F(TextMeasureTest, CyrillicAndAccentedLettersAreAllInTheFonts) {
    const std::string line = "Привет, мир! Crème brûlée, Ångström";
    Text& t = MakeLabel(line, {1000, 100});
    EXPECT_EQ(LaidOutText(t.Layout()), line);
    // Bold and italic may come from other files than the regular face, so each is checked for
    // every letter.
    for (FontFace face : {FontFace{"", 30, false, false}, FontFace{"", 30, true, false},
                          FontFace{"", 30, false, true}}) {
        TTF_Font* font = fonts.Get(face, 30);
        ASSERT_NE(font, nullptr);
        // Steps by whole characters: a Cyrillic letter takes two bytes, and moving one byte at a
        // time would decode from its middle.
        for (size_t i = 0; i < line.size(); i += Utf8CharLength(line, i)) {
            char32_t c = Utf8Decode(line, i);
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, c))
                << "U+" << std::hex << static_cast<uint32_t>(c) << " missing from "
                << fonts.Choose(face).path;
        }
    }
    EXPECT_GT(metrics.Advance("Привет", {"", 30, false, false}),
              metrics.Advance("Прив", {"", 30, false, false}));
}

TEST_F(TextMeasureTest, ALongParagraphWrapsInsideItsRect) {
    std::string paragraph;
    while (Utf8Count(paragraph) < 300)
        paragraph += "She read the letter twice, then folded it along its old creases. ";
    // The sentence has 65 characters, so the loop stops at five copies, 325 characters, and this
    // cuts them to 300. Utf8Offset turns the character count into the byte position resize needs.
    paragraph.resize(Utf8Offset(paragraph, 300));
    const float width = 600;
    Text& t = MakeLabel(paragraph, {width, 2000}, 28);
    const TextLayoutResult& layout = t.Layout();
    EXPECT_GT(layout.lines.size(), 1u);
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, width + 0.01f);
        // Adds up the runs again at the label's own size of 28, which checks the drawn text
        // separately from the width the layout reports.
        float measured = 0;
        for (const LaidOutRun& run : line.runs)
            measured += metrics.Advance(run.text, {"", 28, false, false});
        // Trailing spaces are dropped at wraps, so what is drawn is no wider than the rect.
        EXPECT_LE(measured, width + 1.0f) << "line " << &line - layout.lines.data();
    }
    // Spaces are left out on both sides because wrapping drops some of them; any other lost,
    // doubled or reordered character still shows.
    EXPECT_EQ(WithoutSpaces(LaidOutText(layout)), WithoutSpaces(paragraph))
        << "every character is laid out";
}

}  // namespace
}  // namespace engine
