// A chapter asset as the game and the validator read it: inflated when its name ends in
// ".gz", else taken as text; parsed for a language; checked by the validator.
#include "engine/storage/Gzip.h"
#include "fuzz/FuzzSupport.h"
#include "story/BookDatabase.h"
#include "story/ChapterValidator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes = fuzz::Bytes(data, size);
    std::string error;
    std::string text(bytes);
    if (auto inflated = BookDatabase::DecompressGzip(bytes, error)) text = std::move(*inflated);
    // The language from the text's length: 0 to 11 and one past them.
    int32_t language = static_cast<int32_t>(text.size() % 13);
    if (auto chapter = BookDatabase::ParseChapter(text, language, error)) {
        FUZZ_CHECK(chapter->commandLines.empty() ||
                   chapter->commandLines.back().id ==
                       static_cast<int32_t>(chapter->commandLines.size() - 1));
        ValidateChapter(*chapter);
    }
    ValidateChapterAsset("chapter.json.gz", bytes);
    ValidateChapterAsset("chapter.json", bytes);

    // The fast decoder and zlib agree on every stream: the same bytes or the same message.
    std::string fastError, zlibError;
    auto fast = engine::Gunzip(bytes, fastError, size_t{1} << 20);
    auto slow = engine::GunzipWithZlib(bytes, zlibError, size_t{1} << 20);
    FUZZ_CHECK(fast == slow && fastError == zlibError);

    // What the content build compresses inflates to the same bytes, within a limit
    // exactly its size and not one byte short of it.
    std::string packed = engine::GzipBytes(bytes);
    auto same = engine::Gunzip(packed, error, size);
    FUZZ_CHECK(same && *same == bytes);
    if (size > 0) FUZZ_CHECK(!engine::Gunzip(packed, error, size - 1));
    return 0;
}
