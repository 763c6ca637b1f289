/*
 * Reduces POSIX locale names to a lower-case language with an optional upper-case region, and maps
 * the language to a SystemLanguage. LocaleFromEnvironment passes the first non-empty variable
 * through NormaliseLocaleName, while LanguageOfLocale cuts and lower-cases for itself and so also
 * takes names that were not normalised.
 */
#include "engine/platform/SystemLocale.h"

#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

constexpr std::string_view kDefaultLocale = "en_US";

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string NormaliseLocaleName(std::string_view name) {
    // Drop the character set (".UTF-8") and the modifier ("@euro").
    name = name.substr(0, name.find_first_of(".@"));
    // Tested after the cut, so "C.UTF-8" also gives the default.
    if (name.empty() || name == "C" || name == "POSIX") return std::string(kDefaultLocale);
    std::string out(name);
    for (char& c : out)
        if (c == '-') c = '_';
    size_t sep = out.find('_');
    std::string language = Lower(out.substr(0, sep));
    // A name such as "_US" has a region but no language.
    if (language.empty()) return std::string(kDefaultLocale);
    if (sep == std::string::npos) return language;
    std::string region = out.substr(sep + 1);
    // Upper-cases everything after the first separator: "PT-br" becomes "pt_BR".
    for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return language + "_" + region;
}

std::string LocaleFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return NormaliseLocaleName(value);
    }
    return std::string(kDefaultLocale);
}

SystemLanguage LanguageOfLocale(std::string_view localeName) {
    std::string language = Lower(localeName.substr(0, localeName.find_first_of("_-.@")));
    struct Code {
        std::string_view code;
        SystemLanguage language;
    };
    // "in" is the old code for Indonesian that some systems (and Java) still report.
    static constexpr Code kCodes[] = {
        {"en", SystemLanguage::English},    {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},     {"id", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
        {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},
        {"es", SystemLanguage::Spanish},    {"zh", SystemLanguage::Chinese},
        {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
    };
    // The whole language part must match, so a three-letter code such as "eng" gives Unknown.
    for (const Code& c : kCodes)
        if (c.code == language) return c.language;
    return SystemLanguage::Unknown;
}

}  // namespace engine
