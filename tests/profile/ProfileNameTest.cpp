// The profile-name rule.
#include <gtest/gtest.h>

#include "profile/ProfileName.h"

namespace {

using ProfileName::Verdict;

TEST(ProfileNameTest, NamesAreTrimmedCountedAsThePlatformDoesAndMadeOfWhatTheFontsShow) {
    struct Case {
        const char* typed;
        Verdict verdict;
        const char* kept;
    };
    const Case cases[] = {
        {"Al", Verdict::Valid, "Al"},
        {"A", Verdict::TooShort, "A"},
        {"", Verdict::TooShort, ""},
        {"  Al  ", Verdict::Valid, "Al"},                     // the spaces around go
        {"Mary Ann", Verdict::Valid, "Mary Ann"},             // the spaces between stay
        {"       ", Verdict::TooShort, ""},                   // only spaces: nothing to show
        {"\xE3\x80\x80\xE3\x80\x80", Verdict::TooShort, ""},  // ideographic spaces too
        {"abcdefghijklmnopqrstuvwxy", Verdict::Valid, "abcdefghijklmnopqrstuvwxy"},      // 25
        {"abcdefghijklmnopqrstuvwxyz", Verdict::TooLong, "abcdefghijklmnopqrstuvwxyz"},  // 26
        {"Éloïse", Verdict::Valid, "Éloïse"},
        {"Zoe\xCC\x88", Verdict::Valid, "Zoe\xCC\x88"},  // a combining diaeresis
        {"Наталья", Verdict::Valid, "Наталья"},
        {"Σοφία", Verdict::Valid, "Σοφία"},
        {"O'Neil-Smith, Jr.", Verdict::Valid, "O'Neil-Smith, Jr."},
        {"Ana \xE2\x80\x94 2", Verdict::Valid, "Ana \xE2\x80\x94 2"},             // an em dash
        {"Luna \xF0\x9F\x8C\x99", Verdict::Characters, "Luna \xF0\x9F\x8C\x99"},  // emoji
        {"\xE2\x9D\xA4\xEF\xB8\x8F", Verdict::Characters, ""},                    // a heart emoji
        {"\xD7\xA9\xD7\xA8\xD7\x94", Verdict::Characters, ""},                    // Hebrew
        {"\xD9\x84\xD9\x8A\xD9\x84\xD9\x89", Verdict::Characters, ""},            // Arabic
        {"Bob\xE2\x80\xAE"
         "dcba",
         Verdict::Characters, ""},  // a right-to-left override
        {"Tab\there", Verdict::Characters, ""},
        {"\xE6\x9D\x8E\xE5\xA8\x9C", Verdict::Characters, ""},  // Han
        {"Ann\xFF", Verdict::Characters, ""},                   // broken UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const ProfileName::Check check = ProfileName::Validate(c.typed);
        EXPECT_EQ(check.verdict, c.verdict);
        if (c.verdict != Verdict::Characters) {
            EXPECT_EQ(check.name, c.kept);
        }
    }
    // 24 letters and an emoji are 26 text units, as the platform counts them; the
    // emoji is refused first.
    EXPECT_EQ(ProfileName::Reason(ProfileName::Validate("Luna \xF0\x9F\x8C\x99")),
              "it holds U+1F319, which the profile cannot show");
    EXPECT_EQ(ProfileName::Reason(ProfileName::Validate(" A ")),
              "it is 1 text unit long without the spaces around it (2 to 25 are taken)");
}

}  // namespace
