// The font list's roles: a role's bold and italic cuts, a role none of whose files is
// installed (one warning, its text in the body font), and a font without the letters of
// a text (Russian in a Latin-only font), whose text is drawn in the body font.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine-sdl/FontCache.h"
#include "engine-sdl/SdlFontMetrics.h"
#include "engine/core/Log.h"
#include "engine/storage/ContentFolder.h"

namespace engine {
namespace {

// The same constants go into the font list and into the expectations, because Choose() reports the
// path as the list wrote it.
constexpr const char* kDyslexic = "/usr/share/fonts/opentype/opendyslexic/OpenDyslexic-Regular.otf";
constexpr const char* kDyslexicBold =
    "/usr/share/fonts/opentype/opendyslexic/OpenDyslexic-Bold.otf";
constexpr const char* kBody = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Gives each test a FontCache built from a freshly written font list. The list has deliberate
// gaps: no bold for the body, no italic for "readable", and no existing file for "fancy" or its
// cuts.
class FontRolesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping here also keeps the test body from running, so the null font cache is not used.
        if (!std::filesystem::exists(kDyslexic))
            GTEST_SKIP() << "fonts-opendyslexic is not installed (tools/setup installs it)";
        folder.Write("Fonts/fonts.json", std::string(R"({"fonts": {
          "body": {"path": ")") + kBody + R"("},
          "readable": {"path": ")" + kDyslexic +
                                             R"("},
          "readableBold": {"path": ")" + kDyslexicBold +
                                             R"("},
          "fancy": {"path": "/no/such/Fancy.otf", "fallbacks": ["/no/such/Other.otf"]},
          "fancyBold": {"path": "/no/such/Fancy-Bold.otf"},
          "fancyItalic": {"path": "/no/such/Fancy-Italic.otf"}}})");
        content = std::make_unique<ContentFolder>(folder.Path());
        // The list must be on disk before the cache is built, since the cache reads it through the
        // content folder.
        fonts = std::make_unique<FontCache>(content.get());
    }

    sdltest::TempFolder folder;
    // Declared as a member so that it is already capturing when SetUp builds the cache; the
    // missing-role warning is logged then.
    LogCapture logs;
    std::unique_ptr<ContentFolder> content;
    std::unique_ptr<FontCache> fonts;
};

TEST_F(FontRolesTest, ARoleTakesItsOwnBoldCutAndFakesWhatItLacks) {
    EXPECT_EQ(fonts->Choose({"readable", 30, false, false}).path, kDyslexic);
    const FontCache::Choice bold = fonts->Choose({"readable", 30, true, false});
    EXPECT_EQ(bold.path, kDyslexicBold);
    EXPECT_EQ(bold.fakedStyle, 0);
    // With no italic cut listed, the regular file is used and the slant is left for SDL_ttf to
    // fake.
    const FontCache::Choice italic = fonts->Choose({"readable", 30, false, true});
    EXPECT_EQ(italic.path, kDyslexic);
    EXPECT_EQ(italic.fakedStyle, TTF_STYLE_ITALIC) << "no readableItalic in this list";
}

TEST_F(FontRolesTest, AMissingRoleIsOneWarningAndItsTextIsInTheBodyFont) {
    // Checked before Choose() is called, so the warning comes from building the cache. Four
    // missing paths in three entries still make one message.
    EXPECT_EQ(logs.Messages(LogLevel::Warning),
              (std::vector<std::string>{"Fonts: no file of the fancy font exists"}))
        << "not one more for each of its cuts";
    EXPECT_EQ(fonts->Choose({"fancy", 30, false, false}).path, kBody);
    // An empty font name means the body font. The list has no bold body either, so the test
    // compares with the body's own answer instead of a fixed path.
    EXPECT_EQ(fonts->Choose({"fancy", 30, true, false}).path,
              fonts->Choose({"", 30, true, false}).path)
        << "bold as the body's bold";
    // Choose() only names a file; Get() has to open one.
    EXPECT_NE(fonts->Get({"fancy", 30, false, false}, 30), nullptr) << "its text is drawn";
}

TEST_F(FontRolesTest, TextALatinFontLacksLettersForIsDrawnInTheBodyFont) {
    const FontFace readable{"readable", 30, false, false};
    // The accented Latin letters are in the font, so the face keeps its role. The Cyrillic text
    // comes back with the empty name, the body font.
    EXPECT_EQ(fonts->Covering(readable, "Crème brûlée, naïve").font, "readable");
    EXPECT_EQ(fonts->Covering(readable, "Привет").font, "");
    SdlFontMetrics metrics(*fonts);
    const FontFace body{"", 30, false, false};
    // The widths agree only if the metrics make the same substitution as the drawing; otherwise
    // text would be laid out with the wrong widths.
    EXPECT_FLOAT_EQ(metrics.Advance("Привет", readable), metrics.Advance("Привет", body))
        << "measured in the font it is drawn in";
}

}  // namespace
}  // namespace engine
