// The presenter table: who is offered a row in which order, who restores in which
// order, and who owns each command word of the script format.
#include <gtest/gtest.h>

#include <map>

#include "story/ChapterPresenters.h"
#include "story/ChapterValidator.h"

namespace {

// Pins down the table that connects the script's command words to the managers that act on them.
// The first test compares the order in which rows are offered and the order of restoring with
// fixed lists. The second checks ownership in both directions, from the table to a written-out
// list of words and from that list back through the lookup functions. Adding, moving or renaming a
// presenter or a word therefore needs a matching change here.
std::vector<std::string_view> Names(const std::vector<const ChapterPresenter*>& presenters) {
    std::vector<std::string_view> names;
    for (const ChapterPresenter* p : presenters) names.push_back(p->name);
    return names;
}

TEST(ChapterPresentersTest, RowsAreOfferedAndStagesRestoredInTheFixedOrders) {
    std::vector<const ChapterPresenter*> offered;
    // Entries without an offer function are left out. StoryCommandManager owns words but is
    // missing from the expected list, since its rows are not handed round like the others.
    for (const ChapterPresenter& p : ChapterPresenters())
        if (p.offer) offered.push_back(&p);
    // The comparison covers position as well as membership, so swapping two presenters fails even
    // if nothing was added or removed.
    EXPECT_EQ(Names(offered),
              (std::vector<std::string_view>{
                  "AudioInGameManager", "BackgroundManager", "ChoiceManager", "CharacterManager",
                  "DialogueManager", "PlayerNameManager", "PlayerChooseOutfitManager",
                  "TipsManager", "VfxManager", "ParticleVFXManager", "AffectionManager",
                  "PhoneCallManager", "MessengerManager", "ProgressionManager"}));
    // Restoring has an order of its own: the background comes before the audio and the effects
    // before the characters, the reverse of the order of offering. Presenters such as
    // ChoiceManager and DialogueManager take rows but have nothing to restore.
    EXPECT_EQ(Names(ChapterRestoreOrder()),
              (std::vector<std::string_view>{"BackgroundManager", "AudioInGameManager",
                                             "VfxManager", "CharacterManager", "TipsManager",
                                             "ParticleVFXManager", "PhoneCallManager",
                                             "MessengerManager", "AffectionManager"}));
    for (const ChapterPresenter* p : ChapterRestoreOrder())
        EXPECT_NE(p->restore, nullptr) << p->name;
}

// The script format's vocabulary and the owner of each word. A word missing here would
// make the validator refuse scripts that play; a word owned twice would leave it unclear
// who moves the chapter on.
TEST(ChapterPresentersTest, EveryCommandWordHasExactlyOneOwner) {
    // A word entered twice in this map would be dropped silently and only the first owner kept, so
    // look for an existing entry before adding one.
    const std::map<std::string_view, std::string_view> owners = {
        {"tag", "StoryCommandManager"},
        {"jump", "StoryCommandManager"},
        {"flagset", "StoryCommandManager"},
        {"flagjump", "StoryCommandManager"},
        {"contenttagbind", "StoryCommandManager"},
        {"systemawardrubies", "StoryCommandManager"},
        {"systemawardkeys", "StoryCommandManager"},
        {"systemawardlilacs", "StoryCommandManager"},
        {"completechapter", "StoryCommandManager"},
        {"completebook", "StoryCommandManager"},
        {"narrator", "DialogueManager"},
        {"character", "DialogueManager"},
        {"choiceq", "DialogueManager"},
        {"choice", "ChoiceManager"},
        {"bg", "BackgroundManager"},
        {"characterspawn", "CharacterManager"},
        {"characteroutfit", "CharacterManager"},
        {"2characteroutfit", "CharacterManager"},
        {"2characterattachment", "CharacterManager"},
        {"characternamebind", "CharacterManager"},
        {"skinoverride", "CharacterManager"},
        {"playerchooseoutfit", "PlayerChooseOutfitManager"},
        {"2playerchooseoutfit", "PlayerChooseOutfitManager"},
        {"2playerchooseoutfitbaseattachment", "PlayerChooseOutfitManager"},
        {"playerskin", "PlayerChooseOutfitManager"},
        {"2playerskin", "PlayerChooseOutfitManager"},
        {"2playerchooseattachmentbasemodel", "PlayerChooseOutfitManager"},
        {"2playerchooseattachment", "PlayerChooseOutfitManager"},
        {"bindoutfittag", "PlayerChooseOutfitManager"},
        {"outfitjump", "PlayerChooseOutfitManager"},
        {"skinjump", "PlayerChooseOutfitManager"},
        {"inputplayername", "PlayerNameManager"},
        {"sfx", "AudioInGameManager"},
        {"bgm", "AudioInGameManager"},
        {"tips", "TipsManager"},
        {"vfx", "VfxManager"},
        {"vfxpopup", "VfxManager"},
        {"particlevfx", "ParticleVFXManager"},
        {"affectionadd", "AffectionManager"},
        {"affectionreset", "AffectionManager"},
        {"affectioniconbind", "AffectionManager"},
        {"phone", "PhoneCallManager"},
        {"messenger", "MessengerManager"},
        {"progresscg", "ProgressionManager"},
        {"progressitem", "ProgressionManager"},
    };
    // Turns the table round, from presenter and words to word and presenters, so that a word
    // claimed twice shows up as a list of two names.
    std::map<std::string_view, std::vector<std::string_view>> listedBy;
    for (const ChapterPresenter& p : ChapterPresenters())
        for (std::string_view word : p.words) listedBy[word].push_back(p.name);
    // From the table to the list: this finds words with two owners and words the format doesn't
    // know. It can't find a word the table lacks, which is left to the next loop.
    for (const auto& [word, by] : listedBy) {
        EXPECT_EQ(by.size(), 1u) << "\"" << word << "\" is owned by " << by.size();
        EXPECT_TRUE(owners.contains(word)) << "\"" << word << "\" is not a word of the format";
    }
    for (const auto& [word, owner] : owners) {
        const ChapterPresenter* found = ChapterWordOwner(word);
        // Stops the test on a missing owner, because the next check reads its name.
        ASSERT_NE(found, nullptr) << "nobody owns \"" << word << "\"";
        EXPECT_EQ(found->name, owner) << word;
        EXPECT_TRUE(IsChapterCommandWord(word)) << word;
        // Checked for every word in both directions: the interpreter's words must be recognised,
        // and words of the other presenters must not be taken for them.
        EXPECT_EQ(IsInterpreterWord(word), owner == "StoryCommandManager") << word;
    }
    // Every listed word was found above, so an equal count means the vocabulary holds no extra or
    // repeated word.
    EXPECT_EQ(ChapterCommandWords().size(), owners.size());
    // Words are compared lower-cased: the table holds them that way.
    EXPECT_FALSE(IsChapterCommandWord("Narrator"));
    // An unknown word in lower case is refused too, so the check doesn't accept everything that is
    // merely written in small letters.
    EXPECT_FALSE(IsChapterCommandWord("dance"));
}

}  // namespace
