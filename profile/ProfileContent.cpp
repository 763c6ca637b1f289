/*
 * Turns the profile's three authored JSON files into plain records, dropping what is malformed and
 * logging why. Each Read function goes through ReadFile to the matching Parse function, which
 * opens the text with Document, finds its lists with ListOf and walks the entries. Every record is
 * read through a Fields object whose `problem` text decides its fate: the checks run only while it
 * is empty, and an entry that ends with a problem is never appended. Nothing is thrown from here
 * to report bad content; callers get empty or shorter lists. CheckCollectionRewards compares lists
 * already parsed and changes nothing.
 */
#include "profile/ProfileContent.h"

#include <algorithm>
#include <optional>
#include <set>

#include "assets/AssetName.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/storage/ContentFolder.h"
#include "playerdata/ContentFields.h"

namespace {

using DefinitionManager::Item;

using Fields = ContentFields;

// The document's top object; nullopt (logged) when the text is not one.
std::optional<engine::JsonObject> Document(engine::JsonDocument& document, std::string_view text,
                                           std::string_view name, std::string_view what) {
    // The caller owns `document` and declares it before the object it gets back, so the parsed
    // text outlives every value read from it. Keep it that way: a document local to this function
    // would be gone by the time the lists are walked.
    if (!document.ParseObject(text)) {
        engine::LogError("Profile: {} is not a JSON object; {} loaded", name, what);
        return std::nullopt;
    }
    return document.Root().Object();
}

// The object entries of a list, each with its place (from 1) for messages.
template <typename Fn>
void ForEachEntry(engine::JsonArray list, std::string_view name, std::string_view listName,
                  Fn&& fn) {
    // The place goes up before the entry is looked at, so skipped entries count too. In a list of
    // a string followed by an object, the object is reported as entry 2, which is where a person
    // finds it in the file.
    size_t place = 0;
    for (engine::JsonValue element : list) {
        ++place;
        std::optional<engine::JsonObject> entry = element.Object();
        if (!entry) {
            engine::LogWarning("Profile: {}: {} entry {} is not an object; left out", name,
                               listName, place);
            // One wrong element costs only itself; the walk goes on with the next.
            continue;
        }
        fn(*entry, place);
    }
}

// The list under `key`, or nothing (logged when it is there but not a list).
std::optional<engine::JsonArray> ListOf(engine::JsonObject top, std::string_view key,
                                        std::string_view name) {
    // A key that is absent sets no problem and stays quiet, since a file may leave out a list it
    // does not use. Callers get nullopt both then and for a wrong type, and each returns with its
    // list still empty.
    Fields f(top);
    auto list = f.Array(key);
    if (!f.problem.empty())
        engine::LogWarning("Profile: {}: {}; nothing of it loaded", name, f.problem);
    return list;
}

// Reads one reward list. The elements go to ParseItem as raw values, which explains a refusal
// through `problem`, so this loop counts places itself instead of using ForEachEntry. A refused
// reward is left out and the others keep their order.
std::vector<Item> ParseItems(engine::JsonObject rewards, std::string_view key,
                             std::string_view name) {
    std::vector<Item> items;
    auto list = ListOf(rewards, key, name);
    if (!list) return items;
    size_t place = 0;
    for (engine::JsonValue element : *list) {
        ++place;
        // Fresh for each element, so that the reason one reward was refused cannot turn up in the
        // message of a later one.
        std::string problem;
        if (auto item = ParseItem(element, problem))
            items.push_back(std::move(*item));
        else
            engine::LogWarning("Profile: {}: reward {} of {}: {}; left out", name, place, key,
                               problem);
    }
    return items;
}

// Tells whether `folder` holds the picture as a .png: "Database/TouchEffect/" and "stardust" give
// "Database/TouchEffect/stardust.png", so the folder must end in a slash. Without a content folder
// the answer is true, which turns the missing-picture warnings off for callers that parse text
// alone.
bool PictureExists(const engine::ContentFolder* content, std::string_view folder,
                   std::string_view picture) {
    return !content || content->Exists(std::string(folder) + std::string(picture) + ".png");
}

// ------------------------------------------------------------------ shop

void ParseShopList(engine::JsonObject top, std::string_view key, std::string_view name,
                   const engine::ContentFolder* content, std::set<std::string>& seen,
                   std::vector<ProfileShopItemRecord>& out) {
    // Appends the valid entries of one shop list to `out` in file order. `seen` is the caller's
    // and is carried from list to list, which is what makes a name unique over the whole shop and
    // not just within one list.
    auto list = ListOf(top, key, name);
    if (!list) return;
    ForEachEntry(*list, name, key, [&](engine::JsonObject entry, size_t place) {
        // Each entry gets its own Fields, so a problem never carries over. The checks below are
        // ordered from the name's form to its uniqueness, and each is skipped once a problem is
        // set, so the log names the first thing wrong and not a consequence of it.
        Fields f(entry);
        ProfileShopItemRecord record;
        record.itemName = f.Text("itemName");
        record.isUnlockedWithGem = f.Bool("isUnlockedWithGem");
        record.gemCost = f.Int("gemCost");
        if (f.problem.empty() && !IsPlainAssetName(record.itemName))
            f.Fail(
                fmt::format("the itemName \"{}\" must be a plain picture name", record.itemName));
        if (f.problem.empty() && record.gemCost < 0)
            f.Fail(fmt::format("the gemCost {} is below 0", record.gemCost));
        if (f.problem.empty() && seen.count(record.itemName))
            f.Fail(fmt::format("\"{}\" is listed before; a name is one item", record.itemName));
        if (!f.problem.empty()) {
            engine::LogWarning("Profile: {}: {} entry {}: {}; left out", name, key, place,
                               f.problem);
            return;
        }
        // The name has passed IsPlainAssetName by now, which matters because it is joined into a
        // path here. A missing picture is only warned of: the item is still sold and owned by its
        // name.
        if (!PictureExists(content, "Database/ProfileShopItem/", record.itemName))
            engine::LogWarning(
                "Profile: {}: {} entry {} (\"{}\") has no picture in Database/ProfileShopItem/; "
                "its tile shows a stand-in",
                name, key, place, record.itemName);
        // Recorded only after the entry is accepted, so a refused entry does not block a later
        // correct one of the same name. It must also come before the next line, which moves the
        // name out of `record`.
        seen.insert(record.itemName);
        out.push_back(std::move(record));
    });
}

// ------------------------------------------------------------------ collections

std::vector<CollectionBookRecord> ParseCollectionList(engine::JsonObject top, std::string_view key,
                                                      std::string_view name) {
    // Collects one row per book for a collection page. Rows are all or nothing: one bad name drops
    // the whole row, because a row cut short would let the book count as complete with fewer names
    // than its author listed.
    std::vector<CollectionBookRecord> out;
    auto list = ListOf(top, key, name);
    if (!list) return out;
    ForEachEntry(*list, name, key, [&](engine::JsonObject entry, size_t place) {
        Fields f(entry);
        CollectionBookRecord record;
        // The fallback of -1 can never pass as a book, so a row without a bookID cannot slip in as
        // book 0.
        record.bookID = f.Int("bookID", -1);
        auto names = f.Array("names");
        // Tested before the range, as a missing key would otherwise be reported as "the bookID -1
        // is below 0", a number that is nowhere in the file.
        if (f.problem.empty() && !f.Has("bookID")) f.Fail("it needs a bookID");
        if (f.problem.empty() && record.bookID < 0)
            f.Fail(fmt::format("the bookID {} is below 0", record.bookID));
        if (f.problem.empty() && names) {
            for (engine::JsonValue element : *names) {
                const std::optional<std::string_view> text = element.Text();
                // Text() gives nothing for an element that is not a string, so a number or an
                // object among the names is refused here along with names of a wrong form.
                if (!text || !IsPlainAssetName(*text)) {
                    f.Fail("every name must be a plain picture or character name");
                    break;
                }
                // Looks only at the names taken so far. For ["rooftop_night", "rooftop_night"] the
                // first is taken, the second is found and the row fails; counted twice, the one
                // picture would make the collection's total too high.
                if (std::find(record.names.begin(), record.names.end(), *text) !=
                    record.names.end()) {
                    f.Fail(fmt::format("\"{}\" is listed twice", *text));
                    break;
                }
                record.names.emplace_back(*text);
            }
        }
        // A row with nothing to collect could never be complete (nor be shown as a part).
        if (f.problem.empty() && record.names.empty()) f.Fail("it has no names to collect");
        // Compares with the accepted rows only, so the first valid row of a book wins and later
        // ones are left out. A row refused earlier does not count as the book's row.
        if (f.problem.empty() && std::any_of(out.begin(), out.end(), [&](const auto& r) {
                return r.bookID == record.bookID;
            }))
            f.Fail(fmt::format("book {} has a row before", record.bookID));
        if (!f.problem.empty()) {
            engine::LogWarning("Profile: {}: {} entry {}: {}; left out", name, key, place,
                               f.problem);
            return;
        }
        out.push_back(std::move(record));
    });
    return out;
}

// ------------------------------------------------------------------ touch effects

TouchEffectLook ParseLook(engine::JsonObject look, Fields& f) {
    // Reads a look over the defaults of TouchEffectLook: each present value is passed as its own
    // fallback, so a key the file leaves out keeps the default. The look has a Fields of its own,
    // and its problem is handed to the effect's `f` at the end. A bad look therefore drops the
    // whole effect instead of drawing it with half its settings.
    TouchEffectLook l;
    Fields g(look);
    l.texture = g.Text("texture", l.texture);
    g.Colors("tint", l.tintFrom, l.tintTo);
    g.Range("size", l.sizeMin, l.sizeMax);
    g.Range("speed", l.speedMin, l.speedMax);
    l.burst = g.Int("burst", l.burst);
    l.trailRate = g.Number("trailRate", l.trailRate);
    l.lifetime = g.Number("lifetime", l.lifetime);
    l.gravity = g.Number("gravity", l.gravity);
    l.spin = g.Number("spin", l.spin);
    g.Colors("ribbon", l.ribbonFrom, l.ribbonTo);
    l.ribbonWidth = g.Number("ribbonWidth", l.ribbonWidth);
    l.ribbonTime = g.Number("ribbonTime", l.ribbonTime);
    // The texture is checked here because ParseTouchEffects later joins it into a picture path.
    // The default name goes through the same check when the file gives none.
    if (g.problem.empty() && !IsPlainAssetName(l.texture))
        g.Fail(fmt::format("the texture \"{}\" must be a plain picture name", l.texture));
    // Both ends are allowed, so 0 and 200 pass and 201 is refused. The limits here and on
    // trailRate bound how many particles one finger can ask for.
    if (g.problem.empty() && (l.burst < 0 || l.burst > 200))
        g.Fail(fmt::format("the burst {} must be 0 to 200 particles", l.burst));
    if (g.problem.empty() && (l.trailRate < 0 || l.trailRate > 500))
        g.Fail("the trailRate must be 0 to 500 sparks a second");
    // Zero is refused here, unlike for the burst and the trail rate: a particle or ribbon point
    // has to live for some time. 5 passes and 5.1 does not.
    if (g.problem.empty() &&
        (l.lifetime <= 0 || l.lifetime > 5 || l.ribbonTime <= 0 || l.ribbonTime > 5))
        g.Fail("lifetime and ribbonTime must be above 0 and at most 5 seconds");
    if (g.problem.empty() && (l.sizeMin < 0 || l.ribbonWidth < 0))
        g.Fail("sizes and widths cannot be below 0");
    // The prefix tells the reader of the log that the trouble is inside the look and not in the
    // entry's own fields.
    if (!g.problem.empty()) f.Fail("look: " + g.problem);
    return l;
}

}  // namespace

// The order of the three calls decides who keeps a name used twice: one listed under both avatars
// and banners stays an avatar, and the banner is left out. A document that cannot be parsed gives
// three empty lists.
ProfileShopCatalogue ParseProfileShopCatalogue(std::string_view text, std::string_view name,
                                               const engine::ContentFolder* content) {
    ProfileShopCatalogue catalogue;
    engine::JsonDocument document;
    auto top = Document(document, text, name, "no profile shop items");
    if (!top) return catalogue;
    std::set<std::string> seen;
    ParseShopList(*top, "avatars", name, content, seen, catalogue.avatars);
    ParseShopList(*top, "frames", name, content, seen, catalogue.frames);
    ParseShopList(*top, "banners", name, content, seen, catalogue.banners);
    return catalogue;
}

// Reads the three pages and then their rewards. The two are independent, so a page can have books
// and no reward, or rewards and no books. Pictures are not looked up here, which is why there is
// no content folder to pass.
ProfileCollections ParseProfileCollections(std::string_view text, std::string_view name) {
    ProfileCollections collections;
    engine::JsonDocument document;
    auto top = Document(document, text, name, "no collections");
    if (!top) return collections;
    collections.pictures = ParseCollectionList(*top, "pictures", name);
    collections.items = ParseCollectionList(*top, "items", name);
    collections.loveInterests = ParseCollectionList(*top, "loveInterests", name);
    Fields f(*top);
    auto rewards = f.Object("rewards");
    if (!f.problem.empty()) engine::LogWarning("Profile: {}: {}; no rewards", name, f.problem);
    // Rewards are optional. Without them the three reward lists stay empty and the collections
    // read above are kept.
    if (rewards) {
        collections.pictureRewards = ParseItems(*rewards, "pictures", name);
        collections.itemRewards = ParseItems(*rewards, "items", name);
        collections.loveInterestRewards = ParseItems(*rewards, "loveInterests", name);
    }
    return collections;
}

// Reads the effects in file order and, once all are in, checks that their IDs run on without a
// gap. IDs must be unique among the accepted effects, but they need not be in order.
std::vector<TouchEffectRecord> ParseTouchEffects(std::string_view text, std::string_view name,
                                                 const engine::ContentFolder* content) {
    std::vector<TouchEffectRecord> effects;
    engine::JsonDocument document;
    auto top = Document(document, text, name, "no touch effects");
    if (!top) return effects;
    auto list = ListOf(*top, "touchEffects", name);
    if (!list) return effects;
    ForEachEntry(*list, name, "touchEffects", [&](engine::JsonObject entry, size_t place) {
        Fields f(entry);
        TouchEffectRecord record;
        record.touchEffectName = f.Text("touchEffectName");
        record.touchEffectActive = f.Bool("touchEffectActive");
        // The fallback of -1 fails the check below. With 0 as the fallback, an entry that forgot
        // its ID would claim effect 0.
        record.touchEffectID = f.Int("touchEffectID", -1);
        record.touchEffectCost = f.Int("touchEffectCost");
        // An entry without a look is valid and keeps the defaults of TouchEffectLook.
        if (auto look = f.Object("look")) record.look = ParseLook(*look, f);
        if (f.problem.empty() && record.touchEffectName.empty())
            f.Fail("it needs a touchEffectName");
        if (f.problem.empty() && record.touchEffectID < 0)
            f.Fail("it needs a touchEffectID of 0 or more");
        if (f.problem.empty() && record.touchEffectCost < 0)
            f.Fail(fmt::format("the touchEffectCost {} is below 0", record.touchEffectCost));
        // The first effect to use an ID keeps it, since the ID is how a reward or a list finds its
        // effect.
        if (f.problem.empty() && std::any_of(effects.begin(), effects.end(), [&](const auto& e) {
                return e.touchEffectID == record.touchEffectID;
            }))
            f.Fail(fmt::format("the touchEffectID {} is taken before", record.touchEffectID));
        if (!f.problem.empty()) {
            engine::LogWarning("Profile: {}: touch effect {}: {}; left out", name, place,
                               f.problem);
            return;
        }
        // Checks the texture the effect ends up with, including the default one. The effect is
        // kept either way.
        if (!PictureExists(content, "Database/TouchEffect/", record.look.texture))
            engine::LogWarning(
                "Profile: {}: touch effect {} has no picture \"{}\" in Database/TouchEffect/; "
                "its particles are drawn as plain squares",
                name, record.touchEffectID, record.look.texture);
        effects.push_back(std::move(record));
    });
    // The list page counts IDs from 0; one past a gap would never be listed.
    for (size_t id = 0; id < effects.size(); ++id)
        if (std::none_of(effects.begin(), effects.end(), [&](const auto& e) {
                // With effects 0, 1 and 3 there are three entries, so 0, 1 and 2 are looked for
                // and 2 is reported. As the IDs are unique and not negative, finding every number
                // below the count proves there is no gap. The effects stay loaded even when one is
                // missing.
                return e.touchEffectID == static_cast<int32_t>(id);
            }))
            engine::LogWarning(
                "Profile: {}: no touch effect has the ID {}; the IDs must run from 0 to {} for "
                "every effect to be listed",
                name, id, effects.size() - 1);
    return effects;
}

// Takes the lists as already parsed and only logs. Rewards of other types, such as gems, need no
// listing and pass without a check.
void CheckCollectionRewards(const ProfileCollections& collections, const ProfileShopCatalogue& shop,
                            const std::vector<int32_t>& touchEffectIDs) {
    // Searches the three shop lists alike, as a name appears once over all of them.
    auto listed = [&](const std::string& name) {
        for (const auto* list : {&shop.avatars, &shop.frames, &shop.banners})
            for (const ProfileShopItemRecord& item : *list)
                if (item.itemName == name) return true;
        return false;
    };
    // Pairs each reward list with its key under "rewards", so that a warning names the page as the
    // file does. Pointers are held to avoid copying the lists; they are valid as long as
    // `collections` is.
    const std::pair<const char*, const std::vector<Item>*> pages[] = {
        {"pictures", &collections.pictureRewards},
        {"items", &collections.itemRewards},
        {"loveInterests", &collections.loveInterestRewards}};
    for (const auto& [page, rewards] : pages)
        for (const Item& item : *rewards) {
            // These three types are matched by itemName, while a touch effect is matched by itemID
            // further down.
            const bool profileItem = item.itemType == DefinitionManager::ItemType::ProfileAvatar ||
                                     item.itemType == DefinitionManager::ItemType::ProfileFrame ||
                                     item.itemType == DefinitionManager::ItemType::ProfileBanner;
            if (profileItem && !listed(item.itemName))
                engine::LogWarning(
                    "Profile: {}: the {} reward gives \"{}\", which the profile shop does not "
                    "list; "
                    "it is given but never shown",
                    kCollectionsFile, page, item.itemName);
            if (item.itemType == DefinitionManager::ItemType::TouchEffect &&
                std::find(touchEffectIDs.begin(), touchEffectIDs.end(), item.itemID) ==
                    touchEffectIDs.end())
                engine::LogWarning(
                    "Profile: {}: the {} reward gives touch effect {}, which the effects list "
                    "lacks; it is given but never shown",
                    kCollectionsFile, page, item.itemID);
        }
}

namespace {
// The shared path of the three Read functions: get the text, then hand it to `parse`. `what`
// completes the error message, as in "no collections loaded".
template <typename T, typename Parse>
T ReadFile(const engine::ContentFolder* content, std::string_view path, std::string_view what,
           Parse parse) {
    // A null content folder is treated like a missing file, so the caller gets an empty T and one
    // logged error instead of a crash.
    std::optional<std::string> text = content ? content->ReadText(path) : std::nullopt;
    if (!text) {
        engine::LogError("Profile: cannot read {}; {} loaded", path, what);
        return T{};
    }
    return parse(*text);
}
}  // namespace

// The content folder is used twice, to read the file and then, inside the parser, to look up each
// item's picture.
ProfileShopCatalogue ReadProfileShopCatalogue(const engine::ContentFolder* content) {
    return ReadFile<ProfileShopCatalogue>(
        content, kProfileShopFile, "no profile shop items", [&](const std::string& text) {
            return ParseProfileShopCatalogue(text, kProfileShopFile, content);
        });
}

ProfileCollections ReadProfileCollections(const engine::ContentFolder* content) {
    return ReadFile<ProfileCollections>(
        content, kCollectionsFile, "no collections",
        [](const std::string& text) { return ParseProfileCollections(text, kCollectionsFile); });
}

// The same double use of the folder as for the shop: the text comes from it, and so does the check
// of each texture.
std::vector<TouchEffectRecord> ReadTouchEffects(const engine::ContentFolder* content) {
    return ReadFile<std::vector<TouchEffectRecord>>(
        content, kTouchEffectsFile, "no touch effects", [&](const std::string& text) {
            return ParseTouchEffects(text, kTouchEffectsFile, content);
        });
}
