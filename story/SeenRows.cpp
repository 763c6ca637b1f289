/*
 * Keeps a set of row numbers twice, as 4-bit groups for lookup and as the text to store; Add
 * changes both together, so ToText has nothing to build. FromText accepts a stored text only under
 * the mark ChapterMark gave the chapter. The digits after the head must stay as many as the
 * groups.
 */
#include "story/SeenRows.h"

#include <fmt/format.h>

#include <charconv>

namespace {

constexpr std::string_view kVersion = "v1:";
constexpr char kDigits[] = "0123456789abcdef";
// "v1:" + the mark in 16 digits + ":", before the rows' digits.
constexpr size_t kHeadSize = kVersion.size() + 16 + 1;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

SeenRows::SeenRows(uint64_t mark) : text(fmt::format("{}{:016x}:", kVersion, mark)) {}

// Each hash goes in as 8 bytes, lowest first, taken by shifts so the machine's byte order does not
// matter. Row order counts: one inserted row changes the mark.
uint64_t SeenRows::ChapterMark(const std::vector<RowFingerprint>& rows) {
    // FNV-1a over the rows' word hashes, as the resume mark hashes a row.
    uint64_t value = 14695981039346656037ull;
    for (const RowFingerprint& row : rows)
        for (int shift = 0; shift < 64; shift += 8) {
            value ^= (row.words >> shift) & 0xff;
            value *= 1099511628211ull;
        }
    return value;
}

SeenRows SeenRows::FromText(std::string_view text, uint64_t mark) {
    SeenRows seen(mark);
    if (!text.starts_with(kVersion)) return seen;
    text.remove_prefix(kVersion.size());
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return seen;
    uint64_t stored = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + colon, stored, 16);
    if (error != std::errc() || end != text.data() + colon || stored != mark) return seen;
    std::vector<uint8_t> nibbles;
    for (char c : text.substr(colon + 1)) {
        const int v = HexValue(c);
        if (v < 0) return seen;  // damaged: nothing counts as seen
        nibbles.push_back(static_cast<uint8_t>(v));
    }
    // The digits go behind the head built from `mark`, whose length is fixed, so Add can find a
    // digit by kHeadSize.
    seen.nibbles = std::move(nibbles);
    seen.text.append(text.substr(colon + 1));
    return seen;
}

bool SeenRows::Has(int32_t row) const {
    if (row < 0) return false;
    const size_t at = static_cast<size_t>(row) / 4;
    return at < nibbles.size() && (nibbles[at] >> (row % 4)) & 1;
}

bool SeenRows::Add(int32_t row) {
    if (row < 0 || Has(row)) return false;
    // Row 6 is bit 2 of group 1: on an empty set the digits become "04", and adding row 5 then
    // makes them "06".
    const size_t at = static_cast<size_t>(row) / 4;
    if (nibbles.size() <= at) {
        nibbles.resize(at + 1, 0);
        text.resize(kHeadSize + at + 1, '0');
    }
    nibbles[at] |= static_cast<uint8_t>(1 << (row % 4));
    text[kHeadSize + at] = kDigits[nibbles[at]];
    return true;
}
