#pragma once
// The rows of one chapter whose lines the player has seen, kept as one short text per
// chapter: "v1:" + the chapter's mark + ":" + a bitset in hexadecimal (digit k holds
// rows 4k to 4k+3, the lowest bit the first). The mark is a hash of the chapter's rows
// by their words; a chapter edited under the record (rows added, removed or changed)
// no longer matches it, and its lines count as unseen again rather than as lines the
// player may never have read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "story/ResumePoint.h"

class SeenRows {
  public:
    // The mark of a chapter's rows (their words, not their text: a reader who changes
    // language keeps what was read).
    static uint64_t ChapterMark(const std::vector<RowFingerprint>& rows);

    // Reads a stored text for a chapter of this mark; empty when the text is another
    // chapter's, damaged or "".
    static SeenRows FromText(std::string_view text, uint64_t mark);
    explicit SeenRows(uint64_t mark = 0);

    bool Has(int32_t row) const;
    // True when the row was not in the set yet.
    bool Add(int32_t row);
    // Kept up to date by Add: a chapter stores it again after every new line, and a
    // long chapter's text runs to thousands of digits.
    const std::string& ToText() const { return text; }

  private:
    std::vector<uint8_t> nibbles;  // 4 rows each
    std::string text;
};
