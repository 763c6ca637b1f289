/*
 * Measures a label and keeps the results until something they depend on changes. Layout,
 * preferredWidth and preferredHeight each compare the current fields with a stored copy and, on a
 * mismatch, lay the text out again through TextLayout. Layout then adds best fit, truncation and
 * vertical placement, in that order. The caches are mutable and have no lock, so even these const
 * methods write to the label.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <atomic>

#include "engine/ui/MonospaceFontMetrics.h"
#include "engine/ui/UiRuntime.h"

namespace engine {

namespace {

constexpr float kEpsilon = 0.001f;

uint64_t NewLayoutVersion() {
    // Shared by every label (and world), so a version is never handed out twice.
    static std::atomic<uint64_t> last{0};
    // Relaxed order is enough because only uniqueness matters. The first version is 1, which
    // leaves 0 for a label not laid out yet.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

const FontMetrics& Text::Metrics() const {
    if (overrideMetrics) return *overrideMetrics;
    if (UiRuntime* ui = UiRuntime::Of(GetWorld())) return ui->Metrics();
    return BuiltInFontMetrics();
}

const std::vector<TextRun>& Text::Runs() const {
    // Cached apart from the layouts, so the trial sizes of best fit do not parse the text again.
    if (runsValid && runsText == text && runsRich == richText) return runs;
    runs = richText ? ParseRichText(text) : PlainTextRuns(text);
    runsText = text;
    runsRich = richText;
    runsValid = true;
    return runs;
}

TextLayoutSettings Text::Settings(float width, float size) const {
    TextLayoutSettings s;
    s.font = font;
    s.fontSize = size;
    s.fontStyle = fontStyle;
    s.lineSpacing = lineSpacing;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.width = width;
    s.alignment = alignment;
    return s;
}

TextLayoutResult Text::LayoutAt(float size, Vec2 box) const {
    return TextLayout::Layout(Runs(), Settings(box.x, size), Metrics());
}

bool Text::Fits(const TextLayoutResult& l, Vec2 box) const {
    bool wraps = horizontalOverflow == HorizontalWrapMode::Wrap;
    // Width is not tested when wrapping, because the layout has already broken the lines to the
    // box; height alone then decides.
    return l.size.y <= box.y + kEpsilon && (wraps || l.size.x <= box.x + kEpsilon);
}

bool Text::Unchanged(const Measured& m, Vec2 box) const {
    const Inputs& in = m.inputs;
    // A new field that affects layout must be added to Inputs, here and in Remember, or a stale
    // result is returned. Metrics are compared by address, and the text comes last, after the
    // cheaper tests.
    return m.valid && in.box == box && in.metrics == &Metrics() && in.fontSize == fontSize &&
           in.fontStyle == fontStyle && in.alignment == alignment && in.richText == richText &&
           in.lineSpacing == lineSpacing && in.horizontalOverflow == horizontalOverflow &&
           in.verticalOverflow == verticalOverflow && in.bestFit == bestFit &&
           in.minSize == resizeTextMinSize && in.maxSize == resizeTextMaxSize && in.font == font &&
           in.text == text;
}

void Text::Remember(Measured& m, Vec2 box) const {
    // The values follow the declaration order of Inputs.
    m.inputs = {text,
                font,
                fontSize,
                fontStyle,
                alignment,
                richText,
                lineSpacing,
                horizontalOverflow,
                verticalOverflow,
                bestFit,
                resizeTextMinSize,
                resizeTextMaxSize,
                box,
                &Metrics()};
    m.valid = true;
}

const TextLayoutResult& Text::Layout() const {
    Vec2 box = rectTransform().Size();
    if (Unchanged(layoutMeasured, box)) return layout;
    float size = static_cast<float>(fontSize);
    TextLayoutResult result = LayoutAt(size, box);
    if (bestFit && resizeTextMaxSize >= resizeTextMinSize) {
        // The largest whole size that fits; the smallest when none does.
        int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize), best = lo;
        // Binary search, which relies on larger sizes not fitting once a smaller one fails. For 10
        // to 40 with 27 the largest that fits, it tries 25, 33, 29, 27 and 28. The last try may
        // fail, so best is laid out again afterwards.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (Fits(LayoutAt(static_cast<float>(mid), box), box)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = static_cast<float>(best);
        result = LayoutAt(size, box);
    }
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        // Must run before the vertical offset, while tops still count from 0. In a box 50 high,
        // lines ending at 20, 40 and 60 lose the third, and the height becomes 40.
        std::erase_if(result.lines,
                      [&](const TextLine& l) { return l.top + l.height > box.y + kEpsilon; });
        result.size.y =
            result.lines.empty() ? 0 : result.lines.back().top + result.lines.back().height;
        result.size.x = 0;
        for (const TextLine& l : result.lines) result.size.x = std::max(result.size.x, l.width);
    }
    // Uses the height left after truncation: 40 in a box of 50, aligned to the middle, moves down
    // by 5. Text taller than the box gets a negative offset and sticks out above.
    float offset = (box.y - result.size.y) * VerticalFractionFromTop(alignment);
    for (TextLine& l : result.lines) {
        l.top += offset;
        l.baseline += offset;
        for (LaidOutRun& r : l.runs) r.baseline += offset;
    }
    layout = std::move(result);
    layoutVersion = NewLayoutVersion();
    Remember(layoutMeasured, box);
    sizeUsed = size;
    return layout;
}

float Text::FontSizeUsed() const {
    Layout();
    return sizeUsed;
}

float Text::preferredWidth() const {
    // The key leaves out the rect, so resizing the label does not measure the width again.
    if (Unchanged(widthMeasured, {})) return width;
    TextLayoutSettings s = Settings(0, static_cast<float>(fontSize));
    s.wrap = false;
    s.alignment = TextAnchor::UpperLeft;
    width = TextLayout::Layout(Runs(), s, Metrics()).size.x;
    Remember(widthMeasured, {});
    return width;
}

float Text::preferredHeight() const {
    float boxWidth = rectTransform().Size().x;
    // Only the width is part of the key, since the height of the rect does not affect wrapping.
    // The measurement uses fontSize even under best fit.
    if (Unchanged(heightMeasured, {boxWidth, 0})) return height;
    height = TextLayout::Layout(Runs(), Settings(boxWidth, static_cast<float>(fontSize)), Metrics())
                 .size.y;
    Remember(heightMeasured, {boxWidth, 0});
    return height;
}

}  // namespace engine
