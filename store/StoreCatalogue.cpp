/*
 * Turns the store's JSON text into a checked list of products and a list of what each one
 * contains. ReadStoreCatalogue fetches the text and ParseStoreCatalogue reads the catalogue first,
 * because the content records are then compared with it. A bad or repeated entry is logged and
 * left out while the rest still loads; only unreadable text or a missing list leaves the whole
 * store empty.
 */
#include "store/StoreCatalogue.h"

#include <array>
#include <limits>
#include <optional>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/storage/ContentFolder.h"
#include "playerdata/ContentFields.h"

namespace {

using DefinitionManager::Item;
using DefinitionManager::ItemType;

using Fields = ContentFields;

bool ValidDate(int32_t year, int32_t month, int32_t day) {
    static constexpr int32_t kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked here, before it is used as an index into kDays.
    if (year < 1970 || year > 2199 || month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The table gives February 29 days, and other years are cut to 28. So 29 February passes in
    // 2024 and 2000 but not in 2100, which divides by 100 and not by 400.
    return day <= (month == 2 && !leap ? 28 : kDays[month - 1]);
}

// Reads every field first and tests the rules afterwards. A single problem refuses the whole
// record, and its text goes back through the problem argument for the caller's warning.
std::optional<IAPContent> ParseContent(engine::JsonObject object, std::string& problem) {
    Fields f(object);
    IAPContent c;
    c.iapID = f.Text("iapID");
    c.timeLimited = f.Bool("timeLimited");
    c.timeYear = f.Int("timeYear");
    c.timeMonth = f.Int("timeMonth");
    c.timeDay = f.Int("timeDay");
    c.purchaseLimited = f.Bool("purchaseLimited");
    c.purchaseLimitCount = f.Int("purchaseLimitCount");
    c.purchaseLimitTag = f.Text("purchaseLimitTag");
    c.title = f.Text("title");
    c.icon = f.Text("icon");
    const std::string section = f.Text("shopSection");
    if (section == "gem")
        c.shopSection = ShopSection::Gem;
    else if (section == "key")
        c.shopSection = ShopSection::Key;
    else if (!section.empty())
        f.Fail(fmt::format("shopSection \"{}\" is not \"gem\", \"key\" or \"\"", section));
    if (auto items = f.Array("iapContents")) {
        for (engine::JsonValue element : *items) {
            std::string itemProblem;
            auto item = ParseItem(element, itemProblem);
            // One bad item refuses the product, rather than leaving it on sale with part of its
            // contents missing.
            if (!item) {
                f.Fail(itemProblem);
                break;
            }
            c.iapContents.push_back(std::move(*item));
        }
    }
    if (c.iapID.empty()) f.Fail("it needs an \"iapID\"");
    // The date is checked only for a time-limited product; otherwise its three numbers are stored
    // as they were read.
    if (c.timeLimited && !ValidDate(c.timeYear, c.timeMonth, c.timeDay))
        f.Fail(
            fmt::format("a time-limited product needs a real last date from 1970 to 2199 "
                        "(timeYear {}, timeMonth {}, timeDay {})",
                        c.timeYear, c.timeMonth, c.timeDay));
    // Both parts are needed: a count below 1 would allow no purchase, and an empty tag would not
    // name the limit.
    if (c.purchaseLimited && (c.purchaseLimitCount < 1 || c.purchaseLimitTag.empty()))
        f.Fail(
            "a purchase-limited product needs a purchaseLimitCount of at least 1 and a "
            "purchaseLimitTag");
    if (c.shopSection != ShopSection::None && c.title.empty())
        f.Fail("a product shown in the shop needs a \"title\" text key");
    if (!f.problem.empty()) {
        problem = f.problem;
        return std::nullopt;
    }
    return c;
}

}  // namespace

// Compares the exact id, so a difference in upper and lower case makes another product.
bool StoreCatalogue::InCatalogue(std::string_view id) const {
    return std::any_of(catalogue.begin(), catalogue.end(),
                       [&](const engine::ProductDefinition& d) { return d.id == id; });
}

StoreCatalogue ParseStoreCatalogue(std::string_view text, std::string_view name) {
    StoreCatalogue store;
    engine::JsonDocument document;
    std::optional<engine::JsonArray> catalogue, contents;
    // The two lists are assigned inside the condition, and the tests run from left to right, so
    // the root is read only after the text has parsed. If either list is missing, the empty store
    // is returned.
    if (!document.Parse(text) || !(catalogue = document.Root()["catalogue"].Array()) ||
        !(contents = document.Root()["contents"].Array())) {
        engine::LogError(
            "IAP Manager: {} needs a \"catalogue\" list and a \"contents\" list; the shop "
            "sells nothing",
            name);
        return store;
    }
    size_t index = 0;
    for (engine::JsonValue entry : *catalogue) {
        // Taken before any entry can be skipped, so the number in a warning is the position in the
        // file counted from 0: a bad third entry is reported as 2, even if the second was left
        // out.
        const size_t at = index++;
        const std::string_view id = entry["id"].Text().value_or("");
        const std::optional<std::string_view> type = entry["type"].Text();
        const std::optional<engine::ProductType> parsed =
            type ? engine::ParseProductType(*type) : std::nullopt;
        // A missing id becomes empty text and a missing or unknown type becomes no value, so one
        // test catches them all.
        if (id.empty() || !parsed) {
            engine::LogWarning(
                "IAP Manager: {}: catalogue entry {} needs an \"id\" and a \"type\" "
                "(consumable, non-consumable or subscription); left out",
                name, at);
            continue;
        }
        if (store.InCatalogue(id)) {
            engine::LogWarning(
                "IAP Manager: {}: product \"{}\" is in the catalogue twice; the "
                "first one counts",
                name, id);
            continue;
        }
        // The id is only a view up to here; the stored product gets its own copy, which outlives
        // the document.
        store.catalogue.push_back({std::string(id), *parsed});
    }
    index = 0;
    for (engine::JsonValue element : *contents) {
        const size_t at = index++;
        // The message for an element that is not an object. For an object, ParseContent replaces
        // it when it refuses the record.
        std::string problem = "it is not an object";
        std::optional<IAPContent> content;
        if (auto entry = element.Object()) content = ParseContent(*entry, problem);
        if (!content) {
            engine::LogWarning("IAP Manager: {}: content record {}: {}; left out", name, at,
                               problem);
            continue;
        }
        // A reference into the record, used by the checks and warnings below, so the record may be
        // moved into the list only after them.
        const std::string& id = content->iapID;
        if (std::any_of(store.contents.begin(), store.contents.end(),
                        [&](const IAPContent& c) { return c.iapID == id; })) {
            engine::LogWarning(
                "IAP Manager: {}: product \"{}\" has two content records; the "
                "first one counts",
                name, id);
            continue;
        }
        // Only a warning: the record is still kept.
        if (!store.InCatalogue(id))
            engine::LogWarning(
                "IAP Manager: {}: product \"{}\" has contents but is not in the catalogue, so "
                "the store is never asked about it and it cannot be bought",
                name, id);
        store.contents.push_back(std::move(*content));
    }
    // The opposite check, which has to wait until all records are read. The product stays in the
    // catalogue.
    for (const engine::ProductDefinition& d : store.catalogue)
        if (std::none_of(store.contents.begin(), store.contents.end(),
                         [&](const IAPContent& c) { return c.iapID == d.id; }))
            engine::LogWarning(
                "IAP Manager: {}: product \"{}\" is in the catalogue without a content "
                "record; the shop does not offer it, and a paid order of it is kept until "
                "the game has something to give for it",
                name, d.id);
    return store;
}

StoreCatalogue ReadStoreCatalogue(const engine::ContentFolder* content, std::string_view path) {
    std::optional<std::string> text = content ? content->ReadText(path) : std::nullopt;
    // A null folder and a file that cannot be read end the same way, with an empty store instead
    // of an error for the caller to handle.
    if (!text) {
        engine::LogError("IAP Manager: cannot read {}; the shop sells nothing", path);
        return {};
    }
    return ParseStoreCatalogue(*text, path);
}
