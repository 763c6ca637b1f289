#pragma once
// Where a resumed chapter starts when its script was edited under the save. The resume
// point is a row number (as it always was); beside it the store keeps a mark of the
// row it names: the row's words and its text, and the row number and language the mark
// was taken in. When the row at the saved number no longer carries that mark, rows were
// added or removed before it, and the nearest row that does carry it is the line the
// player was reading. A chapter that no longer holds the line starts over.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "story/CommandLine.h"

// A row's words (command, value, emotion, jump tag, item tag) and its text (the
// content in the language the chapter was read in), each hashed on its own: a reader
// who changes language between two sessions still finds the row by its words.
struct RowFingerprint {
    uint64_t words = 0;
    uint64_t text = 0;
    bool operator==(const RowFingerprint&) const = default;
};

// Taken from the rows as parsed, before the interpreter replaces text tags and names in
// place: a resume reads the chapter afresh and compares with what it reads.
RowFingerprint FingerprintOf(const CommandLine& row);
std::vector<RowFingerprint> FingerprintRows(const BookCommandJson& chapter);

// What the store keeps beside the resume point: "ROW:LANGUAGE:WORDS:TEXT", the hashes in
// hexadecimal.
struct ResumeMark {
    int32_t row = 0;
    int32_t language = 0;
    RowFingerprint fingerprint;
};
std::string ResumeMarkText(const ResumeMark& mark);
// nullopt for a text that is not a mark (never stored, or damaged).
std::optional<ResumeMark> ParseResumeMark(std::string_view text);

struct ResumePlace {
    enum class How {
        Saved,        // the saved row, as it always was
        Moved,        // the chapter changed: the same line is at another row now
        StartedOver,  // the line is gone (or the saved row is outside the chapter)
    };
    int32_t row = 0;
    How how = How::Saved;
};

// Where to resume a chapter whose rows have `rows` for fingerprints, saved at
// `savedRow` with `markText` beside it, read now in `language`. A mark taken for another
// row number than the saved one is stale (something else moved the resume point) and is
// not used; without a usable mark the saved row stands when it is inside the chapter.
// Among rows equally near the saved one, the earlier wins.
ResumePlace FindResumePlace(const std::vector<RowFingerprint>& rows, int32_t savedRow,
                            std::string_view markText, int32_t language);
