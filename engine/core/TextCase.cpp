/*
 * Lower-cases text in place while it is ASCII and hands the whole input to ICU at the first byte
 * beyond that.
 */
#include "engine/core/TextCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace engine {

std::string ToLowerUtf8(std::string_view text) {
    std::string out(text);
    bool ascii = true;
    for (char& c : out) {
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            ascii = false;
            break;
        }
        if (u >= 'A' && u <= 'Z') c = static_cast<char>(u - 'A' + 'a');
    }
    if (ascii) return out;
    // Some ASCII may already be lowered in here; toUTF8String appends, so it must go first.
    out.clear();
    icu::UnicodeString wide = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    wide.toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

}  // namespace engine
