/*
 * Checks how markup is split into styled runs, which input is kept as literal text, and how colour
 * values are read. Most cases are rows of a table: the parser's runs are flattened into a short
 * string, so text, styles and run boundaries are compared at once. Separate tests compare run
 * objects directly and call the colour parser on its own.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// These builders set one field and leave the rest at their defaults, so comparing a run with one
// also proves that no other style leaked in.
TextStyle Bold() {
    TextStyle s;
    s.bold = true;
    return s;
}
TextStyle Italic() {
    TextStyle s;
    s.italic = true;
    return s;
}
TextStyle WithColor(Color c) {
    TextStyle s;
    s.color = c;
    return s;
}
TextStyle WithSize(float size) {
    TextStyle s;
    s.size = size;
    return s;
}

// Writes each run as its text plus its styles in brackets. The order of styles is fixed, so "c"
// inside <b><i> and inside <i><b> would both read "[c b i]".
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        out += "[" + r.text;
        if (r.style.bold) out += " b";
        if (r.style.italic) out += " i";
        if (r.style.strikethrough) out += " s";
        if (r.style.underline) out += " u";
        // Size and colour are optional and are printed only when set. The size is cut to a whole
        // number, so a fractional size would not show in a comparison.
        if (r.style.size) out += " size=" + std::to_string(static_cast<int>(*r.style.size));
        // Channels are scaled from 0..1 to 0..255 and rounded; without the added half, a value
        // just under 128 would print as 127.
        if (r.style.color)
            out += " color=" + std::to_string(static_cast<int>(r.style.color->r * 255 + 0.5f)) +
                   "," + std::to_string(static_cast<int>(r.style.color->g * 255 + 0.5f)) + "," +
                   std::to_string(static_cast<int>(r.style.color->b * 255 + 0.5f)) + "," +
                   std::to_string(static_cast<int>(r.style.color->a * 255 + 0.5f));
        out += "]";
    }
    return out;
}

TEST(RichTextTest, TagsTable) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // Closing a tag brings back the outer value, so "c" turns red again after the blue part. Tags
    // may also cross: in "<b><i>x</b>y</i>" the bold ends first and "y" stays italic. A rejected
    // opening tag leaves its closing tag literal too, and such text joins its neighbours in one
    // run, hence the single pair of brackets.
    const Case cases[] = {
        {"plain", "[plain]"},
        {"", ""},
        {"<b>x</b>", "[x b]"},
        {"<i>x</i>", "[x i]"},
        {"<s>x</s>", "[x s]"},
        {"<u>x</u>", "[x u]"},
        {"<B>x</B>", "[x b]"},
        {"<size=30>big</size> small", "[big size=30][ small]"},
        {"<color=#FF8000>o</color>", "[o color=255,128,0,255]"},
        {"<color=#00FF0080>g</color>", "[g color=0,255,0,128]"},
        {"<color=red>r</color>", "[r color=255,0,0,255]"},
        {"<color=\"blue\">q</color>", "[q color=0,0,255,255]"},
        {"<color=Grey>n</color>", "[n color=128,128,128,255]"},
        // nesting
        {"a<b>b<i>c</i></b>d", "[a][b b][c b i][d]"},
        {"<color=red>a<color=blue>b</color>c</color>",
         "[a color=255,0,0,255][b color=0,0,255,255][c color=255,0,0,255]"},
        {"<size=20>a<size=40>b</size>c</size>", "[a size=20][b size=40][c size=20]"},
        {"<b><i>x</b>y</i>", "[x b i][y i]"},
        // literal: unbalanced, unknown, malformed
        {"<b>open", "[<b>open]"},
        {"close</b>", "[close</b>]"},
        {"<b>a</i></b>", "[a</i> b]"},
        {"<blink>x</blink>", "[<blink>x</blink>]"},
        {"<color=#GG0000>x</color>", "[<color=#GG0000>x</color>]"},
        {"<color=#FFF>x</color>", "[<color=#FFF>x</color>]"},
        {"<color=teal-ish>x</color>", "[<color=teal-ish>x</color>]"},
        {"<size=0>x</size>", "[<size=0>x</size>]"},
        {"<size=big>x</size>", "[<size=big>x</size>]"},
        {"<b=1>x</b>", "[<b=1>x</b>]"},
        {"<color>x</color>", "[<color>x</color>]"},
        {"a < b > c", "[a < b > c]"},
        {"1 <2 <b>3</b>", "[1 <2 ][3 b]"},
        {"<b>x</b", "[<b>x</b]"},
        // UTF-8 text passes through untouched
        {"<b>Привет</b>, café", "[Привет b][, café]"},
    };
    // Empty input yields no runs at all, so its description is the empty string and not "[]".
    for (const Case& c : cases) EXPECT_EQ(Describe(ParseRichText(c.input)), c.expected) << c.input;
}

TEST(RichTextTest, RunsCarryStylesThatCompareEqual) {
    // Adjacent tags with no text between them must not produce empty runs, so the count is exactly
    // four.
    auto runs = ParseRichText("<b>a</b><i>b</i><color=#0000FF>c</color><size=12>d</size>");
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], (TextRun{"a", Bold()}));
    EXPECT_EQ(runs[1], (TextRun{"b", Italic()}));
    EXPECT_EQ(runs[2], (TextRun{"c", WithColor(Color::FromHex(0x0000FF))}));
    EXPECT_EQ(runs[3], (TextRun{"d", WithSize(12)}));
    // Off: the tags are text.
    EXPECT_EQ(PlainTextRuns("<b>a</b>"), (std::vector<TextRun>{{"<b>a</b>", {}}}));
}

TEST(RichTextTest, ColourValues) {
    EXPECT_EQ(ParseColorValue("#EC407A"), Color::FromHex(0xEC407A));
    EXPECT_EQ(ParseColorValue("#ec407a"), Color::FromHex(0xEC407A));
    // The optional last two digits are alpha: 00 here means fully transparent, which is still a
    // valid colour and differs from a failed parse.
    EXPECT_EQ(ParseColorValue("#EC407A00"), Color::FromHex(0xEC407A, 0));
    EXPECT_EQ(ParseColorValue("WHITE"), Color::White());
    EXPECT_FALSE(ParseColorValue("#EC407"));
    // The length is right but '+' is no hex digit. A general number parser may accept a leading
    // sign, so the digits have to be checked one by one.
    EXPECT_FALSE(ParseColorValue("#+C407A"));
    EXPECT_FALSE(ParseColorValue("rose"));
    EXPECT_FALSE(ParseColorValue(""));
}

}  // namespace
