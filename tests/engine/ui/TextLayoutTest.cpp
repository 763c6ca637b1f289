/*
 * Checks the layout function that breaks styled runs into lines and gives each piece of text its
 * position. Input runs come from the plain or the rich text parser, and a settings object holds
 * the box and the alignment. Since a character is as wide as its font size, the tests can count
 * characters to predict each wrap, offset and baseline. Small helpers turn a result back into
 * strings, so line breaks can be compared as text.
 */
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include "engine/ui/MonospaceFontMetrics.h"
#include "engine/ui/Utf8.h"

namespace {

using namespace engine;

// Every character is exactly fontSize wide and lines are fontSize tall.
const MonospaceFontMetrics kMetrics(1, 1, 0.8f);

TextLayoutSettings Box(float width, float fontSize = 10) {
    TextLayoutSettings s;
    s.fontSize = fontSize;
    s.width = width;
    return s;
}

// A line may hold several runs when styles change inside it; joining them gives the text as it is
// read.
std::string LineText(const TextLine& l) {
    std::string text;
    for (const LaidOutRun& run : l.runs) text += run.text;
    return text;
}

std::vector<std::string> LineTexts(const TextLayoutResult& r) {
    std::vector<std::string> out;
    for (const TextLine& l : r.lines) out.push_back(LineText(l));
    return out;
}

// Walks the string one character at a time and relies on Utf8CharLength returning 1 for a byte
// that starts no complete sequence. In valid UTF-8 a byte of 0x80 or more never stands alone, so
// such a byte with length 1 means a character was cut.
bool IsWholeUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        // Without the cast a signed char would make bytes from 0x80 up negative, and the
        // comparison below would miss them.
        auto lead = static_cast<unsigned char>(s[i]);
        size_t length = Utf8CharLength(s, i);
        if (lead >= 0x80 && length == 1) return false;  // a torn sequence
        i += length;
    }
    return true;
}

TEST(TextLayoutTest, LongParagraphWrapsInsideItsWidthAtSpaces) {
    const std::string paragraph =
        "She opened the letter slowly, as if the words inside could still change their mind. "
        "The rain kept tapping on the window of the old library while the clock struck nine.";
    // The narrowest box holds ten characters and the longest word is shorter than that, so lines
    // can break at spaces alone.
    for (float width : {105.0f, 160.0f, 333.0f}) {
        auto result = TextLayout::Layout(PlainTextRuns(paragraph), Box(width), kMetrics);
        ASSERT_GT(result.lines.size(), 1u);
        std::string joined;
        for (const TextLine& l : result.lines) {
            EXPECT_LE(l.width, width + 1e-3) << "width " << width;
            for (const LaidOutRun& run : l.runs) EXPECT_EQ(run.width, Utf8Count(run.text) * 10.0f);
            std::string text = LineText(l);
            EXPECT_NE(text.front(), ' ');
            EXPECT_NE(text.back(), ' ');
            if (!joined.empty()) joined += ' ';
            joined += text;
        }
        EXPECT_EQ(joined, paragraph);  // only the spaces at wraps were dropped
        // Greedy: the next line's first word would not have fitted on the line before.
        for (size_t i = 0; i + 1 < result.lines.size(); ++i) {
            std::string next = LineTexts(result)[i + 1];
            // When the line is a single word, find returns npos and substr takes all of it.
            float firstWord = Utf8Count(next.substr(0, next.find(' '))) * 10.0f;
            // The 10 is the space that would have joined the word to the line before.
            EXPECT_GT(result.lines[i].width + 10 + firstWord, width);
        }
    }
}

TEST(TextLayoutTest, LongCyrillicWordBreaksBetweenCodePoints) {
    const std::string word = "Достопримечательность";  // 21 letters, 2 bytes each
    // Five characters fit in 55. The long word starts on a line of its own, although "Это" leaves
    // room beside it, and is then cut into pieces of up to five letters.
    auto result = TextLayout::Layout(PlainTextRuns("Это " + word + " рядом"), Box(55), kMetrics);
    auto lines = LineTexts(result);
    std::string rejoined;
    for (const std::string& l : lines) {
        EXPECT_TRUE(IsWholeUtf8(l)) << l;
        EXPECT_LE(Utf8Count(l), 5u) << l;
    }
    EXPECT_EQ(lines.front(), "Это");
    EXPECT_EQ(lines.back(), "рядом");
    for (size_t i = 1; i + 1 < lines.size(); ++i) rejoined += lines[i];
    EXPECT_EQ(rejoined, word);
    // A box narrower than one character still makes progress: one per line.
    auto narrow = TextLayout::Layout(PlainTextRuns("éé"), Box(3), kMetrics);
    EXPECT_EQ(LineTexts(narrow), (std::vector<std::string>{"é", "é"}));
}

TEST(TextLayoutTest, LineBreaksSpacingAndAlignment) {
    auto s = Box(100);
    s.lineSpacing = 1.5f;
    s.alignment = TextAnchor::UpperRight;
    // The blank line in the middle is kept, and the final newline opens an empty fourth line.
    auto result = TextLayout::Layout(PlainTextRuns("ab\n\ncdef\n"), s, kMetrics);
    ASSERT_EQ(LineTexts(result), (std::vector<std::string>{"ab", "", "cdef", ""}));
    EXPECT_FLOAT_EQ(result.lines[0].baseline, 8);
    EXPECT_FLOAT_EQ(result.lines[2].top, 30);
    // Line spacing of 1.5 sets tops 15 apart, but the last line adds just its own height of 10.
    EXPECT_FLOAT_EQ(result.size.y, 45 + 10);
    // The widest line counts, not the box of 100.
    EXPECT_FLOAT_EQ(result.size.x, 40);
    EXPECT_FLOAT_EQ(result.lines[0].runs[0].x, 80);  // right-aligned in 100
    s.alignment = TextAnchor::MiddleCenter;
    EXPECT_FLOAT_EQ(TextLayout::Layout(PlainTextRuns("cdef"), s, kMetrics).lines[0].runs[0].x, 30);
    s.wrap = false;
    auto unwrapped =
        TextLayout::Layout(PlainTextRuns("a very long line that would wrap"), s, kMetrics);
    EXPECT_EQ(unwrapped.lines.size(), 1u);
    // No runs give no lines, unlike a trailing newline, which gives an empty one.
    EXPECT_TRUE(TextLayout::Layout({}, s, kMetrics).lines.empty());
}

TEST(TextLayoutTest, StyledRunsShareLinesAndWords) {
    auto runs = ParseRichText("ab<b>cd</b> <size=20>big</size> end");
    // At size 20 "big" is exactly 60 wide, so a line that fills the box to the edge must not wrap.
    auto result = TextLayout::Layout(runs, Box(60), kMetrics);
    // "abcd" is one word across two runs; the big run makes its line taller.
    ASSERT_EQ(LineTexts(result), (std::vector<std::string>{"abcd", "big", "end"}));
    ASSERT_EQ(result.lines[0].runs.size(), 2u);
    // The run field is an index into the input runs, which leads back from a placed piece to its
    // style.
    EXPECT_EQ(result.lines[0].runs[1].run, 1);
    EXPECT_FLOAT_EQ(result.lines[0].runs[1].x, 20);
    EXPECT_FLOAT_EQ(result.lines[1].runs[0].width, 60);
    EXPECT_FLOAT_EQ(result.lines[1].height, 20);
    // The first line takes 10, and the ascent of the large run is 0.8 x 20 = 16.
    EXPECT_FLOAT_EQ(result.lines[1].baseline, 10 + 16);
    FontFace bold = TextLayout::FaceOf(runs[1].style, Box(60));
    EXPECT_TRUE(bold.bold);
    EXPECT_FALSE(bold.italic);
}

}  // namespace
