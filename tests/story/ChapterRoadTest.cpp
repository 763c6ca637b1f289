// What the presenters see of the running chapter, and presenters in a scene that has
// no chapter running.
#include <gtest/gtest.h>

#include "assets/AudioInGameManager.h"
#include "characters/CharacterManager.h"
#include "characters/PlayerChooseOutfitManager.h"
#include "engine/core/Log.h"
#include "playerdata/PlayerPrefManager.h"
#include "story/AffectionManager.h"
#include "story/BackgroundManager.h"
#include "story/ChapterPresenters.h"
#include "story/ChapterRoad.h"
#include "story/ChoiceManager.h"
#include "story/DialogueManager.h"
#include "story/MessengerManager.h"
#include "story/ParticleVFXManager.h"
#include "story/PhoneCallManager.h"
#include "story/PlayerNameManager.h"
#include "story/ProgressionManager.h"
#include "story/TipsManager.h"
#include "story/VfxManager.h"
#include "tests/story/StoryTestWorld.h"

namespace storytest {
namespace {

CommandLine Row(std::string command, std::string commandValue = "", std::string content = "",
                std::string emotion = "", std::string itemTag = "") {
    CommandLine r;
    r.command = std::move(command);
    r.commandValue = std::move(commandValue);
    r.content = std::move(content);
    r.emotion = std::move(emotion);
    r.itemTag = std::move(itemTag);
    r.choiceJumpTag = "somewhere";
    return r;
}

// Every presenter of the gameplay scene, on its own object, with no widgets.
void AddPresenters(StoryTestWorld& w) {
    w.Add<AudioInGameManager>();
    w.Add<BackgroundManager>();
    w.Add<ChoiceManager>();
    w.Add<CharacterManager>();
    w.Add<DialogueManager>();
    w.Add<PlayerNameManager>();
    w.Add<PlayerChooseOutfitManager>();
    w.Add<TipsManager>();
    w.Add<VfxManager>();
    w.Add<ParticleVFXManager>();
    w.Add<AffectionManager>();
    w.Add<PhoneCallManager>();
    w.Add<MessengerManager>();
    w.Add<ProgressionManager>();
}

// Asks every presenter to restore, offers each the rows of every word (the way the
// interpreter does, a few seconds apart) and presses the buttons that move on.
void OfferEveryRow(StoryTestWorld& w) {
    const std::vector<CommandLine> rows = {
        Row("narrator", "narrator", "A line."),
        Row("narrator", "tutorbox", "A title.", "", "t"),
        Row("character", "Anna", "Hello.", "happy"),
        Row("character", "hideall"),
        Row("choiceq", "narrator", "Which?"),
        Row("choice", "0", "An option", "", "c1"),
        Row("bg", "in", "street"),
        Row("bg", "cinematicin"),
        Row("bg", "pan"),
        Row("characterspawn", "anna", "1"),
        Row("characteroutfit", "anna", "dress"),
        Row("2characteroutfit", "anna", "dress"),
        Row("2characterattachment", "anna", "hat", "hair"),
        Row("characternamebind", "@friend", "Anna"),
        Row("skinoverride", "anna", "skin1"),
        Row("playerchooseoutfit", "0", "dress", "tag1"),
        Row("2playerchooseoutfit", "0", "dress", "tag1"),
        Row("2playerchooseoutfitbaseattachment", "", "tag1", "hair"),
        Row("playerskin", "", "dress", "skin1"),
        Row("2playerskin", "", "dress", "skin1"),
        Row("2playerchooseattachmentbasemodel", "", "tag1"),
        Row("2playerchooseattachment", "0", "hat", "tag1", "hair"),
        Row("bindoutfittag", "", "dress", "tag1"),
        Row("outfitjump", "", "dress", "tag1"),
        Row("skinjump", "", "", "skin1"),
        Row("inputplayername"),
        Row("sfx", "", "click"),
        Row("bgm", "in", "theme"),
        Row("tips", "2", "A tip", "star"),
        Row("vfx", "in", "dream"),
        Row("vfxpopup", "1", "flash"),
        Row("particlevfx", "1", "snow"),
        Row("affectionadd", "5", "Anna"),
        Row("affectionreset", "", "Anna"),
        Row("affectioniconbind", "", "Anna", "sword"),
        Row("phone", "callout", "Anna"),
        Row("phone", "end"),
        Row("messenger", "start", "Anna"),
        Row("character", "Anna", "In the chat."),
        Row("choice", "0", "A reply", "", "r1"),
        Row("messenger", "end"),
        Row("progresscg", "", "picture1"),
        Row("progressitem", "", "item1"),
    };
    for (const ChapterPresenter* presenter : ChapterRestoreOrder()) presenter->restore();
    for (CommandLine row : rows) {
        for (const ChapterPresenter& presenter : ChapterPresenters())
            if (presenter.offer) presenter.offer(row);
        for (int frame = 0; frame < 240; ++frame) w.world.Step(1.0 / 60);
    }
    DialogueManager::instance->ButtonNextCommand();
    MessengerManager::instance->ButtonNextCommand();
    w.world.Step(1.0 / 60);
}

// A presenter may stand in a scene without an interpreter (a tool's scene, a test of
// one presenter): whatever row it is offered, and when asked to restore, moving the
// chapter on does nothing.
TEST(ChapterRoadTest, PresentersTakeTheirRowsWithoutARunningChapter) {
    StoryTestWorld w;
    auto& prefs = w.Add<PlayerPrefManager>("Prefs");
    AddPresenters(w);
    ASSERT_EQ(ChapterRoad::Running(), nullptr);
    ChapterRoad::bookID = 3;
    ChapterRoad::bookChapterNumber = 2;
    OfferEveryRow(w);

    // The rows still did their own part, for the book the road names.
    EXPECT_EQ(prefs.ReadStoryCharacterNameBinding(3, "@friend"), "Anna");
    EXPECT_TRUE(prefs.ReadStoryCGUnlocked(3, "picture1"));
    // No resume point was saved: there is no chapter to resume.
    EXPECT_EQ(prefs.ReadBookChapterProgress(3, 2), 0);
}

// A scene built without the save store is a mistake, but it logs what it loses
// instead of crashing.
TEST(ChapterRoadTest, PresentersWithoutTheSaveStoreLogInsteadOfCrashing) {
    StoryTestWorld w;
    AddPresenters(w);
    engine::LogCapture logs;
    OfferEveryRow(w);
    EXPECT_TRUE(logs.ContainsAt(engine::LogLevel::Error,
                                "AffectionManager: no PlayerPrefManager, affection is not kept"));
}

}  // namespace
}  // namespace storytest
