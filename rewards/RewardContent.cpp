/*
 * Turns the authored reward JSON into checked lists for the managers, and maps item types to their
 * pictures. RewardFile loads and parses a document; the field helpers take values out of it and,
 * on a fault, return nullopt and put the reason in a shared error string. The public readers add
 * the file and entry to that reason, log it, and decide how much is lost: the whole calendar, one
 * reward list, or a single mission or offer. A caller therefore gets checked data or an empty
 * result.
 */
#include "rewards/RewardContent.h"

#include <optional>
#include <set>
#include <string>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/SafePath.h"
#include "engine/ui/UiRuntime.h"

namespace {

using DefinitionManager::Item;
using DefinitionManager::ItemType;
using engine::JsonArray;
using engine::JsonValue;

constexpr std::string_view kRewardFolder = "Rewards";

// One authored file: its parsed document and the voice of its messages.
class RewardFile {
  public:
    // Stops at the first failure and leaves ok false, so each reader tests Ok() before it touches
    // Root(). The messages are logged here, and the readers just return their empty result.
    RewardFile(const engine::ContentFolder* content, std::string_view path, std::string_view owner)
        : path(path), owner(owner) {
        if (!content) {
            Error("", "the game has no content folder");
            return;
        }
        std::optional<std::string> text = content->ReadText(path);
        // The folder is looked for only after the read has failed. A missing file in an existing
        // folder falls through to the error below, while a missing folder is no fault.
        if (!text && !content->Exists(kRewardFolder)) {
            // Content without the reward layer (a chapter script played alone by the
            // authoring tool): nothing to pay, nothing broken.
            engine::LogInfo("{}: the content has no {} folder; no rewards", owner, kRewardFolder);
            return;
        }
        if (!text) {
            Error("", "the file is missing from the content folder");
            return;
        }
        if (!document.Parse(*text)) {
            Error("", "not JSON: " + document.Error());
            return;
        }
        if (!document.Root().Object()) {
            Error("", "the file is not a JSON object");
            return;
        }
        ok = true;
    }

    bool Ok() const { return ok; }
    JsonValue Root() const { return document.Root(); }

    void Error(std::string_view where, std::string_view what) const {
        if (where.empty())
            engine::LogError("{}: {}: {}", owner, path, what);
        else
            engine::LogError("{}: {}: {}: {}", owner, path, where, what);
    }

  private:
    std::string path;
    std::string owner;
    engine::JsonDocument document;
    bool ok = false;
};

// A whole number field in the 32-bit range; `fallback` when the field is absent,
// nullopt (with `error` set) when it is something else.
std::optional<int32_t> IntField(JsonValue entry, std::string_view key,
                                std::optional<int32_t> fallback, std::string& error) {
    JsonValue value = entry[key];
    if (!value.Exists()) {
        // Passing nullopt as the fallback is how a caller makes a field required. With a fallback
        // of 0, an absent field gives 0 and leaves the error text alone.
        if (!fallback) error = fmt::format("\"{}\" is missing", key);
        return fallback;
    }
    std::optional<int32_t> number = value.Int32();
    if (!number) error = fmt::format("\"{}\" is not a whole number", key);
    return number;
}

std::optional<bool> BoolField(JsonValue entry, std::string_view key, std::string& error) {
    // Stays false when ReadOptional accepts the entry without finding the key, so an absent flag
    // reads as off.
    bool b = false;
    if (!entry.ReadOptional(key, b)) {
        error = fmt::format("\"{}\" is not true or false", key);
        return std::nullopt;
    }
    return b;
}

std::optional<std::string> TextField(JsonValue entry, std::string_view key, std::string& error) {
    // An absent key comes back as an empty text, not as a failure; a caller that needs the text
    // must test for empty, as ReadItem does for the type.
    std::string text;
    if (!entry.ReadOptional(key, text)) {
        error = fmt::format("\"{}\" is not a text", key);
        return std::nullopt;
    }
    return text;
}

// Reads in two stages: first the shape and type of each field, then whether the item as a whole
// gives the player anything. Fields the item type does not use may be left out, because their
// defaults pass the first stage.
std::optional<Item> ReadItem(JsonValue entry, std::string& error) {
    if (!entry.Object()) {
        error = "an item is not an object";
        return std::nullopt;
    }
    std::optional<std::string> typeName = TextField(entry, "itemType", error);
    if (!typeName) return std::nullopt;
    if (typeName->empty()) {
        error = "an item has no \"itemType\"";
        return std::nullopt;
    }
    std::optional<ItemType> known = DefinitionManager::ItemTypeFromName(*typeName);
    if (!known) {
        error = fmt::format("unknown item type \"{}\"", *typeName);
        return std::nullopt;
    }
    Item item;
    item.itemType = *known;
    // All three are read before any is tested, so when several are wrong the error keeps the
    // message of the last one. For {"itemType": "Gem", "itemCount": 10} this gives a count of 10,
    // an ID of 0 and an empty name.
    auto count = IntField(entry, "itemCount", 0, error);
    auto id = IntField(entry, "itemID", 0, error);
    auto name = TextField(entry, "itemName", error);
    if (!count || !id || !name) return std::nullopt;
    item.itemCount = *count;
    item.itemID = *id;
    item.itemName = *name;
    if (!DefinitionManager::GrantsSomething(item)) {
        // Indexed by the value MemberGrantedBy returns, so the order of these texts must follow
        // that enumeration: count, then ID, then name. A new kind of grant needs a text here too,
        // or the index runs past the end.
        static constexpr std::string_view kNeeds[] = {"an itemCount of 1 or more",
                                                      "an itemID of 1 or more", "an itemName"};
        error = fmt::format("a {} item needs {}", *typeName,
                            kNeeds[static_cast<size_t>(MemberGrantedBy(item.itemType))]);
        return std::nullopt;
    }
    return item;
}

// A reward list field: at least one item, every one good.
std::optional<std::vector<Item>> ItemListField(JsonValue entry, std::string_view key,
                                               std::string& error) {
    std::optional<JsonArray> list = entry[key].Array();
    if (!list) {
        error = fmt::format("\"{}\" is not a list of items", key);
        return std::nullopt;
    }
    std::vector<Item> items;
    for (JsonValue value : *list) {
        std::optional<Item> item = ReadItem(value, error);
        if (!item) {
            // The reason from ReadItem is wrapped with the field's name: "an item is not an
            // object" becomes "rewardContent": an item is not an object. The new string is
            // complete before it replaces the old one, so error can be both source and target.
            error = fmt::format("\"{}\": {}", key, error);
            return std::nullopt;
        }
        items.push_back(std::move(*item));
    }
    // Refusing an empty list gives callers a promise that ReadDailyMissions uses when it calls
    // front() on the result.
    if (items.empty()) {
        error = fmt::format("\"{}\" is an empty reward list", key);
        return std::nullopt;
    }
    return items;
}

// The named array of entry objects at the top of a file.
std::optional<JsonArray> EntryList(const RewardFile& file, std::string_view key) {
    std::optional<JsonArray> list = file.Root()[key].Array();
    if (!list) file.Error("", fmt::format("\"{}\" is not a list", key));
    return list;
}

// Calls read(entry, where) for each object of the file's named list ("entry N" until
// the entry names itself); anything else in the list is reported and left out.
template <typename Read>
void ForEachEntry(const RewardFile& file, std::string_view key, Read&& read) {
    std::optional<JsonArray> list = EntryList(file, key);
    if (!list) return;
    size_t at = 0;
    for (JsonValue entry : *list) {
        // Counts from 1 and includes entries that are left out, so the number matches the position
        // in the file. The string is passed on as modifiable, which lets the callback replace it
        // with the entry's own ID.
        std::string where = fmt::format("entry {}", ++at);
        if (!entry.Object()) {
            file.Error(where, "not an object; left out");
            continue;
        }
        read(entry, where);
    }
}

}  // namespace

// All or nothing: a position in the list stands for a calendar day, so dropping one bad day would
// shift those after it. The loop still goes on past a bad day, so one run reports every bad entry.
std::vector<DailyLoginRewardManager::RewardDetails> ReadDailyLoginRewards(
    const engine::ContentFolder* content, std::string_view path) {
    constexpr size_t kDays = DailyLoginRewardManager::kCalendarDays;
    RewardFile file(content, path, "DailyLoginRewardManager");
    if (!file.Ok()) return {};
    std::optional<JsonArray> list = EntryList(file, "days");
    if (!list) return {};
    std::vector<DailyLoginRewardManager::RewardDetails> days;
    bool good = true;
    size_t at = 0;
    for (JsonValue entry : *list) {
        const std::string where = fmt::format("day {}", ++at);
        std::string error;
        if (!entry.Object()) {
            file.Error(where, "not an object");
            good = false;
            continue;
        }
        // Both fields are read before the test; if both are wrong, the message about rewardContent
        // replaces the one about desc.
        auto desc = TextField(entry, "desc", error);
        auto rewards = ItemListField(entry, "rewardContent", error);
        if (!desc || !rewards) {
            file.Error(where, error);
            good = false;
            continue;
        }
        days.push_back({std::move(*desc), std::move(*rewards)});
    }
    // Checked only when every entry was good, and then at equals days.size(). With a calendar of
    // seven, six good entries are reported as 6 days, not 7, and nothing is returned.
    if (good && days.size() != kDays) {
        file.Error("", fmt::format("the calendar has {} days, not {}", at, kDays));
        good = false;
    }
    if (!good) {
        engine::LogError(
            "DailyLoginRewardManager: no login calendar; the days stay due until it is mended");
        return {};
    }
    return days;
}

std::vector<Item> ReadMemberReward(const engine::ContentFolder* content, std::string_view path) {
    RewardFile file(content, path, "MembershipRewardManager");
    if (!file.Ok()) return {};
    std::string error;
    // The list sits at the top of the file, so the root object itself serves as the entry.
    auto rewards = ItemListField(file.Root(), "membershipDailyRewardContent", error);
    if (!rewards) {
        file.Error("", error + "; the member reward is not offered");
        return {};
    }
    return *rewards;
}

std::vector<DailyMissionManager::DailyMissionStruct> ReadDailyMissions(
    const engine::ContentFolder* content, std::string_view path) {
    RewardFile file(content, path, "DailyMissionManager");
    if (!file.Ok()) return {};
    std::vector<DailyMissionManager::DailyMissionStruct> missions;
    // Holds the IDs of accepted missions only, because the insert is the last test in the chain
    // below.
    std::set<int32_t> seen;
    ForEachEntry(file, "missions", [&](JsonValue entry, std::string& where) {
        std::string error;
        // From here each field is read only if the one before it succeeded. The error therefore
        // describes the first fault, and testing the last value, amount, is enough to know that
        // all of them are present.
        auto id = IntField(entry, "missionID", std::nullopt, error);
        // From now on messages name the mission by its ID instead of its place in the list.
        if (id) where = fmt::format("mission {}", *id);
        auto count = id ? IntField(entry, "missionRequireCount", std::nullopt, error) : id;
        auto rewards = count ? ItemListField(entry, "missionRewardItem", error) : std::nullopt;
        // The fallback is the first item's count: with a first item of 10 gems and no
        // missionRewardAmount, the amount is 10. It is copied out here, before the list is moved
        // into the mission.
        auto amount =
            rewards ? IntField(entry, "missionRewardAmount", rewards->front().itemCount, error)
                    : std::nullopt;
        if (!amount) {
            file.Error(where, error + "; left out");
        } else if (*count < 1) {
            file.Error(where, fmt::format("needs a missionRequireCount of 1 or more (it has {}); "
                                          "left out",
                                          *count));
        } else if (!seen.insert(*id).second) {
            // A mission refused by an earlier test never registered its ID, so a later good one
            // with the same ID is still accepted. Between two good ones the first in the file
            // wins.
            file.Error(where, "is listed twice; the second is left out");
        } else {
            missions.push_back({*id, *count, *amount, std::move(*rewards)});
        }
    });
    return missions;
}

AchievementRewardLists ReadAchievementRewards(const engine::ContentFolder* content,
                                              std::string_view path) {
    AchievementRewardLists lists;
    RewardFile file(content, path, "AchievementManager");
    if (!file.Ok()) return lists;
    // Pairs each key with the address of its member in lists, so the loop below fills the result
    // in place. A new achievement list needs a member in the struct and a row here.
    const std::pair<std::string_view, std::vector<Item>*> fields[] = {
        {"completeBookRewardItem", &lists.completeBook},
        {"premiumOutfitRewardItem", &lists.premiumOutfit},
        {"premiumChoiceRewardItem", &lists.premiumChoice},
        {"normalChoiceRewardItem", &lists.normalChoice},
    };
    for (const auto& [key, target] : fields) {
        // A fresh error for each key: a bad list leaves only its own member empty, and the other
        // lists are still read.
        std::string error;
        if (auto rewards = ItemListField(file.Root(), key, error))
            *target = std::move(*rewards);
        else
            file.Error("", error + "; that achievement cannot be claimed");
    }
    return lists;
}

std::vector<CoinExchangeOffer> ReadCoinExchangeOffers(const engine::ContentFolder* content,
                                                      std::string_view path) {
    RewardFile file(content, path, "CoinExchangeManager");
    if (!file.Ok()) return {};
    std::vector<CoinExchangeOffer> offers;
    std::set<int32_t> seen;
    ForEachEntry(file, "offers", [&](JsonValue entry, std::string& where) {
        std::string error;
        // The same chain as for missions: each read depends on the one before, so a weekly value
        // proves that every field was read, and the error otherwise holds the first fault.
        auto id = IntField(entry, "itemID", std::nullopt, error);
        if (id) where = fmt::format("offer {}", *id);
        auto cost = id ? IntField(entry, "cost", std::nullopt, error) : id;
        auto items = cost ? ItemListField(entry, "itemList", error) : std::nullopt;
        auto sprite = items ? TextField(entry, "itemSprite", error) : std::nullopt;
        auto desc = sprite ? TextField(entry, "itemDesc", error) : std::nullopt;
        // Optional here with a default of 0, but an offer with a reset is refused below if it
        // relies on that default. For example, dailyReset true without a limit gives 0 and the
        // offer is left out.
        auto limit = desc ? IntField(entry, "itemPurchaseLimit", 0, error) : std::nullopt;
        auto daily = limit ? BoolField(entry, "dailyReset", error) : std::nullopt;
        auto weekly = daily ? BoolField(entry, "weeklyReset", error) : std::nullopt;
        if (!weekly) {
            file.Error(where, error + "; left out");
        } else if (*cost < 1) {
            file.Error(where,
                       fmt::format("needs a cost of 1 or more (it has {}); left out", *cost));
        } else if ((*daily || *weekly) && *limit < 1) {
            file.Error(where, fmt::format("a daily or weekly offer needs an itemPurchaseLimit of 1 "
                                          "or more (it has {}); left out",
                                          *limit));
        } else if (!sprite->empty() && !engine::ResolveInside(".", *sprite)) {
            // An empty picture path skips this test, so an offer may go without a picture; one
            // that is given must resolve inside the folder.
            file.Error(where, fmt::format("the picture \"{}\" is not a path inside the content "
                                          "folder; left out",
                                          *sprite));
        } else if (!seen.insert(*id).second) {
            file.Error(where, "is listed twice; the second is left out");
        } else {
            // The lists and texts are moved out of their optionals, so nothing may read them after
            // this line. The order of the values must match the members of CoinExchangeOffer.
            offers.push_back({*id, *cost, std::move(*items), std::move(*sprite), std::move(*desc),
                              *limit, *daily, *weekly});
        }
    });
    return offers;
}

std::string_view RewardItemIcon(ItemType _itemType) {
    switch (_itemType) {
        case ItemType::Gem:
            return "UI/Icons/ruby.png";
        case ItemType::Key:
            return "UI/Icons/key.png";
        case ItemType::Coin:
            return "UI/Icons/lilac.png";
        case ItemType::TouchEffect:
            return "UI/Icons/star.png";
        case ItemType::ProfileFrame:
        case ItemType::ProfileAvatar:
        case ItemType::ProfileBanner:
            return "UI/Icons/profile.png";
        case ItemType::Membership:
            return "UI/Icons/crown.png";
    }
    // Reached by an item type that has no case above, so a new type shows the gift until it gets a
    // picture of its own.
    return "UI/Icons/gift.png";
}

engine::Sprite RewardItemSprite(ItemType _itemType) {
    const std::string_view path = RewardItemIcon(_itemType);
    engine::World* world = engine::World::CurrentOrNull();
    engine::UiRuntime* ui = world ? engine::UiRuntime::Of(*world) : nullptr;
    // With a running UI the sprite comes from the world's shared library. Without a world or a UI
    // runtime the caller still gets a sprite, but one that carries only its path.
    if (ui) return ui->Sprites().Get(path);
    engine::Sprite sprite;
    sprite.path = std::string(path);
    return sprite;
}
