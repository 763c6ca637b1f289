/*
 * Breaks styled runs into positioned lines in one pass over tokens. Tokenize splits the text into
 * words, stretches of spaces and line breaks, and measures them. Build feeds them in order: spaces
 * wait in pending until the next word shows whether they stay on the line, words go through
 * PlaceWord, and FinishLine turns the collected pieces into a TextLine and moves y down. Finish
 * aligns the lines horizontally once all are known. A builder serves one Layout call and holds
 * references to its arguments, which must outlive it.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/ui/Utf8.h"

namespace engine {

namespace {

constexpr float kEpsilon = 0.001f;

enum class CharClass { Word, Space, Newline };

struct Piece {
    int run = 0;
    std::string text;
    float width = 0;
};

// A word, a stretch of spaces, or a line break; a word may span several runs. Its
// pieces are [first, end) of the builder's pieces: one list for the whole text, not one
// for each word (a line of text has dozens of words, and it is laid out often).
struct Token {
    CharClass kind = CharClass::Word;
    size_t first = 0;
    size_t end = 0;
    float width = 0;
};

class LineBuilder {
  public:
    LineBuilder(const std::vector<TextRun>& r, const TextLayoutSettings& s, const FontMetrics& m)
        : runs(r), settings(s), metrics(m) {
        // One face for each run, at the same index, so a piece finds its face through its run
        // number.
        for (const TextRun& run : runs) faces.push_back(TextLayout::FaceOf(run.style, settings));
        // Without wrapping the limit is infinite, so the width tests below do not break a line.
        maxWidth = settings.wrap ? settings.width : std::numeric_limits<float>::infinity();
    }

    TextLayoutResult Build() {
        std::vector<Token> tokens = Tokenize();
        for (const Token& t : tokens) {
            switch (t.kind) {
                case CharClass::Newline:
                    FinishLine();
                    // Spaces before a line break are discarded here, so they do not count towards
                    // the width of the line or shift its alignment.
                    pending.clear();
                    pendingWidth = 0;
                    paragraphStart = true;
                    break;
                case CharClass::Space: {
                    const std::span<const Piece> spaces = PiecesOf(t);
                    pending.insert(pending.end(), spaces.begin(), spaces.end());
                    pendingWidth += t.width;
                } break;
                    break;
                case CharClass::Word:
                    PlaceWord(t);
                    break;
            }
        }
        // Closes the last line, which has no break after it. "a\n" therefore gives two lines, the
        // second one empty, while a text without tokens gives no lines and a size of 0.
        if (!tokens.empty()) FinishLine();
        return Finish();
    }

  private:
    std::span<const Piece> PiecesOf(const Token& t) const {
        return std::span<const Piece>(pieces).subspan(t.first, t.end - t.first);
    }

    std::vector<Token> Tokenize() {
        std::vector<Token> tokens;
        for (size_t r = 0; r < runs.size(); ++r) {
            std::string_view text = runs[r].text;
            for (size_t i = 0; i < text.size();) {
                size_t length = Utf8CharLength(text, i);
                std::string_view ch = text.substr(i, length);
                i += length;
                // Skipped before it is classified, so "\r\n" counts as one break and a lone "\r"
                // does not split a word.
                if (ch == "\r") continue;
                CharClass kind = ch == "\n"                  ? CharClass::Newline
                                 : (ch == " " || ch == "\t") ? CharClass::Space
                                                             : CharClass::Word;
                // A token continues across runs while the kind stays the same, so a word that is
                // half bold is wrapped as one. Each newline gets its own token, which keeps blank
                // lines.
                if (kind == CharClass::Newline || tokens.empty() || tokens.back().kind != kind)
                    tokens.push_back({kind, pieces.size(), pieces.size(), 0});
                if (kind == CharClass::Newline) continue;
                Token& token = tokens.back();
                // The test for an empty token comes first: it keeps a new token from adding to the
                // previous token's piece, and keeps back() from being called on an empty list.
                if (token.first == token.end || pieces.back().run != static_cast<int>(r)) {
                    pieces.push_back({static_cast<int>(r), "", 0});
                    token.end = pieces.size();
                }
                pieces.back().text += ch;
            }
        }
        // Measured only once the pieces are complete, so Advance sees each stretch of a run whole
        // rather than character by character.
        for (Token& t : tokens)
            for (size_t i = t.first; i < t.end; ++i) {
                Piece& p = pieces[i];
                p.width = Measure(p.run, p.text);
                t.width += p.width;
            }
        return tokens;
    }

    float Measure(int run, std::string_view text) const {
        return metrics.Advance(text, faces[run]);
    }

    void PlaceWord(const Token& word) {
        // Spaces before the first word of a wrapped line are dropped; a paragraph
        // keeps its leading spaces.
        bool lineEmpty = line.empty();
        bool withSpaces = !lineEmpty || paragraphStart;
        float spaces = withSpaces ? pendingWidth : 0;
        // With a limit of 10, a line of 6, a space of 1 and a word of 3 just fit; a word of 4
        // starts a new line and the space is dropped. The tolerance keeps rounding errors from
        // wrapping a word that fits exactly.
        if (lineWidth + spaces + word.width <= maxWidth + kEpsilon) {
            if (withSpaces)
                for (const Piece& p : pending) Append(p);
        } else {
            // An empty line is not finished, or a word too wide for the box would leave a blank
            // line above it.
            if (!lineEmpty) FinishLine();
            if (word.width > maxWidth + kEpsilon) {
                BreakWord(word);
                ClearPending();
                return;
            }
        }
        // Reached both when the word fits on the current line and when it opens a new one.
        for (const Piece& p : PiecesOf(word)) Append(p);
        ClearPending();
    }

    // A word wider than a line goes character by character; every line takes at
    // least one character, so a narrow box still makes progress.
    void BreakWord(const Token& word) {
        for (const Piece& p : PiecesOf(word)) {
            std::string_view text = p.text;
            for (size_t i = 0; i < text.size();) {
                size_t length = Utf8CharLength(text, i);
                std::string_view ch = text.substr(i, length);
                i += length;
                float w = Measure(p.run, ch);
                // With characters 1 wide and a limit of 4, "abcdef" becomes "abcd" and "ef". The
                // last part stays open, so the next word can follow it on the same line.
                if (!line.empty() && lineWidth + w > maxWidth + kEpsilon) FinishLine();
                Append({p.run, std::string(ch), w});
            }
        }
    }

    void Append(const Piece& p) {
        // Neighbouring pieces of one run are joined, so a line holds one entry for each stretch of
        // a run instead of one for each word.
        if (!line.empty() && line.back().run == p.run) {
            line.back().text += p.text;
            line.back().width += p.width;
        } else {
            line.push_back(p);
        }
        lineWidth += p.width;
    }

    void ClearPending() {
        pending.clear();
        pendingWidth = 0;
        paragraphStart = false;
    }

    void FinishLine() {
        TextLine out;
        float lineHeight = 0, ascent = 0;
        // An empty line has no piece to take its height from, so it uses the label's own face;
        // otherwise blank lines would collapse.
        if (line.empty()) {
            FontFace base = TextLayout::FaceOf({}, settings);
            lineHeight = metrics.LineHeight(base);
            ascent = metrics.Ascent(base);
        }
        for (const Piece& p : line) {
            // The tallest face sets the line's height and the largest ascent its baseline, so runs
            // of different sizes sit on one baseline.
            lineHeight = std::max(lineHeight, metrics.LineHeight(faces[p.run]));
            ascent = std::max(ascent, metrics.Ascent(faces[p.run]));
        }
        out.top = y;
        out.height = lineHeight;
        out.baseline = y + ascent;
        float x = 0;
        for (Piece& p : line) {
            // Moves the text out of the piece, which is fine only because the line is cleared
            // below.
            out.runs.push_back({x, out.baseline, p.width, p.run, std::move(p.text)});
            x += p.width;
        }
        out.width = x;
        lines.push_back(std::move(out));
        // Spacing affects where the next line starts, not the height of this one. Two lines of 20
        // at spacing 1.5 have tops 0 and 30, and a total height of 50.
        y += lineHeight * settings.lineSpacing;
        line.clear();
        lineWidth = 0;
    }

    TextLayoutResult Finish() {
        TextLayoutResult result;
        float fraction = HorizontalFraction(settings.alignment);
        // An infinite width gives no box to align in, and the offset would be infinite too.
        bool aligned = std::isfinite(settings.width) && fraction > 0;
        for (TextLine& l : lines) {
            result.size.x = std::max(result.size.x, l.width);
            if (!aligned) continue;
            // Negative for a line wider than the box: 140 in a box of 100, centered, starts at -20
            // and sticks out equally on both sides.
            float offset = (settings.width - l.width) * fraction;
            for (LaidOutRun& r : l.runs) r.x += offset;
        }
        if (!lines.empty()) result.size.y = lines.back().top + lines.back().height;
        result.lines = std::move(lines);
        return result;
    }

    const std::vector<TextRun>& runs;
    const TextLayoutSettings& settings;
    const FontMetrics& metrics;
    std::vector<FontFace> faces;
    float maxWidth = 0;
    std::vector<Piece> pieces;  // of every token, in order (Tokenize)

    std::vector<Piece> line;
    float lineWidth = 0;
    std::vector<Piece> pending;
    float pendingWidth = 0;
    bool paragraphStart = true;
    std::vector<TextLine> lines;
    float y = 0;
};

}  // namespace

FontFace TextLayout::FaceOf(const TextStyle& style, const TextLayoutSettings& settings) {
    FontFace face;
    face.font = settings.font;
    // A size set on the run replaces the label's size, so best fit does not scale such a run.
    face.size = style.size.value_or(settings.fontSize);
    bool baseBold =
        settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic;
    bool baseItalic =
        settings.fontStyle == FontStyle::Italic || settings.fontStyle == FontStyle::BoldAndItalic;
    // Styles only add up: a run can turn bold or italic on, but cannot turn off what the label
    // sets.
    face.bold = baseBold || style.bold;
    face.italic = baseItalic || style.italic;
    return face;
}

TextLayoutResult TextLayout::Layout(const std::vector<TextRun>& runs,
                                    const TextLayoutSettings& settings,
                                    const FontMetrics& metrics) {
    return LineBuilder(runs, settings, metrics).Build();
}

}  // namespace engine
