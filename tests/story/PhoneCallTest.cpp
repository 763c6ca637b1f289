// Phone calls on the real gameplay scene: an incoming call waits for the accept
// button and then times the call, an outgoing call dials by itself, hanging up lets
// the chapter go on at once, the caller's picture comes from the phone icons, and a
// resume re-opens a call that was open.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/CataloguePublisher.h"
#include "engine/core/Log.h"
#include "story/PhoneCallManager.h"
#include "tests/characters/StageTestWorld.h"

namespace storytest {
namespace {

using stagetest::Row;
using stagetest::Say;

// Plays chapters with phone rows in a stage world and follows a call through its panel, its info
// text and the manager's status. An incoming call holds the chapter until Accept is tapped, an
// outgoing one connects after dialing, and both then share one call timer. That timer starts at
// 00:01, so every expected time is one second more than the seconds stepped. Play also publishes
// an asset catalogue, because a caller's picture is looked up there by name.
std::string Phone(const std::string& value, const std::string& caller = "") {
    return Row("phone", value, "", caller);
}

// The second rule is what brings the icons into the catalogue; the first covers only the character
// skeletons and would not match a png under remote/phoneicon.
constexpr const char* kRulesWithIcons = R"([
  {"match": "Characters/*/*.skel.json", "keys": ["spine", "{number}"], "type": "skeleton",
   "values": {"number": {"girl": "1", "boy": "2"}}},
  {"match": "remote/phoneicon/*.png", "keys": ["phoneicon", "{name}"], "type": "image"}
])";

class PhoneCallTest : public ::testing::Test {
  protected:
    // The order matters: the icon must be in the folder before the catalogue is published, and the
    // catalogue must exist before the world starts. The file holds plain text instead of an image,
    // which is enough because the tests compare only the sprite's path. If publishing fails, the
    // assertion leaves Play early and the world is not started.
    void Play(const std::vector<std::string>& rows, int resumeAt = 0) {
        world->game.Write("remote/phoneicon/mia.png", "picture");
        world->WriteChapter(rows);
        auto rules = engine::ParseKeyRules(kRulesWithIcons, "test rules");
        ASSERT_TRUE(rules);
        ASSERT_TRUE(engine::PublishCatalogueTo(world->game.folder.Path(), *rules, "",
                                               world->game.folder.Path() / "catalogue.json"));
        if (resumeAt > 0) world->game.prefs.SetInt("chapterProgress_Book1Ch1", resumeAt);
        world->Start();
    }
    PhoneCallManager& Calls() { return *PhoneCallManager::instance; }
    bool ScreenOpen() { return Calls().phoneCallPanel->activeInHierarchy(); }
    bool Ringing() { return Calls().phoneCallAcceptGroup->activeInHierarchy(); }
    std::string Info() { return Calls().phoneCallInfo->text; }
    double Now() { return world->W().world().clock.time; }

    std::unique_ptr<stagetest::StageTestWorld> world =
        std::make_unique<stagetest::StageTestWorld>();
};

TEST_F(PhoneCallTest, AnIncomingCallWaitsForAcceptTimesTheCallAndHangsUpAtOnce) {
    Play({Say("narrator", "Before"), Phone("CallIn", "Mia"), Say("narrator", "During"),
          Phone("end"), Say("narrator", "After")});
    EXPECT_EQ(world->TapThrough(), "Before");
    ASSERT_TRUE(world->Until([&] { return ScreenOpen(); }));
    EXPECT_TRUE(Ringing());
    EXPECT_TRUE(Calls().ReadPhoneStatus());
    EXPECT_EQ(Calls().phoneCallName->text, "Mia");
    EXPECT_EQ(Info(), "Incoming call");
    // Five seconds is well beyond the two that an outgoing call needs to connect, so a call that
    // answered itself would show up here.
    world->W().StepSeconds(5);
    EXPECT_FALSE(world->game.NextVisible()) << "the chapter waits for the player to answer";
    EXPECT_EQ(Info(), "Incoming call");

    ASSERT_TRUE(world->W().Tap("Canvas/PhoneCall/Incoming/Accept")) << world->W().LastInputError();
    EXPECT_FALSE(Ringing());
    EXPECT_TRUE(world->W().Find("Canvas/PhoneCall/Connected")->activeInHierarchy());
    EXPECT_EQ(Info(), "00:01") << "the display starts at 00:01 at once";
    ASSERT_TRUE(world->WaitForLine());
    EXPECT_EQ(world->game.LineText(), "During");
    EXPECT_TRUE(ScreenOpen()) << "the lines of the call read over the call screen";

    world->W().StepSeconds(75);
    // 00:01 plus 75 seconds is 76 seconds, or 01:16.
    EXPECT_EQ(Info(), "01:16") << "one second ahead of the time spent";

    // The tap leaves "During" and runs the end row. The screen is checked without stepping any
    // time, so the call has to close within the tap itself.
    ASSERT_TRUE(world->W().Tap("Canvas/NextButton"));
    EXPECT_FALSE(ScreenOpen());
    EXPECT_FALSE(Calls().ReadPhoneStatus());
    ASSERT_TRUE(world->WaitForLine());
    EXPECT_EQ(world->game.LineText(), "After");
    world->W().StepSeconds(3);
    // The text is left as it was, so a timer still running would have moved it to about 01:19.
    EXPECT_EQ(Info(), "01:16") << "the timer stopped with the call";
}

TEST_F(PhoneCallTest, AnOutgoingCallDialsForTwoSecondsThenConnects) {
    Play({Phone("callout", "Leo"), Say("narrator", "Hello?")});
    std::vector<std::pair<double, std::string>> seen;
    // The condition is also the recorder: each time it is evaluated it notes a changed text with
    // its time, and it ends the run when the next line can be tapped.
    ASSERT_TRUE(world->W().RunUntil(
        [&] {
            if (seen.empty() || seen.back().second != Info()) seen.emplace_back(Now(), Info());
            return world->game.NextVisible();
        },
        5));
    std::vector<std::string> shown;
    for (const auto& [time, text] : seen) shown.push_back(text);
    // Five dialing texts, the dots starting over after three, and then the connected timer. Over
    // two seconds that is about 0.4 seconds for each text.
    EXPECT_EQ(shown, (std::vector<std::string>{"Calling.", "Calling..", "Calling...", "Calling.",
                                               "Calling..", "00:01"}));
    // Must hold before seen[5] is read below.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_NEAR(seen[5].first - seen[0].first, 2.0, 0.05) << "dialing lasts about two seconds";
    EXPECT_FALSE(Ringing());
    EXPECT_EQ(world->game.LineText(), "Hello?");
}

TEST_F(PhoneCallTest, TheCallersPictureIsItsPhoneIconOrStaysTheDefault) {
    struct Case {
        std::string caller;
        bool hasIcon;
    } cases[] = {{"Mia", true}, {"Stranger", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caller);
        world = std::make_unique<stagetest::StageTestWorld>();
        Play({Phone("callin", c.caller), Say("narrator", "A")});
        ASSERT_TRUE(world->Until([&] { return ScreenOpen(); }));
        // Gives the picture time to load. Waiting for the clock to pass 1 second keeps the wait
        // from ending at once, before a load may have been queued. The result is not asserted; the
        // checks below decide.
        world->Until([&] { return !world->W().world().HasPendingAsyncWork() && Now() > 1; }, 3);
        const auto& sprite = Calls().phoneCallIcon->sprite;
        ASSERT_TRUE(sprite);
        if (c.hasIcon) {
            EXPECT_EQ(sprite->path, "remote/phoneicon/mia.png");
        } else {
            // Compares the sprite itself with the default one, not just the pointer. The error
            // names the caller in lower case although the row says "Stranger", because icons are
            // looked up by the lower-case name.
            EXPECT_EQ(*sprite, Calls().defaultIcon);
            EXPECT_TRUE(world->W().Logs().ContainsAt(
                engine::LogLevel::Error, "ImageDatabase Get sprite, phoneIcon name: stranger"));
        }
    }
}

TEST_F(PhoneCallTest, AResumeReopensAnOpenCallConnectedAndLeavesAnEndedOneClosed) {
    const std::vector<std::string> rows = {Say("narrator", "A"), Phone("callin", "Mia"),
                                           Say("narrator", "B"), Say("narrator", "C"),
                                           Phone("end"),         Say("narrator", "D")};
    // The call opens at row 1 and ends at row 4. Rows 2 and 3 therefore resume inside it and row 5
    // after it.
    struct Case {
        int resumeAt;
        bool open;
        std::string line;
    } cases[] = {{3, true, "C"}, {2, true, "B"}, {5, false, "D"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resumeAt);
        world = std::make_unique<stagetest::StageTestWorld>();
        Play(rows, c.resumeAt);
        ASSERT_TRUE(world->WaitForLine());
        EXPECT_EQ(world->game.LineText(), c.line);
        EXPECT_EQ(ScreenOpen(), c.open);
        EXPECT_EQ(Calls().ReadPhoneStatus(), c.open);
        if (!c.open) continue;
        EXPECT_FALSE(Ringing()) << "a restored call is connected, whatever row opened it";
        EXPECT_EQ(Calls().phoneCallName->text, "Mia");
        world->W().StepSeconds(61);
        // 00:01 plus 61 seconds is 62 seconds, or 01:02. The time spent before the resume is not
        // counted.
        EXPECT_EQ(Info(), "01:02") << "a restored call starts again at 00:01";
    }
}

TEST_F(PhoneCallTest, ARingingCallShowsNoTimerUntilItIsAccepted) {
    // In the first case the chapter resumes on the callin row itself, so the row runs and the
    // phone rings instead of being restored as connected. In the second the timer of the call with
    // Leo is already running when Mia rings, and it must stop.
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int resumeAt;
    } cases[] = {
        {"resumed at its own callin row",
         {Say("narrator", "A"), Phone("callin", "Mia"), Say("narrator", "B"), Phone("end")},
         1},
        {"rung while another call is connected",
         {Phone("callout", "Leo"), Say("narrator", "A"), Phone("callin", "Mia"),
          Say("narrator", "B"), Phone("end")},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<stagetest::StageTestWorld>();
        Play(c.rows, c.resumeAt);
        // Only the chapter played from the start shows line A; the resumed one begins past it.
        if (c.resumeAt == 0) {
            EXPECT_EQ(world->TapThrough(), "A");
        }
        ASSERT_TRUE(world->Until([&] { return Ringing(); }));
        // A timer left running would replace the text within these three seconds.
        world->W().StepSeconds(3);
        EXPECT_TRUE(Ringing());
        EXPECT_EQ(Info(), "Incoming call") << "no timer runs beside the accept button";
        EXPECT_FALSE(world->game.NextVisible());

        ASSERT_TRUE(world->W().Tap("Canvas/PhoneCall/Incoming/Accept"))
            << world->W().LastInputError();
        EXPECT_EQ(Info(), "00:01") << "the call is timed from its answer";
        ASSERT_TRUE(world->WaitForLine());
        EXPECT_EQ(world->game.LineText(), "B");
        world->W().StepSeconds(2);
        // 00:01 at the answer plus two seconds; time spent ringing or in the earlier call must not
        // be included.
        EXPECT_EQ(Info(), "00:03");
    }
}

// Needs no world, since the formatter is called on the class. Hours are dropped rather than shown:
// 3661 seconds are 61 minutes and 1 second, which gives 01:01, and 3600 gives 00:00.
TEST(PhoneCallTime, FormatsMinutesAndSecondsAndWrapsAfterAnHour) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00"},    {9, "00:09"},    {75, "01:15"},
                 {3599, "59:59"}, {3600, "00:00"}, {3661, "01:01"}};
    for (const auto& c : cases)
        EXPECT_EQ(PhoneCallManager::FormatCallTime(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace storytest
