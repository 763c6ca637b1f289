#pragma once
// Reading the player's language and locale from POSIX locale names.
#include <string>
#include <string_view>

#include "engine/platform/DeviceServices.h"

namespace engine {

// The locale that decides messages, from the usual variables in their order of
// precedence (LC_ALL, then LC_MESSAGES, then LANG; an empty variable counts as
// unset), normalised for ICU: "fr_FR.UTF-8" → "fr_FR", "de-DE@euro" → "de_DE".
// "C", "POSIX" and no setting at all mean "en_US".
std::string LocaleFromEnvironment();
std::string NormaliseLocaleName(std::string_view posixName);
// The language of an ICU or POSIX locale name ("pt_BR" → Portuguese).
SystemLanguage LanguageOfLocale(std::string_view localeName);

}  // namespace engine
