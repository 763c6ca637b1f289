/*
 * Reduces rows to two hashes, writes one row's hashes as text and later searches an edited chapter
 * for that row. FingerprintRows gives a list indexed by row number, ParseResumeMark reads back
 * what ResumeMarkText wrote, and FindResumePlace tries the saved row, then its neighbours, and
 * reports how it chose. Nothing is kept between calls.
 */
#include "story/ResumePoint.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>

#include "playerdata/LowerCase.h"

namespace {

// FNV-1a: stable across builds and machines, which a stored mark needs.
class Hash {
  public:
    void Add(std::string_view text) {
        for (unsigned char c : text) Byte(c);
        Byte(0x1f);  // a separator, so ("ab", "c") and ("a", "bc") differ
    }
    uint64_t Value() const { return value; }

  private:
    // XOR before multiply is what makes this FNV-1a, and the unsigned product wraps at 64 bits as
    // the hash expects. Another order or constant would give other hashes, so marks already stored
    // would stop matching their rows.
    void Byte(unsigned char c) {
        value ^= c;
        value *= 1099511628211ull;
    }
    uint64_t value = 14695981039346656037ull;
};

// The whole text has to be the number: from_chars would take 12 from "12x", so the end pointer is
// checked as well. Overflow, a leading space and "0x" are refused too.
template <typename Int>
std::optional<Int> ParseNumber(std::string_view text, int base) {
    Int value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

bool Matches(const RowFingerprint& row, const ResumeMark& mark, int32_t language) {
    if (row.words != mark.fingerprint.words) return false;
    // Read in another language, the text cannot be compared: the words must do.
    return language != mark.language || row.text == mark.fingerprint.text;
}

}  // namespace

RowFingerprint FingerprintOf(const CommandLine& row) {
    // The order of these fields is part of the hash. The command goes in lower case, so changing
    // only its case keeps stored marks valid.
    Hash words;
    words.Add(ToLowerText(row.command));
    words.Add(row.commandValue);
    words.Add(row.emotion);
    words.Add(row.choiceJumpTag);
    words.Add(row.itemTag);
    Hash text;
    text.Add(row.content);
    return {words.Value(), text.Value()};
}

std::vector<RowFingerprint> FingerprintRows(const BookCommandJson& chapter) {
    std::vector<RowFingerprint> rows;
    rows.reserve(chapter.commandLines.size());
    for (const CommandLine& row : chapter.commandLines) rows.push_back(FingerprintOf(row));
    return rows;
}

std::string ResumeMarkText(const ResumeMark& mark) {
    return fmt::format("{}:{}:{:016x}:{:016x}", mark.row, mark.language, mark.fingerprint.words,
                       mark.fingerprint.text);
}

std::optional<ResumeMark> ParseResumeMark(std::string_view text) {
    std::string_view parts[4];
    for (int i = 0; i < 4; ++i) {
        const size_t colon = text.find(':');
        // The first three parts must end in a colon and the fourth must not, so too few and too
        // many parts both fail here.
        if ((colon == std::string_view::npos) != (i == 3)) return std::nullopt;
        parts[i] = text.substr(0, colon);
        text = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    }
    auto row = ParseNumber<int32_t>(parts[0], 10);
    auto language = ParseNumber<int32_t>(parts[1], 10);
    auto words = ParseNumber<uint64_t>(parts[2], 16);
    auto body = ParseNumber<uint64_t>(parts[3], 16);
    if (!row || !language || !words || !body) return std::nullopt;
    return ResumeMark{*row, *language, {*words, *body}};
}

ResumePlace FindResumePlace(const std::vector<RowFingerprint>& rows, int32_t savedRow,
                            std::string_view markText, int32_t language) {
    using How = ResumePlace::How;
    const int32_t count = static_cast<int32_t>(rows.size());
    const bool inside = savedRow >= 0 && savedRow < count;
    if (savedRow == 0) return {0, How::Saved};
    const std::optional<ResumeMark> mark = ParseResumeMark(markText);
    if (!mark || mark->row != savedRow)
        return inside ? ResumePlace{savedRow, How::Saved} : ResumePlace{0, How::StartedOver};
    if (inside && Matches(rows[savedRow], *mark, language)) return {savedRow, How::Saved};
    // Outward from the saved row, the earlier side first at each distance.
    const int32_t reach = std::max(savedRow, count - 1 - savedRow) + 1;
    // With 10 rows and saved row 7, reach is 8 and the order is 6, 8, 5, 9, 4 and on down to 0;
    // numbers outside the chapter are passed over.
    for (int32_t d = 1; d <= reach; ++d)
        for (int32_t row : {savedRow - d, savedRow + d})
            if (row >= 0 && row < count && Matches(rows[row], *mark, language))
                return {row, How::Moved};
    return {0, How::StartedOver};
}
