#include "profile/ProfileName.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <fmt/format.h>

#include "engine/ui/Utf8.h"
#include "playerdata/Utf8Text.h"
#include "story/PlayerNameManager.h"

namespace ProfileName {

namespace {

bool IsSpace(char32_t c) {
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

// Letters and marks of the scripts the fonts carry; digits, punctuation and symbols
// of the keyboard and Latin-1; the plain space.
bool IsShown(char32_t c) {
    const auto cp = static_cast<UChar32>(c);
    if (c == U' ') return true;
    const int8_t type = u_charType(cp);
    const uint32_t mask = U_MASK(type);
    if (mask & (U_GC_L_MASK | U_GC_M_MASK)) {
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(cp, &status);
        if (U_FAILURE(status)) return false;
        // Marks that belong to no script of their own combine with the letter before.
        return script == USCRIPT_LATIN || script == USCRIPT_GREEK || script == USCRIPT_CYRILLIC ||
               ((mask & U_GC_M_MASK) && script == USCRIPT_INHERITED);
    }
    if (c > 0xFF) {
        // Dashes, quotes and the ellipsis of General Punctuation; not its format
        // characters (direction marks and the like are not punctuation).
        return (mask & U_GC_P_MASK) && c >= 0x2010 && c <= 0x2027;
    }
    return (mask & (U_GC_N_MASK | U_GC_P_MASK | U_GC_S_MASK)) != 0;
}

}  // namespace

Check Validate(std::string_view typed) {
    Check check;
    const std::string text = ReplaceInvalidUtf8(typed);
    // Trim the spaces around the name, whatever kind of space they are.
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(engine::Utf8Decode(text, begin)))
        begin += engine::Utf8CharLength(text, begin);
    size_t last = begin;
    for (size_t i = begin; i < end; i += engine::Utf8CharLength(text, i))
        if (!IsSpace(engine::Utf8Decode(text, i))) last = i + engine::Utf8CharLength(text, i);
    check.name = text.substr(begin, last - begin);

    for (size_t i = 0; i < check.name.size(); i += engine::Utf8CharLength(check.name, i)) {
        const char32_t c = engine::Utf8Decode(check.name, i);
        if (!IsShown(c)) {
            check.verdict = Verdict::Characters;
            check.refused = c;
            return check;
        }
    }
    const size_t units = PlayerNameManager::TextUnits(check.name);
    check.verdict = units < kMinLength   ? Verdict::TooShort
                    : units > kMaxLength ? Verdict::TooLong
                                         : Verdict::Valid;
    return check;
}

std::string Reason(const Check& check) {
    switch (check.verdict) {
        case Verdict::Valid:
            return "it is valid";
        case Verdict::TooShort:
        case Verdict::TooLong: {
            const size_t units = PlayerNameManager::TextUnits(check.name);
            return fmt::format(
                "it is {} text unit{} long without the spaces around it ({} to {} "
                "are taken)",
                units, units == 1 ? "" : "s", kMinLength, kMaxLength);
        }
        case Verdict::Characters:
            return fmt::format("it holds U+{:04X}, which the profile cannot show",
                               static_cast<uint32_t>(check.refused));
    }
    return {};
}

}  // namespace ProfileName
