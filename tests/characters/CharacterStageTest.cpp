// The character stage on the real gameplay scene: slides, speakers, dressing, name
// binding, resume, and the rows that name what is not there.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "playerdata/PlayerPrefManager.h"
#include "tests/characters/StageTestWorld.h"

namespace stagetest {
namespace {

// Plays short scripted chapters on the headless gameplay scene and checks what the character stage
// makes of their rows. A test writes the rows, starts the world, waits for a line or taps through,
// and then reads anchor positions, visibility, skins and slot attachments. Track steps the frames
// of a running slide, and its samples feed TimeTo and Monotonic, so slides are timed by the game
// clock and not by real time. Tests with a table of chapters build a separate world for each case
// and leave the fixture's own world unstarted.
class CharacterStageTest : public ::testing::Test {
  protected:
    // The anchor's x each frame from now until the slides stop, with the game time.
    struct Sample {
        double time;
        float x;
    };
    // The first sample is taken before any step, so front() holds the place the slide starts from.
    // The loop is capped at 120 steps: a slide that never ends gives a wrong last sample instead
    // of hanging the test.
    std::vector<Sample> Track(engine::RectTransform* anchor) {
        std::vector<Sample> samples;
        const auto& clock = world.W().world().clock;
        samples.push_back({clock.time, anchor->anchoredPosition.x});
        for (int i = 0; i < 120 && world.Stage().isCharacterPanning; ++i) {
            world.W().Step();
            samples.push_back({clock.time, anchor->anchoredPosition.x});
        }
        return samples;
    }
    // The time the anchor first stood at x, from the first sample.
    static double TimeTo(const std::vector<Sample>& s, float x) {
        // Exact comparison works because a slide is expected to land on its target value itself.
        // The result is -1 when x was never reached, which an upper bound alone would let through,
        // so callers check the last sample's x as well.
        for (const auto& sample : s)
            if (sample.x == x) return sample.time - s.front().time;
        return -1;
    }
    // The product is negative when a step runs against the direction of travel. From 500 to -250
    // the direction is -750: a step of -40 gives 30000 and passes, a step of +10 gives -7500 and
    // fails. Standing still gives 0 and passes.
    static bool Monotonic(const std::vector<Sample>& s, float from, float to) {
        for (size_t i = 1; i < s.size(); ++i)
            if ((to - from) * (s[i].x - s[i - 1].x) < 0) return false;
        return true;
    }

    StageTestWorld world;
};

TEST_F(CharacterStageTest, TheHeroineEntersLeftAndTheNextSpeakerRightAfterSheHasLeft) {
    world.WriteChapter({Spawn("player", 1), Spawn("John", 2), Say("player", "Hi."),
                        Say("John", "Hello.", "serious"), Say("John", "Again.", "happy")});
    world.Start();
    CharacterManager& stage = world.Stage();
    // Stops at the first frame that shows her, while the anchor is still at -500, so Track below
    // catches the whole slide.
    ASSERT_TRUE(world.Until([&] { return world.Visible("player"); }, 5));
    EXPECT_EQ(world.Skeleton("player")->CurrentAnimation(), "happy") << "every spawn starts happy";
    // A spawn alone does not show a figure; John stays hidden until he speaks.
    EXPECT_FALSE(world.Visible("john"));
    EXPECT_TRUE(stage.leftShowing);

    auto in = Track(stage.leftCharacterPos);
    EXPECT_EQ(in.front().x, -500);
    EXPECT_EQ(in.back().x, 250);
    EXPECT_TRUE(Monotonic(in, -500, 250));
    // The slide takes 0.3 seconds. The lower bound allows for rounding, the upper one for two
    // frames of a sixtieth of a second.
    EXPECT_GE(TimeTo(in, 250), 0.3 - 1e-6);
    EXPECT_LE(TimeTo(in, 250), 0.3 + 2.0 / 60);
    EXPECT_FALSE(stage.isCharacterPanning);
    EXPECT_EQ(stage.currentCharacter, "player");

    // John's line: the heroine slides out, everyone is hidden, John slides in.
    EXPECT_EQ(world.TapThrough(), "Hi.");
    ASSERT_TRUE(stage.isCharacterPanning);
    EXPECT_FALSE(stage.leftShowing) << "set when the slide starts";
    // Panning lasts through both slides, so this one call follows the heroine out and John in. Her
    // anchor rests at -500 during his slide, which Monotonic accepts, and John already stands at
    // -250 when it returns.
    auto out = Track(stage.leftCharacterPos);
    EXPECT_EQ(out.back().x, -500);
    EXPECT_TRUE(Monotonic(out, 250, -500));
    EXPECT_FALSE(world.Visible("player"));
    EXPECT_TRUE(world.Visible("john"));
    EXPECT_EQ(world.RightX(), -250);
    EXPECT_TRUE(stage.rightShowing);
    EXPECT_EQ(world.Skeleton("john")->CurrentAnimation(), "serious");
}

TEST_F(CharacterStageTest, TheRightAnchorSlidesInFrom500ToMinus250AndTapsWaitForIt) {
    world.WriteChapter(
        {Spawn("John", 2), Say("John", "Short line."), Say("John", "Same speaker.", "happy")});
    auto& w = world.Start();
    ASSERT_TRUE(world.Until([&] { return world.Visible("john"); }, 5));
    std::vector<Sample> in;
    const auto& clock = w.world().clock;
    in.push_back({clock.time, world.RightX()});
    bool refusedTap = false;
    // Steps by hand instead of calling Track, because the tap has to fall in the middle of the
    // slide. The cap of 120 samples again keeps a stuck slide from looping forever.
    while (world.Stage().isCharacterPanning && in.size() < 120) {
        if (!refusedTap && world.game.NextVisible()) {
            // The line is written before John stands: the tap is ignored.
            ASSERT_TRUE(w.Tap("Canvas/NextButton"));
            refusedTap = true;
            // The button still being there shows that the tap did not move the story on.
            EXPECT_TRUE(world.game.NextVisible());
        }
        w.Step();
        in.push_back({clock.time, world.RightX()});
    }
    EXPECT_TRUE(refusedTap);
    EXPECT_EQ(in.front().x, 500);
    EXPECT_EQ(in.back().x, -250);
    EXPECT_TRUE(Monotonic(in, 500, -250));
    EXPECT_LE(TimeTo(in, -250), 0.3 + 2.0 / 60);

    // The same speaker again only changes the emotion.
    EXPECT_EQ(world.TapThrough(), "Short line.");
    // John is already the current speaker, so his second line starts no slide and the anchor keeps
    // its place.
    EXPECT_FALSE(world.Stage().isCharacterPanning);
    EXPECT_EQ(world.RightX(), -250);
    EXPECT_EQ(world.Skeleton("john")->CurrentAnimation(), "happy");
}

TEST_F(CharacterStageTest, HideAllSpawnAgainAndCompletionClearTheStage) {
    world.WriteChapter({Row("character", "hideall"), Spawn("John", 2), Say("John", "One."),
                        Spawn("JOHN", 2), Say("narrator", "Two."), Row("character", "hideall"),
                        Say("narrator", "Three.")});
    auto& w = world.Start();
    ASSERT_TRUE(world.WaitForLine()) << "hideall with nobody on stage still goes on";
    // A weak reference turns empty when the figure is destroyed; a plain pointer could not tell.
    engine::WeakRef<engine::GameObject> first(world.Figure("john"));
    EXPECT_EQ(world.TapThrough(), "One.");
    EXPECT_EQ(world.TapThrough(), "Two.");
    w.Step();
    EXPECT_FALSE(first) << "a second spawn destroys the first figure";
    // The second spawn is written "JOHN" and still replaces the figure found as "john": figures
    // are kept under lower-case names.
    EXPECT_NE(world.Figure("john"), nullptr);
    EXPECT_FALSE(world.Visible("john")) << "hidden until its next line";
    EXPECT_EQ(world.Stage().currentCharacter, "");
    EXPECT_EQ(world.TapThrough(), "Three.");
    EXPECT_FALSE(world.Stage().rightShowing);
    // There are no rows left, and the next check expects a completed chapter, so WaitForLine also
    // succeeds when the story ends without showing another line.
    ASSERT_TRUE(world.WaitForLine());
    EXPECT_EQ(world.game.Story().State(), StoryCommandManager::ChapterState::Completed);
    EXPECT_TRUE(SpineCharacterDatabase::instance->spineAssetHandleList.empty())
        << "released at completion";
}

// A line by the current speaker normally changes just the emotion. A figure spawned anew starts
// hidden, so on that short path she would speak unseen; the second spawn has to make her next line
// bring her in again.
TEST_F(CharacterStageTest, ASpeakerSpawnedAgainWhileCurrentShowsAtHerNextLine) {
    struct Case {
        std::string name;
        int number;
        bool left;  // the heroine's side
    } cases[] = {{"player", 1, true}, {"John", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageTestWorld stage;
        stage.WriteChapter({Spawn(c.name, c.number), Say(c.name, "One."), Spawn(c.name, c.number),
                            Say(c.name, "Two.")});
        stage.Start();
        EXPECT_EQ(stage.TapThrough(), "One.");
        ASSERT_TRUE(stage.WaitForLine());
        EXPECT_EQ(stage.game.LineText(), "Two.");
        const std::string lower = c.left ? "player" : "john";
        EXPECT_TRUE(stage.Visible(lower)) << "the new figure is shown when she speaks";
        EXPECT_EQ(stage.Stage().currentCharacter, lower);
        // The resting places mirror each other: 250 for the left anchor and -250 for the right
        // one.
        EXPECT_EQ(c.left ? stage.LeftX() : stage.RightX(), c.left ? 250 : -250);
    }
}

// Hair set by a row fills the slots hair and hair_top together. An attachment outfit puts the
// figure into its base skin, which brings the base hair back unless the stored choice is applied
// again. With "john" the hair is still "short" after the outfit; with "John" it ends as the base
// "hair".
TEST_F(CharacterStageTest, HairGoesIntoHairTopAndComesBackAfterAnAttachmentOutfit) {
    struct Case {
        std::string rowName;  // as the attachment row writes it
        std::string hairAfterOutfit;
    } cases[] = {{"john", "short"}, {"John", "hair"}};  // only lower-case rows are put back
    for (const auto& c : cases) {
        StageTestWorld stage;
        stage.WriteChapter(
            {Spawn("John", 2), Row("2characterattachment", c.rowName, "hair", "short"),
             Say("narrator", "Hair."), Row("2characteroutfit", "john", "", "outfit2"),
             Say("narrator", "Outfit.")});
        stage.Start();
        ASSERT_TRUE(stage.WaitForLine());
        EXPECT_EQ(stage.Attachment("john", "hair"), "short");
        EXPECT_EQ(stage.Attachment("john", "hair_top"), "short");
        EXPECT_EQ(stage.TapThrough(), "Hair.");
        ASSERT_TRUE(stage.WaitForLine());
        EXPECT_EQ(stage.Skeleton("john")->CurrentSkin(), "outfit1") << "everyone's base skin";
        EXPECT_EQ(stage.Attachment("john", "outfit"), "outfit2");
        EXPECT_EQ(stage.Attachment("john", "hair"), c.hairAfterOutfit) << c.rowName;
        EXPECT_EQ(stage.Attachment("john", "hair_top"), c.hairAfterOutfit) << c.rowName;
    }
}

// The skin name is the stored prefix followed by the outfit name. Prefix "skin2" with the tag
// "casual" gives "skin2casual", while the tag "look", bound to "casual" and without a prefix,
// gives "casual".
TEST_F(CharacterStageTest, WholeSkinOutfitsTakeTheHeroinesSkinPrefixAndTheBinding) {
    struct Case {
        std::string prefix, binding, tag, skin;
    } cases[] = {{"", "", "casual", "casual"},
                 {"skin2", "", "casual", "skin2casual"},
                 {"", "casual", "look", "casual"}};
    for (const auto& c : cases) {
        StageTestWorld stage;
        stage.WriteChapter({Spawn("player", 1), Row("characteroutfit", "Player", "", c.tag),
                            Say("narrator", "Done.")});
        // The spawn waits for its template, so the chapter has not dressed her yet.
        stage.Start();
        // The managers exist only once the world has started, so the choices are stored here,
        // before the first line is awaited and the outfit row is reached.
        if (!c.prefix.empty()) PlayerPrefManager::instance->SaveSkinPrefix(1, c.prefix);
        if (!c.binding.empty())
            PlayerPrefManager::instance->SavePlayerOutfitBinding(1, c.tag, c.binding);
        ASSERT_TRUE(stage.WaitForLine());
        EXPECT_EQ(stage.Skeleton("player")->CurrentSkin(), c.skin) << c.prefix << "+" << c.tag;
    }
}

TEST_F(CharacterStageTest, AnOutfitChangesOnlyAfterThatSideHasLeftTheStage) {
    world.WriteChapter({Spawn("player", 1), Say("player", "Before."),
                        Row("2characteroutfit", "player", "", "dress_top"),
                        Say("narrator", "After.")});
    auto& w = world.Start();
    EXPECT_EQ(world.TapThrough(), "Before.");
    EXPECT_EQ(world.Attachment("player", "outfit"), "outfit") << "not while she stands there";
    // Steps one frame at a time to catch the very frame in which the outfit changes; in that frame
    // she must be hidden and her anchor back at -500. If it never changes, the loop gives up at 10
    // seconds of game time and the check below fails.
    while (world.Attachment("player", "outfit") == "outfit" && w.world().clock.time < 10) {
        w.Step();
        if (world.Attachment("player", "outfit") != "outfit") {
            EXPECT_FALSE(world.Visible("player"));
            EXPECT_EQ(world.LeftX(), -500);
        }
    }
    EXPECT_EQ(world.Attachment("player", "outfit"), "dress_top");
    EXPECT_EQ(world.Skeleton("player")->CurrentSkin(), "skin1")
        << "no prefix chosen: she keeps her skin";
    EXPECT_EQ(world.TapThrough(), "After.");
}

// The line is spoken by "@date", which the binding row ties to John. The loaded row itself is
// rewritten, so whatever reads row 2 afterwards finds "John" and not the tag.
TEST_F(CharacterStageTest, NameBindingsAreWrittenIntoTheRowAndShowTheBoundCharacter) {
    world.WriteChapter({Spawn("John", 2), Row("characternamebind", "@date", "", "John"),
                        Say("@date", "It's me.", "serious")});
    world.Start();
    ASSERT_TRUE(world.WaitForLine());
    EXPECT_TRUE(world.Visible("john"));
    EXPECT_EQ(world.game.Dialogue().characterNameText->text, "John");
    EXPECT_EQ(world.game.Story().bookCommandJson.commandLines[2].commandValue, "John");
}

// Plays the rows once, quits, and starts again from the saved progress. Rows 0 to 7 dress the
// figures and row 8 is the first line, so the second start must rebuild from those eight rows what
// the first one did step by step.
TEST_F(CharacterStageTest, ResumeRebuildsEveryFigureFromTheRowsBeforeTheResumePoint) {
    const std::vector<std::string> rows = {Spawn("player", 1),
                                           Spawn("john", 2),
                                           Row("characteroutfit", "player", "", "casual"),
                                           Row("characteroutfit", "player", "", "skin2casual"),
                                           Row("skinoverride", "player", "", "skin2"),
                                           Row("2characterattachment", "player", "hair", "bob"),
                                           Row("2characterattachment", "john", "hair", "short"),
                                           Row("2characteroutfit", "john", "", "outfit2"),
                                           Say("player", "Here we are.", "sad"),
                                           Say("john", "Indeed.")};
    world.WriteChapter(rows);
    world.Start();
    ASSERT_TRUE(world.WaitForLine());
    const std::vector<std::string> live = world.Dressing();
    // Later rows win: the heroine goes from "casual" to "skin2casual" and ends in "skin2" through
    // the override. John's skin is "outfit1" because an attachment outfit rests on the base skin.
    EXPECT_EQ(live, (std::vector<std::string>{"john hair short", "john hair_top short",
                                              "john outfit outfit2", "john skin outfit1",
                                              "player hair bob", "player hair_top bob",
                                              "player skin skin2"}));
    world.game.Quit();

    world.Start();
    ASSERT_TRUE(world.WaitForLine());
    EXPECT_EQ(world.game.Story().currentCommandID, 8);
    EXPECT_EQ(world.game.LineText(), "Here we are.");
    // The heroine's attachments are not put back: only an attachment outfit does that.
    std::vector<std::string> expected = live;
    // John keeps his hair because his outfit row follows his attachment row and puts it back. The
    // heroine has no such row, so her two hair entries drop out and five of the seven remain.
    std::erase(expected, "player hair bob");
    std::erase(expected, "player hair_top bob");
    EXPECT_EQ(world.Dressing(), expected);
    EXPECT_TRUE(world.Visible("player"));
    // Resuming shows just the figure whose line it is; John is rebuilt but hidden until he speaks.
    EXPECT_FALSE(world.Visible("john"));
}

// What the design leaves open: rows naming what is not there. Each logs one warning,
// the story goes on to the next line, and no slide is left running.
TEST_F(CharacterStageTest, RowsNamingWhatIsNotThereWarnOnceAndTheStoryGoesOn) {
    struct Case {
        std::string what;
        std::vector<std::string> rows;
        std::string warning;
    } cases[] = {
        {"never spawned", {Say("ghost", "Boo.")}, "CharacterManager: no figure for \"ghost\""},
        {"unbound name",
         {Say("@nobody", "Who?")},
         "CharacterManager: no character is bound to \"@nobody\""},
        {"outfit of nobody",
         {Row("characteroutfit", "ghost", "", "casual")},
         "CharacterManager: no figure for \"ghost\""},
        {"missing skin",
         {Row("characteroutfit", "john", "", "tuxedo")},
         "Figure 'boy' has no skin 'tuxedo'"},
        {"missing slot",
         {Row("2characterattachment", "john", "wings", "feathers")},
         "Figure 'boy' has no slot 'wings'"},
        {"missing attachment",
         {Row("2characterattachment", "john", "hair", "mohawk")},
         "has no attachment 'mohawk'"},
        {"missing animation",
         {Say("john", "La.", "dance")},
         "Figure 'boy' has no animation 'dance'"},
        {"empty stand-in",
         {Spawn("ghost", 7), Say("ghost", "Boo.", "happy")},
         "\"ghost\" has no skeletal figure"},
    };
    for (const auto& c : cases) {
        StageTestWorld stage;
        // John speaks first in every case, so the faulty row meets a stage that already has
        // somebody on it.
        std::vector<std::string> rows = {Spawn("john", 2), Say("john", "Before.")};
        rows.insert(rows.end(), c.rows.begin(), c.rows.end());
        rows.push_back(Say("narrator", "After."));
        stage.WriteChapter(rows);
        stage.Start();
        ASSERT_TRUE(stage.WaitForLine()) << c.what;
        // Capturing starts once the line "Before." is up, so warnings from start-up are not
        // counted.
        engine::LogCapture logs;
        std::string line;
        // A faulty command row goes straight on to "After." with one tap; a faulty line is shown
        // itself and takes a second. The limit of three stops a story that is stuck.
        for (int i = 0; i < 3 && line != "After."; ++i) {
            ASSERT_TRUE(stage.W().Tap("Canvas/NextButton")) << c.what;
            ASSERT_TRUE(stage.WaitForLine()) << c.what;
            line = stage.game.LineText();
        }
        EXPECT_EQ(line, "After.") << c.what;
        EXPECT_FALSE(stage.Stage().isCharacterPanning) << c.what;
        const auto warnings = logs.Messages(engine::LogLevel::Warning);
        // Exactly one: a warning repeated on each frame or logged by two places fails here.
        ASSERT_EQ(warnings.size(), 1u) << c.what << ": " << ::testing::PrintToString(warnings);
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << c.what << ": " << warnings[0];
        // Unlike a name that was never spawned, this spawn leaves an empty object on the stage.
        // The missing figure is logged as an error at the spawn, and the one warning comes from
        // her line.
        if (c.what == "empty stand-in") {
            EXPECT_TRUE(logs.ContainsAt(engine::LogLevel::Error,
                                        "SpineDatabase Get spine object error, charater id: 7"));
            EXPECT_EQ(stage.Figure("ghost")->Name(), "EmptyFallback");
        }
    }
}

}  // namespace
}  // namespace stagetest
