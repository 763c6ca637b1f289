/*
 * Checks the text component's preferred sizes, its line layout and its best-fit font size, using
 * monospace metrics so that the numbers can be counted by hand. The world supplies these metrics
 * and a label may override them with its own. Tests change a label's fields and query it again
 * without stepping the world, so the answers must follow the current fields.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiTestKit.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/ui/MonospaceFontMetrics.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using namespace uitest;

class TextComponentTest : public ::testing::Test {
  protected:
    TextComponentTest() {
        w.Ui().SetFontMetrics(std::make_shared<MonospaceFontMetrics>(1, 1, 0.8f));
        canvas = MakeCanvas(w.world());
    }
    Text* MakeText(const std::string& s, Vec2 size) {
        auto* text = MakeRect(canvas, "Label", {500, 500}, size)->AddComponent<Text>();
        text->text = s;
        text->fontSize = 10;
        return text;
    }
    HeadlessWorld w;
    GameObject* canvas = nullptr;
};

TEST_F(TextComponentTest, PreferredSizeComesFromTheRuntimeMetrics) {
    Text* t = MakeText("hello world", {60, 100});
    // The unwrapped width, 11 characters x 10, although the box is just 60 wide.
    EXPECT_FLOAT_EQ(t->preferredWidth(), 110);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 20);  // wrapped at 60: "hello" / "world"
    // A label's own metrics win over the runtime's.
    MonospaceFontMetrics half(0.5f, 2, 1);
    t->SetMetrics(&half);
    // 11 x 10 x 0.5 = 55 now fits the box of 60, so the text no longer wraps.
    EXPECT_FLOAT_EQ(t->preferredWidth(), 55);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 20);  // one line now, twice as tall
}

TEST_F(TextComponentTest, LayoutTruncatesAlignsAndFollowsChanges) {
    // Five characters fit across, so each word gets its own line: four lines of 10, of which two
    // fit in 25.
    Text* t = MakeText("one two three four", {50, 25});
    ASSERT_EQ(t->Layout().lines.size(), 2u);  // the third line would stick out
    t->verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(t->Layout().lines.size(), 4u);
    t->text = "one";
    t->alignment = TextAnchor::LowerRight;
    const TextLayoutResult& l = t->Layout();
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_FLOAT_EQ(l.lines[0].top, 15);        // pushed down to the bottom of 25
    EXPECT_FLOAT_EQ(l.lines[0].runs[0].x, 20);  // right-aligned in 50
    // The line's top at 15 plus the ascent, 0.8 x 10.
    EXPECT_FLOAT_EQ(l.lines[0].runs[0].baseline, 23);
    t->richText = false;
    // As plain text the tags make eight characters, 80 wide in a box of 50; wrapping would split
    // them over lines.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->text = "<b>x</b>";
    EXPECT_EQ(t->Layout().lines[0].runs[0].text, "<b>x</b>");
}

TEST_F(TextComponentTest, BestFitPicksTheLargestSizeThatFits) {
    Text* t = MakeText("abcdefghij", {100, 30});
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->bestFit = true;
    t->resizeTextMinSize = 4;
    t->resizeTextMaxSize = 40;
    // Width is the limit here: the height of 30 would allow a larger size.
    EXPECT_FLOAT_EQ(t->FontSizeUsed(), 10);  // 10 characters in 100
    t->horizontalOverflow = HorizontalWrapMode::Wrap;
    // At 15 six letters fit across and the word breaks into 6 + 4. At 16 two lines would need 32.
    EXPECT_FLOAT_EQ(t->FontSizeUsed(), 15);  // two lines of 15 within 30
    // The upper bound wins even though larger sizes would fit.
    t->resizeTextMaxSize = 6;
    EXPECT_FLOAT_EQ(t->FontSizeUsed(), 6);
}

}  // namespace
