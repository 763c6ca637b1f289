#pragma once
// The rule for the name a player shows on the profile. The typed text is taken
// without the spaces before and after it; what is left must be 2 to 25 text units long
// (UTF-16 units, as the platform counts text, the way the heroine's name is counted)
// and be made only of what the game's fonts can draw and lay out: letters and marks
// of the Latin, Greek and Cyrillic scripts, digits, punctuation, the symbols of the
// keyboard, and spaces between words. Emoji, right-to-left scripts (which the text
// layout cannot turn around), control and direction-changing characters, and
// characters other scripts need are refused: a name the profile cannot show is not
// taken.
#include <cstddef>
#include <string>
#include <string_view>

namespace ProfileName {

inline constexpr size_t kMinLength = 2;
inline constexpr size_t kMaxLength = 25;

enum class Verdict { Valid, TooShort, TooLong, Characters };

struct Check {
    Verdict verdict = Verdict::TooShort;
    std::string name;      // the text as it is kept: without the spaces around it
    char32_t refused = 0;  // Characters: the first character that is not taken
    bool valid() const { return verdict == Verdict::Valid; }
};

Check Validate(std::string_view typed);

// Why a name was refused, for the log: "it is 1 text unit long (2 to 25 are taken)",
// "it holds U+1F600, which the profile cannot show".
std::string Reason(const Check& check);

}  // namespace ProfileName
