// The profile's authored lists: the game's own files load whole and without a word;
// each kind of bad entry is left out with its exact message and the rest still loads.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "profile/ProfileContent.h"
#include "tests/profile/ProfileTestWorld.h"

namespace profiletest {
namespace {

using DefinitionManager::ItemType;
using engine::LogLevel;

TEST(ProfileContentTest, TheGamesOwnListsLoadWithoutAWord) {
    engine::LogCapture logs;
    // These are the game's real lists, so an edit to that content can fail this test without any
    // change in code.
    const ProfileShopCatalogue shop =
        ParseProfileShopCatalogue(ReadSource(std::string(kProfileShopFile)), kProfileShopFile);
    const ProfileCollections collections =
        ParseProfileCollections(ReadSource(std::string(kCollectionsFile)), kCollectionsFile);
    const auto effects =
        ParseTouchEffects(ReadSource(std::string(kTouchEffectsFile)), kTouchEffectsFile);
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(logs.Entries().empty()) << logs.Entries().front().message;
    EXPECT_GE(shop.avatars.size(), 12u);
    EXPECT_GE(shop.frames.size(), 8u);
    EXPECT_GE(shop.banners.size(), 6u);
    EXPECT_GE(effects.size(), 5u);
    // An effect's place in the list must equal its ID.
    for (size_t i = 0; i < effects.size(); ++i)
        EXPECT_EQ(effects[i].touchEffectID, static_cast<int32_t>(i)) << "IDs from 0, no gaps";
    EXPECT_EQ(effects.front().touchEffectCost, 0) << "effect 0 is everyone's";

    // Free, for gems and only granted, in each kind; and every granted item is given
    // by something the player can reach (a collection reward).
    std::vector<std::string> rewarded;
    // Collects the names that rewards give. Rewards without a name, such as gems or touch effects,
    // are skipped.
    for (const auto* list :
         {&collections.pictureRewards, &collections.itemRewards, &collections.loveInterestRewards})
        for (const auto& item : *list)
            if (!item.itemName.empty()) rewarded.push_back(item.itemName);
    for (const auto* list : {&shop.avatars, &shop.frames, &shop.banners}) {
        EXPECT_TRUE(std::any_of(list->begin(), list->end(),
                                [](const auto& i) { return i.isUnlockedWithGem; }));
        // The start items are free: players own them without gems or a reward.
        EXPECT_TRUE(std::any_of(list->begin(), list->end(), [](const auto& i) {
            return std::find(ProfileShopManager::kStartItems.begin(),
                             ProfileShopManager::kStartItems.end(),
                             i.itemName) != ProfileShopManager::kStartItems.end();
        }));
        // At least one item of each kind must come from a reward, so that all three ways of
        // getting an item occur in each list.
        EXPECT_TRUE(std::any_of(list->begin(), list->end(), [&](const auto& i) {
            return std::find(rewarded.begin(), rewarded.end(), i.itemName) != rewarded.end();
        }));
    }
    // The demo books collect what their chapters unlock.
    ASSERT_EQ(collections.pictures.size(), 2u);
    EXPECT_EQ(collections.pictures[0].names, std::vector<std::string>{"rooftop_night"});
    EXPECT_EQ(collections.items[1].names, std::vector<std::string>{"invitation"});
    EXPECT_EQ(collections.loveInterests[0].names, (std::vector<std::string>{"Ethan", "Leo"}));
}

TEST(ProfileContentTest, BadShopEntriesAreLeftOutWithWhatIsWrong) {
    engine::LogCapture logs;
    // The entries fail in different ways: a path instead of a name, a negative cost, a cost of the
    // wrong type, something that is no object, a repeated name and a list that is none. Messages
    // count entries from 1, so "../secret" is entry 2.
    const ProfileShopCatalogue shop = ParseProfileShopCatalogue(R"({
        "avatars": [{"itemName": "avatar1"},
                    {"itemName": "../secret", "isUnlockedWithGem": true, "gemCost": 5},
                    {"itemName": "avatar2", "isUnlockedWithGem": true, "gemCost": -5},
                    {"itemName": "avatar3", "gemCost": "ten"},
                    7],
        "frames": [{"itemName": "avatar1"}, {"itemName": "frame1"}],
        "banners": {"itemName": "banner1"}})",
                                                                "shop.json");
    ASSERT_EQ(shop.avatars.size(), 1u);
    EXPECT_EQ(shop.avatars[0].itemName, "avatar1");
    // "avatar1" is refused as a frame because the avatars hold it already: a name has to be unique
    // across all the lists. "frame1" after it still loads.
    ASSERT_EQ(shop.frames.size(), 1u);
    EXPECT_TRUE(shop.banners.empty());
    // The whole list is compared, so the order of the warnings and the absence of others are
    // checked too.
    EXPECT_EQ(logs.Messages(LogLevel::Warning),
              (std::vector<std::string>{
                  "Profile: shop.json: avatars entry 2: the itemName \"../secret\" must be a plain "
                  "picture name; left out",
                  "Profile: shop.json: avatars entry 3: the gemCost -5 is below 0; left out",
                  "Profile: shop.json: avatars entry 4: \"gemCost\" must be a whole number; left "
                  "out",
                  "Profile: shop.json: avatars entry 5 is not an object; left out",
                  "Profile: shop.json: frames entry 1: \"avatar1\" is listed before; a name is one "
                  "item; left out",
                  "Profile: shop.json: \"banners\" must be a list; nothing of it loaded"}));
    logs.Clear();
    // A file whose outermost value is no object is an error and not a warning, since nothing in it
    // can be used. The result is still a catalogue, just an empty one.
    EXPECT_TRUE(ParseProfileShopCatalogue("[1, 2]", "shop.json").avatars.empty());
    EXPECT_EQ(logs.Messages(LogLevel::Error),
              std::vector<std::string>{
                  "Profile: shop.json is not a JSON object; no profile shop items loaded"});
}

TEST(ProfileContentTest, BadCollectionRowsAndRewardsAreLeftOut) {
    engine::LogCapture logs;
    const ProfileCollections c = ParseProfileCollections(R"({
        "pictures": [{"bookID": 1, "names": ["a", "b"]},
                     {"bookID": 2, "names": []},
                     {"names": ["c"]},
                     {"bookID": -3, "names": ["c"]},
                     {"bookID": 1, "names": ["d"]},
                     {"bookID": 4, "names": ["e", "e"]},
                     {"bookID": 5, "names": ["sub/dir"]}],
        "rewards": {"pictures": [{"itemType": "Gem", "itemCount": 20},
                                 {"itemType": "Gold", "itemCount": 5},
                                 {"itemType": "ProfileFrame"},
                                 {"itemType": "TouchEffect", "itemID": 2}]}})",
                                                         "c.json");
    ASSERT_EQ(c.pictures.size(), 1u);
    // The later row for book 1 is dropped and not merged, so "d" does not appear here.
    EXPECT_EQ(c.pictures[0].names, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(c.pictureRewards.size(), 2u);
    EXPECT_EQ(c.pictureRewards[0].itemType, ItemType::Gem);
    // The fourth reward in the file comes second here, because the two bad ones before it leave no
    // gaps.
    EXPECT_EQ(c.pictureRewards[1].itemID, 2);
    // A name listed twice costs the whole row: book 4 does not keep a single "e".
    EXPECT_EQ(
        logs.Messages(LogLevel::Warning),
        (std::vector<std::string>{
            "Profile: c.json: pictures entry 2: it has no names to collect; left out",
            "Profile: c.json: pictures entry 3: it needs a bookID; left out",
            "Profile: c.json: pictures entry 4: the bookID -3 is below 0; left out",
            "Profile: c.json: pictures entry 5: book 1 has a row before; left out",
            "Profile: c.json: pictures entry 6: \"e\" is listed twice; left out",
            "Profile: c.json: pictures entry 7: every name must be a plain picture or character "
            "name; left out",
            "Profile: c.json: reward 2 of pictures: item type \"Gold\" is not one of Gem, Key, "
            "Coin, TouchEffect, ProfileFrame, ProfileAvatar, ProfileBanner, Membership; left out",
            "Profile: c.json: reward 3 of pictures: a ProfileFrame item needs an itemName; left "
            "out"}));
}

TEST(ProfileContentTest, ARewardTheShopOrTheEffectsListCannotShowIsReported) {
    ProfileCollections c;
    // The numbers are the count and then the ID: the gem reward gives 30 of an item without ID,
    // while the touch effects have no count and the IDs 3 and 9.
    c.pictureRewards = {{ItemType::ProfileFrame, 0, 0, "frame1"},
                        {ItemType::ProfileFrame, 0, 0, "frame99"}};
    c.itemRewards = {{ItemType::TouchEffect, 0, 3, ""}, {ItemType::TouchEffect, 0, 9, ""}};
    c.loveInterestRewards = {{ItemType::Gem, 30, 0, ""}};
    ProfileShopCatalogue shop;
    shop.frames = {{"frame1", false, 0}};
    engine::LogCapture logs;
    // The last argument lists the effect IDs that exist. "frame1" and effect 3 are found,
    // "frame99" and 9 are not, and gems need no lookup, so exactly two warnings follow.
    CheckCollectionRewards(c, shop, {0, 1, 2, 3});
    EXPECT_EQ(logs.Messages(LogLevel::Warning),
              (std::vector<std::string>{
                  "Profile: Profile/collections.json: the pictures reward gives \"frame99\", which "
                  "the profile shop does not list; it is given but never shown",
                  "Profile: Profile/collections.json: the items reward gives touch effect 9, which "
                  "the effects list lacks; it is given but never shown"}));
    // The game's own lists meet.
    logs.Clear();
    // IDs 0 to 4 may stand here as fixed numbers because the first test requires at least five
    // effects, numbered from 0 without gaps.
    CheckCollectionRewards(
        ParseProfileCollections(ReadSource(std::string(kCollectionsFile)), kCollectionsFile),
        ParseProfileShopCatalogue(ReadSource(std::string(kProfileShopFile)), kProfileShopFile),
        {0, 1, 2, 3, 4});
    EXPECT_TRUE(logs.Entries().empty());
}

TEST(ProfileContentTest, TouchEffectsNeedAnIDANameAndASensibleLook) {
    engine::LogCapture logs;
    // Seven of the nine entries are bad, each for one reason. "G" has the ID of "C", which was
    // dropped for its cost, and is reported for its texture only, not for a taken ID.
    const auto effects = ParseTouchEffects(R"({"touchEffects": [
        {"touchEffectName": "A", "touchEffectActive": true, "touchEffectID": 0},
        {"touchEffectName": "B", "touchEffectID": 0},
        {"touchEffectName": "C", "touchEffectID": 2, "touchEffectCost": -1},
        {"touchEffectID": 3},
        {"touchEffectName": "D", "touchEffectID": 4, "look": {"burst": 5000}},
        {"touchEffectName": "E", "touchEffectID": 5, "look": {"tint": ["#FFF", "red"]}},
        {"touchEffectName": "F", "touchEffectID": 6, "look": {"size": [30, 10]}},
        {"touchEffectName": "G", "touchEffectID": 2, "look": {"texture": "..", "lifetime": 1}},
        {"touchEffectName": "H", "touchEffectID": 7,
         "look": {"tint": ["#F48FB1", "#FFFFFF80"], "size": [10, 20], "trailRate": 12}}]})",
                                           "fx.json");
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[1].touchEffectName, "H");
    EXPECT_EQ(effects[1].look.tintFrom, engine::Color::FromHex(0xF48FB1));
    // The last two digits of an eight-digit colour are its opacity: hex 80 is 128, and 128 / 255
    // is about 0.5.
    EXPECT_FLOAT_EQ(effects[1].look.tintTo.a, 128.0f / 255);
    EXPECT_EQ(effects[1].look.sizeMax, 20);
    // The last warning concerns the list as a whole: two effects remain, so their IDs should be 0
    // and 1, but they are 0 and 7. Unlike the others it removes nothing, and "H" stays loaded.
    EXPECT_EQ(
        logs.Messages(LogLevel::Warning),
        (std::vector<std::string>{
            "Profile: fx.json: touch effect 2: the touchEffectID 0 is taken before; left out",
            "Profile: fx.json: touch effect 3: the touchEffectCost -1 is below 0; left out",
            "Profile: fx.json: touch effect 4: it needs a touchEffectName; left out",
            "Profile: fx.json: touch effect 5: look: the burst 5000 must be 0 to 200 particles; "
            "left out",
            "Profile: fx.json: touch effect 6: look: \"tint\" must be two colours like \"#F48FB1\" "
            "or \"#F48FB180\"; left out",
            "Profile: fx.json: touch effect 7: look: \"size\" must be two numbers, the lower "
            "first; left out",
            "Profile: fx.json: touch effect 8: look: the texture \"..\" must be a plain picture "
            "name; left out",
            "Profile: fx.json: no touch effect has the ID 1; the IDs must run from 0 to 1 for "
            "every effect to be listed"}));
}

}  // namespace
}  // namespace profiletest
