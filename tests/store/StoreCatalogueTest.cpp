// The store's authored catalogue and product contents: every broken entry is named
// with what is wrong and left out, the rest still loads.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/ContentFolder.h"
#include "playerdata/ItemObtainer.h"
#include "store/StoreCatalogue.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using engine::LogLevel;

// One catalogue entry for "p" and one content record made of `fields`.
std::string WithContent(const std::string& fields) {
    // `fields` is pasted between the record's braces, so it must be a list of members without
    // braces of its own. The catalogue part is valid, which leaves the content record as the one
    // thing a case can break.
    return R"({"catalogue": [{"id": "p", "type": "consumable"}], "contents": [{)" + fields + "}]}";
}

TEST(StoreCatalogueTest, AGoodFileLoadsEveryFieldAndTheGameContentIsClean) {
    // The capture starts before the parse, so its empty list further down covers both this text
    // and the game's own file.
    engine::LogCapture logs;
    // The date is 29 February 2028, a real day because 2028 is a leap year, so the date check must
    // know about leap years and not stop at 28.
    StoreCatalogue c = ParseStoreCatalogue(
        WithContent(R"("iapID": "p", "iapContents": [{"itemType": "Gem", "itemCount": 5},
            {"itemType": "TouchEffect", "itemID": 3}, {"itemType": "ProfileFrame",
            "itemName": "frame2"}], "timeLimited": true, "timeYear": 2028, "timeMonth": 2,
            "timeDay": 29, "purchaseLimited": true, "purchaseLimitCount": 2,
            "purchaseLimitTag": "t", "shopSection": "key", "title": "T", "icon": "I.png")"),
        "f");
    ASSERT_EQ(c.catalogue.size(), 1u);
    EXPECT_EQ(c.catalogue[0], (engine::ProductDefinition{"p", engine::ProductType::Consumable}));
    ASSERT_EQ(c.contents.size(), 1u);
    const IAPContent& p = c.contents[0];
    // Each item type fills the field it needs, a count, an ID or a name, and the others keep zero
    // or an empty text. The order of the list is kept as well.
    EXPECT_EQ(p.iapContents, (std::vector<DefinitionManager::Item>{
                                 {DefinitionManager::ItemType::Gem, 5, 0, ""},
                                 {DefinitionManager::ItemType::TouchEffect, 0, 3, ""},
                                 {DefinitionManager::ItemType::ProfileFrame, 0, 0, "frame2"}}));
    EXPECT_TRUE(p.timeLimited && p.purchaseLimited);
    EXPECT_EQ(p.timeDay, 29);
    EXPECT_EQ(p.purchaseLimitCount, 2);
    EXPECT_EQ(p.purchaseLimitTag, "t");
    EXPECT_EQ(p.shopSection, ShopSection::Key);
    EXPECT_EQ(p.icon, "I.png");
    EXPECT_TRUE(logs.Entries().empty());

    // The game's own file: at least four gem packs, two key packs, an offer, a shared
    // starter tag and a membership, with nothing to warn about.
    const char* source = std::getenv("STORYGAME_SOURCE");
    // The environment variable names the source folder. If it is unset, the content folder is
    // looked for below the directory the test is run from.
    engine::ContentFolder content(std::filesystem::path(source ? source : ".") / "content");
    StoreCatalogue game = ReadStoreCatalogue(&content, "Store/products.json");
    // The text after << is evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(logs.Entries().empty()) << logs.Entries().front().message;
    int gems = 0, keys = 0, offers = 0, starters = 0, members = 0;
    for (const IAPContent& r : game.contents) {
        // A pack counts as plain gems when gems are its one item. A bundle of gems and something
        // else is not counted here.
        const bool onlyGems = r.iapContents.size() == 1 &&
                              r.iapContents[0].itemType == DefinitionManager::ItemType::Gem;
        const bool onlyKeys = r.iapContents.size() == 1 &&
                              r.iapContents[0].itemType == DefinitionManager::ItemType::Key;
        // Adds 1 when the condition holds. Offers and starter products are kept out of the gem
        // packs even if they hold nothing but gems; the key packs below have no such filter.
        gems += onlyGems && !r.timeLimited && !r.purchaseLimited;
        keys += onlyKeys;
        offers += r.timeLimited;
        // Products with the same tag belong to one purchase limit. The count below is therefore
        // exact, two, where the others ask for a minimum.
        starters += r.purchaseLimitTag == "starter";
        members += ItemObtainer::ItemListContainsItemCount(
                       r.iapContents, DefinitionManager::ItemType::Membership) > 0;
    }
    EXPECT_GE(gems, 4);
    EXPECT_GE(keys, 2);
    EXPECT_GE(offers, 1);
    EXPECT_EQ(starters, 2);
    EXPECT_GE(members, 1);
}

TEST(StoreCatalogueTest, BrokenEntriesAreNamedAndLeftOut) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Messages about single entries begin with this. A file whose top level is wrong gets its own
    // wording in the first case, because there is no entry to name.
    const std::string pre = "IAP Manager: f: ";
    // Each text is broken in one way, and its message must name the place and the rule. Entries
    // count from 0. The date case uses 30 February 2027, whose parts each look possible but which
    // is no real day. For a repeated product or content record the message says which one counts.
    const Case kCases[] = {
        {"[]",
         "IAP Manager: f needs a \"catalogue\" list and a \"contents\" list; the shop "
         "sells nothing"},
        {R"({"catalogue": [{"id": "p", "type": "rental"}], "contents": []})",
         pre + "catalogue entry 0 needs an \"id\" and a \"type\" (consumable, non-consumable or "
               "subscription); left out"},
        {R"({"catalogue": [{"id": "p", "type": "consumable"}, {"id": "p", "type": "consumable"}],
             "contents": [{"iapID": "p"}]})",
         pre + "product \"p\" is in the catalogue twice; the first one counts"},
        {WithContent(R"("iapID": "p", "iapContents": [{"itemType": "Diamond", "itemCount": 1}])"),
         pre + "content record 0: item type \"Diamond\" is not one of Gem, Key, Coin, "
               "TouchEffect, ProfileFrame, ProfileAvatar, ProfileBanner, Membership; left out"},
        {WithContent(R"("iapID": "p", "iapContents": [{"itemType": "Gem", "itemCount": 0}])"),
         pre + "content record 0: a Gem item needs an itemCount of at least 1; left out"},
        {WithContent(R"("iapID": "p", "iapContents": [{"itemType": "TouchEffect"}])"),
         pre + "content record 0: a TouchEffect item needs an itemID of at least 1; left out"},
        {WithContent(R"("iapID": "p", "iapContents": [{"itemType": "ProfileAvatar"}])"),
         pre + "content record 0: a ProfileAvatar item needs an itemName; left out"},
        {WithContent(R"("iapID": "p", "timeLimited": true, "timeYear": 2027, "timeMonth": 2,
                        "timeDay": 30)"),
         pre + "content record 0: a time-limited product needs a real last date from 1970 to "
               "2199 (timeYear 2027, timeMonth 2, timeDay 30); left out"},
        {WithContent(R"("iapID": "p", "purchaseLimited": true, "purchaseLimitCount": 0,
                        "purchaseLimitTag": "t")"),
         pre + "content record 0: a purchase-limited product needs a purchaseLimitCount of at "
               "least 1 and a purchaseLimitTag; left out"},
        {WithContent(R"("iapID": "p", "shopSection": "coins", "title": "T")"),
         pre + "content record 0: shopSection \"coins\" is not \"gem\", \"key\" or \"\"; left "
               "out"},
        {WithContent(R"("iapID": "p", "shopSection": "gem")"),
         pre + "content record 0: a product shown in the shop needs a \"title\" text key; left "
               "out"},
        {WithContent(R"("iapID": "p", "purchaseLimitCount": "two")"),
         pre + "content record 0: \"purchaseLimitCount\" must be a whole number; left out"},
        {WithContent(R"("iapContents": [])"),
         pre + "content record 0: it needs an \"iapID\"; left out"},
        {R"({"catalogue": [], "contents": [{"iapID": "q"}]})",
         pre + "product \"q\" has contents but is not in the catalogue, so the store is never "
               "asked about it and it cannot be bought"},
        {R"({"catalogue": [{"id": "p", "type": "consumable"}],
             "contents": [{"iapID": "p"}, {"iapID": "p"}]})",
         pre + "product \"p\" has two content records; the first one counts"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case, so a message from an earlier one cannot satisfy this check.
        engine::LogCapture logs;
        ParseStoreCatalogue(c.text, "f");
        // The table does not say at which level a message is logged, so warnings and errors are
        // put into one list.
        std::vector<std::string> said = logs.Messages(LogLevel::Warning);
        for (const std::string& e : logs.Messages(LogLevel::Error)) said.push_back(e);
        // The whole message must match, but it may stand anywhere in the list, since one broken
        // record can lead to further messages. On failure the first message that was logged is
        // shown, or "nothing".
        EXPECT_NE(std::find(said.begin(), said.end(), c.message), said.end())
            << (said.empty() ? "nothing" : said.front());
    }
}

TEST(StoreCatalogueTest, AMissingFileIsAnErrorAndSellsNothing) {
    // The folder is left empty, so the read itself fails. The result must still be a usable
    // catalogue with two empty lists, and the error has to name the path that was asked for.
    enginetest::TempFolder folder;
    engine::ContentFolder content(folder.Path());
    engine::LogCapture logs;
    StoreCatalogue c = ReadStoreCatalogue(&content, "Store/products.json");
    EXPECT_TRUE(c.catalogue.empty() && c.contents.empty());
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Error,
                                "IAP Manager: cannot read Store/products.json; the shop sells "
                                "nothing"));
}

}  // namespace
