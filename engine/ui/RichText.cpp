/*
 * Turns marked-up text into styled runs in three passes. Tokenize cuts the string into literal and
 * tag tokens, MatchTags marks the tags that have a partner, and ParseRichText walks the tokens
 * with one stack of open tags per kind, taking each literal's style from those stacks. Matching
 * has to finish before the walk, because whether an opening tag counts depends on a closing tag
 * further on. Tags left unmatched go through the walk as ordinary text.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "engine/core/StdCompat.h"

namespace engine {

namespace {

// Count stays last: it sizes the per-kind stacks in ParseRichText. A new kind goes before it and
// needs a name in KindOf.
enum class TagKind { Bold, Italic, Strike, Underline, Color, Size, Count };

struct Token {
    bool isTag = false;
    bool closing = false;
    // Set by MatchTags. A tag token where this stays false is output through its text like a
    // literal.
    bool matched = false;
    TagKind kind = TagKind::Bold;
    std::string text;  // literal text, or the tag as written
    std::optional<Color> color;
    float size = 0;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, and bytes of non-ASCII text are
    // negative where char is signed, hence the inner cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<TagKind> KindOf(std::string_view name) {
    if (name == "b") return TagKind::Bold;
    if (name == "i") return TagKind::Italic;
    if (name == "s") return TagKind::Strike;
    if (name == "u") return TagKind::Underline;
    if (name == "color") return TagKind::Color;
    if (name == "size") return TagKind::Size;
    return std::nullopt;
}

std::string_view Unquote(std::string_view v) {
    // The size check keeps a lone quote from serving as both ends. Quotes of different kinds stay
    // in the value, which then fails to parse.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> ParseSize(std::string_view v) {
    float value = 0;
    auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole value has to be the number: for "24px" the parse stops at "p" and the tag is
    // refused. Writing the test as !(value > 0) also refuses NaN, which from_chars can produce.
    if (error != std::errc() || end != v.data() + v.size() || !(value > 0)) return std::nullopt;
    return value;
}

// The tag written between '<' and '>', or nullopt when it is not one of ours.
std::optional<Token> ParseTag(std::string_view inner) {
    Token t;
    t.isTag = true;
    if (!inner.empty() && inner.front() == '/') {
        // Everything after the slash is the name, so "/size=3" matches no kind and stays literal.
        auto kind = KindOf(Lower(inner.substr(1)));
        if (!kind) return std::nullopt;
        t.closing = true;
        t.kind = *kind;
        return t;
    }
    size_t eq = inner.find('=');
    // Without '=' eq is npos, and substr then gives the whole of inner as the name.
    auto kind = KindOf(Lower(inner.substr(0, eq)));
    if (!kind) return std::nullopt;
    t.kind = *kind;
    bool needsValue = t.kind == TagKind::Color || t.kind == TagKind::Size;
    // Refuses both mismatches in one test: "color" lacks the value it needs, and "b=1" has one it
    // can't take.
    if ((eq == std::string_view::npos) == needsValue) return std::nullopt;
    if (!needsValue) return t;
    std::string_view value = Unquote(inner.substr(eq + 1));
    if (t.kind == TagKind::Color) {
        t.color = ParseColorValue(value);
        if (!t.color) return std::nullopt;
    } else {
        auto size = ParseSize(value);
        if (!size) return std::nullopt;
        t.size = *size;
    }
    return t;
}

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> tokens;
    std::string literal;
    auto flush = [&] {
        if (literal.empty()) return;
        Token t;
        t.text = std::move(literal);
        tokens.push_back(std::move(t));
        // A moved-from string has an unspecified value, so it is cleared before the next literal
        // is collected.
        literal.clear();
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            size_t close = s.find('>', i + 1);
            if (close != std::string_view::npos) {
                // When this fails, just the '<' becomes literal and the scan resumes at the next
                // character. In "a < b <b>x</b>" the first try reads " b <b" as a name and fails,
                // yet the real tag after it is still found.
                if (auto tag = ParseTag(s.substr(i + 1, close - i - 1))) {
                    flush();
                    tag->text = std::string(s.substr(i, close - i + 1));
                    tokens.push_back(std::move(*tag));
                    i = close + 1;
                    continue;
                }
            }
        }
        literal += s[i++];
    }
    flush();
    return tokens;
}

// Pairs each closing tag with the latest still-open tag of its name.
void MatchTags(std::vector<Token>& tokens) {
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (!t.isTag) continue;
        if (!t.closing) {
            open.push_back(i);
            continue;
        }
        // Searches from the latest open tag back and removes the match from the middle if need be,
        // so tags may overlap: in "<b><i>x</b>y</i>" the bold pair closes first and the italic tag
        // stays open for its own partner.
        for (size_t k = open.size(); k-- > 0;) {
            if (tokens[open[k]].kind != t.kind) continue;
            tokens[open[k]].matched = true;
            t.matched = true;
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        }
    }
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<Token> tokens = Tokenize(text);
    MatchTags(tokens);
    std::array<std::vector<const Token*>, static_cast<size_t>(TagKind::Count)> active;
    auto isOn = [&](TagKind k) { return !active[static_cast<size_t>(k)].empty(); };
    std::vector<TextRun> runs;
    for (const Token& t : tokens) {
        if (t.isTag && t.matched) {
            // The pop can't hit an empty stack, since a matched closing tag has its matched
            // opening tag earlier in the list. The stored pointers stay valid because tokens no
            // longer changes.
            auto& stack = active[static_cast<size_t>(t.kind)];
            if (t.closing)
                stack.pop_back();
            else
                stack.push_back(&t);
            continue;
        }
        TextStyle style;
        style.bold = isOn(TagKind::Bold);
        style.italic = isOn(TagKind::Italic);
        style.strikethrough = isOn(TagKind::Strike);
        style.underline = isOn(TagKind::Underline);
        if (isOn(TagKind::Color))
            style.color = active[static_cast<size_t>(TagKind::Color)].back()->color;
        if (isOn(TagKind::Size))
            style.size = active[static_cast<size_t>(TagKind::Size)].back()->size;
        // Joins pieces that tags had separated. An unmatched tag has its neighbours' style, so
        // "a<b>c" comes out as the single run "a<b>c".
        if (!runs.empty() && runs.back().style == style)
            runs.back().text += t.text;
        else
            runs.push_back({t.text, style});
    }
    return runs;
}

std::vector<TextRun> PlainTextRuns(std::string_view text) {
    if (text.empty()) return {};
    return {TextRun{std::string(text), {}}};
}

std::optional<Color> ParseColorValue(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        // Checking the length first means at most eight hex digits are parsed, which fit in 32
        // bits.
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        uint32_t bits = 0;
        auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
        if (error != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
        if (hex.size() == 6) return Color::FromHex(bits);
        // The last two digits are alpha: "#FF000080" gives red 0xFF0000 and alpha 128/255, about
        // 0.5.
        return Color::FromHex(bits >> 8, static_cast<float>(bits & 0xFF) / 255.0f);
    }
    static constexpr std::pair<std::string_view, uint32_t> kNames[] = {
        {"aqua", 0x00FFFF},    {"black", 0x000000},     {"blue", 0x0000FF},
        {"brown", 0xA52A2A},   {"cyan", 0x00FFFF},      {"darkblue", 0x0000A0},
        {"fuchsia", 0xFF00FF}, {"green", 0x008000},     {"grey", 0x808080},
        {"gray", 0x808080},    {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
        {"magenta", 0xFF00FF}, {"maroon", 0x800000},    {"navy", 0x000080},
        {"olive", 0x808000},   {"orange", 0xFFA500},    {"purple", 0x800080},
        {"red", 0xFF0000},     {"silver", 0xC0C0C0},    {"teal", 0x008080},
        {"white", 0xFFFFFF},   {"yellow", 0xFFFF00},
    };
    // The value is lowered but the table is not, so names added to it must be lower case.
    std::string name = Lower(value);
    for (const auto& [n, rgb] : kNames)
        if (n == name) return Color::FromHex(rgb);
    return std::nullopt;
}

}  // namespace engine
