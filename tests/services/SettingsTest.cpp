// The settings screen in the real library and chapter scenes: volumes through the
// mixer (stored once a slider is let go), the language list relabelling what is open,
// the links out (support mail, rating, social pages, the post), the tutorial replay,
// the way back from a chapter, and stored values that make no sense.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "assets/AudioManager.h"
#include "engine/ui/Slider.h"
#include "library/LibraryBookSlot.h"
#include "playerdata/DataInventory.h"
#include "playerdata/PlayerPrefManager.h"
#include "services/SettingsManager.h"
#include "story/LanguageManager.h"
#include "tests/library/LibraryTestWorld.h"
#include "tests/story/GameplayTestWorld.h"

namespace {

using engine::LogLevel;
using engine::Vec2;
using librarytest::LibraryTestWorld;

// The library keeps its settings page under Canvas/Pages. In a chapter the same screen sits at
// Canvas/Settings, so the chapter tests below spell out their own paths instead of using this one.
constexpr const char* kScreen = "Canvas/Pages/Settings";
const std::string kMusic = std::string(kScreen) + "/Volume/Music/Slider";

// Reads a mixer parameter in decibels, where 0 is full level and -80 is silence. A parameter the
// mixer does not know fails the test through the EXPECT, but the function still returns. It goes
// through the AudioManager singleton, so a scene must be open first.
float MixerLevel(std::string_view parameter) {
    float level = 1;
    EXPECT_TRUE(AudioManager::instance->masterMixer->GetFloat(parameter, level));
    return level;
}

// Each test gets a fixture of its own, so stored preferences do not leak from one test to the
// next. Preferences and content are set on `game` before Open(), because the library reads them as
// it comes up.
class SettingsTest : public ::testing::Test {
  protected:
    // The library with the settings page open.
    engine::HeadlessWorld& Open() {
        // EXPECT is used here because gtest's ASSERT macros only compile in functions that return
        // void. A failed tap is reported and the test runs on.
        engine::HeadlessWorld& w = game.OpenLibrary();
        EXPECT_TRUE(w.Tap("Canvas/NavBar/Settings")) << w.LastInputError();
        return w;
    }
    // Queues one pointer event and steps the world once, so every phase of a drag is handled in a
    // step of its own, as a finger would deliver it.
    void Pointer(engine::PointerPhase phase, Vec2 at) {
        engine::PointerInput p;
        p.phase = phase;
        p.position = at;
        game.W().GetInput().QueuePointer(p);
        game.W().Step();
    }
    // The canvas point at `fraction` of the music slider's track.
    Vec2 OnMusicTrack(float fraction) {
        // The rectangle is measured anew on each call. A track that starts at x = 100 and is 400
        // wide gives x = 200 for a fraction of 0.25, at half the track's height.
        engine::Rect r = engine::RectOf(*game.Find(kMusic + "/HandleArea"))->WorldRect();
        return {r.x + r.width * fraction, r.Center().y};
    }
    // Dereferences the singleton without a check, so call it only once Open() has run.
    SettingsManager& Settings() { return *SettingsManager::instance; }

    LibraryTestWorld game;
};

TEST_F(SettingsTest, AVolumeIsHeardWhileDraggedAndStoredOnceTheSliderIsLetGo) {
    // Stored before the library opens, so that the slider, the label and the later mid-drag check
    // all start from a known 0.5.
    game.prefs.SetFloat("BGMVolume", 0.5f);
    engine::HeadlessWorld& w = Open();
    EXPECT_NEAR(w.Widget<engine::Slider>(kMusic)->value(), 0.5f, 1e-6);
    EXPECT_EQ(game.TextOf(std::string(kScreen) + "/Volume/Music/Value"), "50%");

    // The press lands on the slider's present value, so the changes seen below come from the
    // moves.
    Pointer(engine::PointerPhase::Down, OnMusicTrack(0.5f));
    for (float f : {0.45f, 0.35f, 0.25f, 0.2f})
        Pointer(engine::PointerPhase::Move, OnMusicTrack(f));
    // The tolerance is in decibels: 0.05 dB around a volume of 0.2 is an error of about 0.001 on
    // the slider.
    EXPECT_NEAR(MixerLevel("BGMVolume"), AudioManager::VolumeToDecibels(0.2f), 0.05f)
        << "the music follows the finger";
    // The fallback of -1 lies outside the volume range, so a missing key cannot pass for a stored
    // volume.
    EXPECT_FLOAT_EQ(game.prefs.GetFloat("BGMVolume", -1), 0.5f) << "nothing stored mid-drag";
    EXPECT_EQ(game.TextOf(std::string(kScreen) + "/Volume/Music/Value"), "20%");

    Pointer(engine::PointerPhase::Up, OnMusicTrack(0.2f));
    EXPECT_NEAR(game.prefs.GetFloat("BGMVolume", -1), 0.2f, 0.005f);
    // A volume of 0.2 is 20 * log10(0.2) = -13.98 dB. Writing the number out checks the conversion
    // without calling VolumeToDecibels again.
    EXPECT_NEAR(MixerLevel("BGMVolume"), -13.98f, 0.2f);
    EXPECT_FLOAT_EQ(MixerLevel("SFXVolume"), 0) << "the sound effects stay at full level";

    // A volume moved from code (no finger to lift) is stored when the page goes.
    w.Widget<engine::Slider>(std::string(kScreen) + "/Volume/Sound/Slider")->SetValue(0.3f);
    // The sound volume was never stored in this test, so the key stays absent until the tap on the
    // next line leaves the page.
    EXPECT_FALSE(game.prefs.HasKey("SFXVolume"));
    ASSERT_TRUE(w.Tap("Canvas/NavBar/Library"));
    EXPECT_FLOAT_EQ(game.prefs.GetFloat("SFXVolume", -1), 0.3f);
}

TEST_F(SettingsTest, ALanguageChangeRelabelsTheOpenScreenAndTheShelves) {
    game.Catalogue({librarytest::TestBook{}},
                   LibraryTestWorld::Shelf(false, {"Featured", "Em destaque", "Destacados"}, {1}));
    // The book has records for languages 0 and 2 only, and the shelf above has three names.
    // Picking language 2 must therefore turn "Moonlit" into "Luna" and "Featured" into
    // "Destacados", the name at index 2.
    game.Write("Books/books.json",
               R"({"books": [{"bookID": 1, "chapters": ["Books/1/chapter1.json"], "records": [
                  {"langID": 0, "bookName": "Moonlit", "bookAvailable": true, "bookDesc": ["a"]},
                  {"langID": 2, "bookName": "Luna", "bookAvailable": true, "bookDesc": ["a"]}]}]})");
    engine::HeadlessWorld& w = Open();
    const std::string title = std::string(kScreen) + "/Title/Text";
    EXPECT_EQ(game.TextOf(title), "Settings");
    EXPECT_EQ(game.TextOf(std::string(kScreen) + "/Options/Language/Current"), "English");
    ASSERT_TRUE(w.Tap(std::string(kScreen) + "/Options/Language")) << w.LastInputError();
    ASSERT_TRUE(game.Active("Canvas/SettingsLanguage"));
    // A path prefix: adding "2" gives that language's button, adding "0/Mark" the mark on the
    // first one.
    const std::string languages = "Canvas/SettingsLanguage/Panel/Languages/Language";
    EXPECT_TRUE(game.Active(languages + "0/Mark"));

    ASSERT_TRUE(w.Tap(languages + "2")) << w.LastInputError();
    // The choice is stored by the tap itself, while the popup is still open.
    EXPECT_EQ(game.prefs.GetInt("LanguageIndex", -1), 2);
    EXPECT_EQ(game.TextOf(title), "Ajustes") << "the open screen speaks Spanish at once";
    EXPECT_EQ(game.TextOf("Canvas/SettingsLanguage/Panel/Title/Text"), "Idioma");
    EXPECT_EQ(game.TextOf(std::string(kScreen) + "/Options/Language/Current"), "Español");
    EXPECT_EQ(game.TextOf("Canvas/NavBar/Library/Label/Text"), "Biblioteca");
    // Walks the whole list, so a mark left behind on the old language fails as surely as one
    // missing from the new.
    for (int i = 0; i < SettingsManager::kLanguageCount; ++i)
        EXPECT_EQ(game.Active(languages + std::to_string(i) + "/Mark"), i == 2) << i;
    // The shelves behind the page follow too.
    EXPECT_EQ(game.TextOf("Canvas/LibraryPage/Viewport/Content/Shelf1/Name"), "Destacados");
    EXPECT_EQ(LibraryBookSlot::libraryBookSlots.front()->bookNameText->text, "Luna");

    ASSERT_TRUE(w.Tap("Canvas/SettingsLanguage/Panel/Close"));
    EXPECT_FALSE(game.Active("Canvas/SettingsLanguage"));
    EXPECT_TRUE(game.Active(kScreen));
}

TEST_F(SettingsTest, TheSupportMailNamesVersionAndUserWithSpacesAsPercentTwenty) {
    // The second case holds the characters that would break a link. A bare & would end the subject
    // and start a new field, so it must arrive as %26, with + as %2B, = as %3D and a space as %20.
    struct Case {
        const char* version;
        const char* userID;
        const char* subject;  // as it stands in the link
    } cases[] = {
        {"1.0.0", "",
         "Nimora%3A%20Customer%20support%20%28Android%20-%20V1.0.0%29%20%28User%3A%29"},
        {"2.1 beta", "ab c+d&cc=x",
         "Nimora%3A%20Customer%20support%20%28Android%20-%20V2.1%20beta%29%20%28User%3Aab%20c%2Bd%"
         "26cc%3Dx%29"},
    };
    // One open screen serves both cases, so the version and the user ID must be read at each tap
    // and not kept from when the page opened.
    engine::HeadlessWorld& w = Open();
    for (const Case& c : cases) {
        w.Device().SetApplicationVersion(c.version);
        PlayerPrefManager::instance->SaveUserID(c.userID);
        // Emptied for each case, so that the single entry checked below belongs to this tap.
        w.Device().openedUrls.clear();
        ASSERT_TRUE(w.Tap(std::string(kScreen) + "/Options/Support")) << w.LastInputError();
        ASSERT_EQ(w.Device().openedUrls.size(), 1u);
        EXPECT_EQ(w.Device().openedUrls[0], std::string("mailto:") +
                                                std::string(SettingsManager::kSupportAddress) +
                                                "?subject=" + c.subject + "&body=");
    }
}

TEST_F(SettingsTest, RatingPaysTwentyRubiesOnceAndAlwaysOpensTheStorePage) {
    struct Case {
        const char* name;
        bool ratedBefore;  // from the rating prompt's gift
        int gems;
    } cases[] = {{"first rating", false, 20}, {"after the gift page's rating", true, 0}};
    for (const Case& c : cases) {
        // Each case needs a player of its own, because the first one leaves the rating gift marked
        // as taken. The fixture's own game is not opened in this test.
        LibraryTestWorld fresh;
        engine::HeadlessWorld& w = fresh.OpenLibrary();
        // Done after the library opens, since the manager must exist, and before the settings page
        // opens, so the badge is judged with the gift already taken.
        if (c.ratedBefore) PlayerPrefManager::instance->GiftRateUsDone();
        ASSERT_TRUE(w.Tap("Canvas/NavBar/Settings"));
        // Gains are measured against this count, so the balance a new player starts with does not
        // matter.
        const int before = DataInventory::instance->ReadGemCount();
        EXPECT_EQ(fresh.Active(std::string(kScreen) + "/Options/RateUs/Gift"), !c.ratedBefore)
            << c.name << ": the badge shows while the gift is to be had";
        ASSERT_TRUE(w.Tap(std::string(kScreen) + "/Options/RateUs")) << w.LastInputError();
        EXPECT_EQ(DataInventory::instance->ReadGemCount() - before, c.gems) << c.name;
        EXPECT_TRUE(PlayerPrefManager::instance->ReadGiftRateUsDone()) << c.name;
        EXPECT_FALSE(fresh.Active(std::string(kScreen) + "/Options/RateUs/Gift")) << c.name;
        ASSERT_EQ(w.Device().openedUrls.size(), 1u) << c.name;
        EXPECT_EQ(w.Device().openedUrls[0], "market://details?id=com.storygame.romance") << c.name;
        // A second rating pays nothing more.
        ASSERT_TRUE(w.Tap(std::string(kScreen) + "/Options/RateUs"));
        // Still measured from the first count: a first rating must stay at 20 and not reach 40,
        // and a later one must stay at 0.
        EXPECT_EQ(DataInventory::instance->ReadGemCount() - before, c.gems) << c.name;
    }
}

TEST_F(SettingsTest, TheSocialPagesAndThePostOpenTheirLinks) {
    engine::HeadlessWorld& w = Open();
    const std::string social = std::string(kScreen) + "/Social/";
    for (const char* button : {"Microblog", "SocialNetwork", "PhotoSharing", "Share"})
        ASSERT_TRUE(w.Tap(social + button)) << w.LastInputError();
    // The lists are compared whole, so the links must come in the order of the taps, with none
    // extra. The post encodes its spaces as +, unlike the support mail, which uses %20.
    const std::vector<std::string> expected = {
        std::string(SettingsManager::kMicroblogPage),
        std::string(SettingsManager::kSocialNetworkPage),
        std::string(SettingsManager::kPhotoSharingPage),
        "https://twitter.com/intent/tweet?text=Read+the+hottest%2C+steamiest+stories%21+%F0%9F%92%"
        "9C+Play+Nimora+now%21&url=https%3A%2F%2Fmoonlitstories.example%2Fplay&related=&lang=en"};
    EXPECT_EQ(w.Device().openedUrls, expected);
}

TEST_F(SettingsTest, ReplayingTheTutorialStartsItsFirstChapterWhateverWasReadLast) {
    // Leftovers of another story are planted in the static fields. A replay that kept them would
    // start 7 and 3 instead of the 99 and 1 expected below.
    StoryCommandManager::bookID = 7;
    StoryCommandManager::bookChapterNumber = 3;
    engine::HeadlessWorld& w = Open();
    ASSERT_TRUE(w.Tap(std::string(kScreen) + "/Options/Tutorial")) << w.LastInputError();
    // The chapter is started by way of a load, so the loading has to finish before `started` is
    // looked at.
    ASSERT_TRUE(game.FinishLoading());
    ASSERT_EQ(game.started.size(), 1u);
    EXPECT_EQ(game.started[0], std::make_pair(99, 1));
}

TEST_F(SettingsTest, TermsAndFileCheckOpenAndCloseAndTheScreenClosesThem) {
    engine::HeadlessWorld& w = Open();
    ASSERT_TRUE(w.Tap(std::string(kScreen) + "/Options/Terms"));
    EXPECT_TRUE(game.Active("Canvas/SettingsTerms"));
    EXPECT_NE(game.TextOf("Canvas/SettingsTerms/Panel/Content/Text").find("Moonlit Stories"),
              std::string::npos);
    ASSERT_TRUE(w.Tap("Canvas/SettingsTerms/Panel/Close"));
    EXPECT_FALSE(game.Active("Canvas/SettingsTerms"));

    ASSERT_TRUE(w.Tap(std::string(kScreen) + "/Options/Verify"));
    EXPECT_TRUE(game.Active("Canvas/SettingsVerify"));
    ASSERT_TRUE(w.Tap("Canvas/SettingsVerify/Panel/Check")) << w.LastInputError();
    EXPECT_FALSE(game.Active("Canvas/SettingsVerify")) << "the prompt closes after the check";

    // Leaving the page closes whatever popup it had open.
    ASSERT_TRUE(w.Tap(std::string(kScreen) + "/Options/Language"));
    // Calls the manager directly, with the language popup still open, so one call has to close
    // both the popup and the page.
    Settings().EnableSettingsPanel(false);
    EXPECT_FALSE(game.Active("Canvas/SettingsLanguage"));
    EXPECT_FALSE(game.Active(kScreen));
}

TEST(SettingsPanelsTest, AScreenWithoutItsPopupsStillOpensAndCloses) {
    storytest::GameplayTestWorld game;
    engine::HeadlessWorld& w = game.Play(R"({"command":"narrator","content":"Hello"})");
    SettingsManager& settings = *SettingsManager::instance;
    // A scene may lack these popups. With the pointers null, every call in the loop must pass over
    // the missing panel without touching it.
    settings.termsPanel = nullptr;
    settings.languagePanel = nullptr;
    settings.verifyPanel = nullptr;
    // Goes through open, closed and open again, and presses the popup buttons in each state,
    // including while the screen is closed.
    for (bool open : {true, false, true}) {
        settings.EnableSettingsPanel(open);
        settings.ButtonTerms();
        settings.ButtonLanguage();
        settings.EnableVerifyPanel(true);
        EXPECT_EQ(w.Find("Canvas/Settings")->activeSelf(), open);
    }
}

TEST(SettingsInAChapterTest, TheTopBarOpensTheSettingsAndTheyLeadBackToTheLibrary) {
    storytest::GameplayTestWorld game;
    engine::HeadlessWorld& w = game.Play(R"({"command":"narrator","content":"Hello"})");
    int libraryLoads = 0;
    // Stub scenes take the place of the real ones, so the test can count loads of the library
    // without building it. They are registered before the tap that leaves the chapter.
    w.RegisterScene("Library", [&](engine::GameObject&) { ++libraryLoads; });
    w.RegisterScene("Startup", [](engine::GameObject&) {});
    EXPECT_FALSE(w.Find("Canvas/Settings")->activeInHierarchy());
    ASSERT_TRUE(w.Tap("Canvas/TopBar/Settings")) << w.LastInputError();
    ASSERT_TRUE(w.Find("Canvas/Settings")->activeInHierarchy());
    ASSERT_TRUE(w.Tap("Canvas/Settings/Close")) << w.LastInputError();
    EXPECT_FALSE(w.Find("Canvas/Settings")->activeInHierarchy());

    ASSERT_TRUE(w.Tap("Canvas/TopBar/Settings"));
    ASSERT_TRUE(w.Tap("Canvas/Settings/Options/ToLibrary")) << w.LastInputError();
    // The scene change takes time, so the world is run until the load is counted. The limit of 10
    // makes a load that never comes fail instead of hang.
    EXPECT_TRUE(w.RunUntil([&] { return libraryLoads == 1; }, 10));
}

// Stored values a player cannot set but an edited save can hold: each has one answer,
// said once in the log, and the game goes on.
TEST(SettingsBadInputTest, AStoredVolumeThatMakesNoSenseIsReadAsTheNearestOne) {
    struct Case {
        const char* name;
        std::function<void(engine::PreferenceStore&)> store;
        float slider;
        const char* warning;  // "" for none
    } cases[] = {
        {"above 1", [](auto& p) { p.SetFloat("BGMVolume", 5); }, 1,
         "AudioManager: the stored BGMVolume 5 is outside 0 to 1; 1 is used"},
        {"below 0", [](auto& p) { p.SetFloat("BGMVolume", -3); }, 0,
         "AudioManager: the stored BGMVolume -3 is outside 0 to 1; 0 is used"},
        {"not a number",
         [](auto& p) { p.SetFloat("BGMVolume", std::numeric_limits<float>::quiet_NaN()); }, 1,
         "AudioManager: the stored BGMVolume is not a number; full volume is used"},
        {"a text", [](auto& p) { p.SetString("BGMVolume", "loud"); }, 1, ""},
    };
    for (const Case& c : cases) {
        LibraryTestWorld game;
        // The bad value has to be in the store before the library opens, because the volume is
        // read and the warning logged from there on.
        c.store(game.prefs);
        engine::HeadlessWorld& w = game.OpenLibrary();
        ASSERT_TRUE(w.Tap("Canvas/NavBar/Settings"));
        EXPECT_FLOAT_EQ(w.Widget<engine::Slider>(kMusic)->value(), c.slider) << c.name;
        // The cases expect only 0 or 1 on the slider, so two levels suffice: full volume is 0 dB,
        // and zero, which has no finite logarithm, is held at -80 dB.
        EXPECT_NEAR(MixerLevel("BGMVolume"), c.slider > 0 ? 0 : -80, 1e-3) << c.name;
        if (*c.warning) {
            EXPECT_TRUE(w.Logs().ContainsAt(LogLevel::Warning, c.warning)) << c.name;
        }
    }
}

TEST(SettingsBadInputTest, AStoredLanguageTheTableLacksShowsLanguageZeroAndSaysSo) {
    LibraryTestWorld game;
    game.prefs.SetInt("LanguageIndex", 42);
    engine::HeadlessWorld& w = game.OpenLibrary();
    // Checked before the settings page is opened: the warning comes from loading the library, not
    // from visiting the language list.
    EXPECT_TRUE(w.Logs().ContainsAt(
        LogLevel::Warning,
        "LanguageManager: the language 42 has no column in the text table; its texts show "
        "language 0"));
    ASSERT_TRUE(w.Tap("Canvas/NavBar/Settings"));
    EXPECT_EQ(game.TextOf(std::string(kScreen) + "/Title/Text"), "Settings");
    EXPECT_EQ(game.TextOf(std::string(kScreen) + "/Options/Language/Current"), "English");
    // The player picks a language of the list, and that one holds from then on.
    ASSERT_TRUE(w.Tap(std::string(kScreen) + "/Options/Language"));
    ASSERT_TRUE(w.Tap("Canvas/SettingsLanguage/Panel/Languages/Language3"));
    // The new index replaces the stored 42, so the next start finds a language the table has.
    EXPECT_EQ(game.prefs.GetInt("LanguageIndex", -1), 3);
    EXPECT_EQ(game.TextOf(std::string(kScreen) + "/Title/Text"), "Paramètres");
}

}  // namespace
